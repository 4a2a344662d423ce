/* Host requesters and message boxes: "Color Picker", "File Request", "File Request 3" and "Info
 * Messages 4". */
#ifndef LWSDK_LWHOST_H
#define LWSDK_LWHOST_H

#include "lwservices.h"

#ifdef __cplusplus
extern "C" {
#endif

/* --- "File Request 3" ------------------------------------------------------------------------- */

#define LWFILEREQ_VERSION 4

/* Requester kinds. */
#define FREQ_LOAD 1 /* ours */
#define FREQ_SAVE 2 /* ours */

/* Field order is ours. The caller gives the buffers, each bufLen bytes. */
typedef struct st_LWFileReqLocal {
  int reqType; /* FREQ_LOAD or FREQ_SAVE */
  int result;  /* set by the host: 1 a file was chosen, 0 cancelled, below 0 an error */
  const char *title;
  const char *fileType; /* a pattern such as "*.xml" */
  char *path;           /* folder */
  char *baseName;       /* file name without folder */
  char *fullName;       /* the chosen file: folder and name */
  int bufLen;
} LWFileReqLocal;

/* LWFileActivateFunc (lwservices.h) takes LWFILEREQ_VERSION and an LWFileReqLocal; it answers
 * 0 (AFUNC_OK) when the requester ran, whatever the user chose. */

/* --- "Color Picker" ------------------------------------------------------------------------- */

#define LWCOLORPICK_VERSION 6

/* Called while the user changes the colour; may be null. */
typedef void LWHotColorFunc(void *data, float red, float green, float blue); /* ours */

/* Field order is ours. Components run from 0 to 1. */
typedef struct st_LWColorPickLocal {
  int result; /* set by the host: 1 a colour was chosen, 0 cancelled, below 0 an error */
  const char *title;
  float red, green, blue; /* the starting colour; the chosen one after a result of 1 */
  void *data;             /* handed to hotFunc */
  LWHotColorFunc *hotFunc;
} LWColorPickLocal;

/* LWColorActivateFunc (lwservices.h) takes LWCOLORPICK_VERSION and an LWColorPickLocal; it
 * answers 0 (AFUNC_OK) when the requester ran, whatever the user chose. */

/* --- "File Request" --------------------------------------------------------------------------- */

/* LWFileReqFunc (lwservices.h): hail is the title; name, path and fullName are buffers of buflen
 * bytes (fullName may preset a pattern such as "<*.xml"). Non-zero when a file was chosen, its
 * path then in fullName; 0 when cancelled. */

/* --- "Info Messages 4" ------------------------------------------------------------------------ */

/* The boxes' answers. */
#define LWMSG_CANCEL 0 /* ours */
#define LWMSG_OK 1     /* ours */
#define LWMSG_NO 0     /* ours */
#define LWMSG_YES 1    /* ours */

/* Field order is ours. Each box is modal; the second text may be null. */
struct st_LWMessageFuncs {
  void (*info)(const char *text, const char *text2);
  void (*error)(const char *text, const char *text2);
  void (*warning)(const char *text, const char *text2);
  int (*okCancel)(const char *title, const char *text, const char *text2); /* LWMSG_OK/CANCEL */
  int (*yesNo)(const char *title, const char *text, const char *text2);    /* LWMSG_YES/NO */
};

#ifdef __cplusplus
}
#endif

#endif
