/* Pictures: the host's image list ("LW Image List 9") and its pixmap utility ("Image Utility 6").
 * Only the functions a module calls; field order is ours. */
#ifndef LWSDK_LWIMAGE_H
#define LWSDK_LWIMAGE_H

#include "lwservices.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct st_LWImage *LWImageID;   /* a picture in the host's image list */
typedef struct st_LWPixmap *LWPixmapID; /* a pixmap of the image utility */

/* Pixel type of a pixmap: three bytes red, green, blue. */
#define LWPIXEL_RGB24 0

/* Re-sampling mode of LWImageUtil.resample: bilinear. */
#define LWRESAMPLE_BILINEAR 3

struct st_LWImageList {
  /* Loads the picture file into the list; null when it cannot be read. */
  LWImageID (*load)(const char *filename);
  /* Width and height in pixels; 0 x 0 for a null or unknown picture. */
  void (*size)(LWImageID image, int *width, int *height);
  /* The pixel as three floats in 0 .. 1; all 0 outside the picture or for a null picture. */
  void (*RGB)(LWImageID image, int x, int y, float rgb[3]);
  /* Removes the picture from the list; a null or unknown picture is ignored. */
  void (*clear)(LWImageID image);
};

struct st_LWImageUtil {
  /* A new pixmap of that size and pixel type, every pixel black; null for a size below 1 or an
   * unknown type. */
  LWPixmapID (*create)(int width, int height, int type);
  /* Frees the pixmap; null is ignored. */
  void (*destroy)(LWPixmapID pixmap);
  /* Writes one pixel from `pixel` (three bytes for LWPIXEL_RGB24); outside positions and null
   * pixmaps are ignored. */
  void (*setPixel)(LWPixmapID pixmap, int x, int y, void *pixel);
  /* Reads one pixel into `pixel`; outside positions and null pixmaps leave it unchanged. */
  void (*getPixel)(LWPixmapID pixmap, int x, int y, void *pixel);
  /* A new pixmap of the given size made from the source with the re-sampling mode; null for a
   * null source or a size below 1. */
  LWPixmapID (*resample)(LWPixmapID source, int width, int height, int mode);
};

#ifdef __cplusplus
}
#endif

#endif
