/* LWPanels: "LWPanelServices 3". Panels, their native controls, value records, control
 * descriptors, draw modes, the panel drawing functions and the display metrics. */
#ifndef LWSDK_LWPANEL_H
#define LWSDK_LWPANEL_H

#include "lwservices.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void *LWPanelID;
typedef struct st_LWControl LWControl;

/* --- Draw modes ---------------------------------------------------------------------------- */
typedef int DrMode;
#define DR_ERASE 0
#define DR_RENDER 1
#define DR_GHOST 2
#define DR_REFRESH 3 /* draw again in the mode of the last draw */

/* --- Value records ------------------------------------------------------------------------- */
/* Value types, also the type word of a control descriptor. */
#define LWT_NULL 0 /* ours */
#define LWT_STRING 1
#define LWT_INTEGER 2
#define LWT_FLOAT 3
#define LWT_BOOLEAN 8
#define LWT_CHOICE 9 /* ours */
#define LWT_TEXT 12
#define LWT_RANGE 15
#define LWT_POPUP 18
#define LWT_AREA 19
#define LWT_MLIST 22 /* ours */

typedef struct st_LWIntValue {
  int type; /* LWT_INTEGER */
  int value;
  void *ptr; /* the pointer form of the value: user data and callbacks */
} LWIntValue;

typedef struct st_LWStrValue {
  int type;   /* LWT_STRING */
  char *buf;  /* the caller's buffer: filled by a get, read by a set */
  int bufLen; /* its size in bytes; a get writes at most bufLen - 1 bytes and a terminator */
} LWStrValue;

typedef struct st_LWFloatValue {
  int type; /* LWT_FLOAT */
  double value;
} LWFloatValue;

typedef union un_LWValue {
  int type;
  LWIntValue intv;
  LWStrValue str;
  LWFloatValue flt;
} LWValue;

/* --- Control descriptors ------------------------------------------------------------------- */
/* Item callbacks of list and popup controls; data is the control's CTL_USERDATA. */
typedef int LWPanCountFunc(void *data);
typedef const char *LWPanNameFunc(void *data, int index); /* null reads as "" */
/* Multi-column lists: row -1 asks for a column title. */
typedef const char *LWPanMultiNameFunc(void *data, int row, int column);
/* Width of a column in pixels; 0 ends the column list. */
typedef int LWPanColumnWidthFunc(void *data, int column);

typedef struct st_LWPanGenericDesc {
  int type;
  int width; /* pixels or characters, by control */
} LWPanGenericDesc;

/* "ButtonControl", "BorderControl", "AreaControl", "CanvasControl". */
typedef struct st_LWPanAreaDesc {
  int type;   /* LWT_AREA */
  int width;  /* pixels */
  int height; /* pixels; 0 = the host's default */
} LWPanAreaDesc;

/* "TextControl". */
typedef struct st_LWPanTextDesc {
  int type;          /* LWT_TEXT */
  int width;         /* unused */
  const char **text; /* null-terminated list of lines */
} LWPanTextDesc;

/* "ListBoxControl". */
typedef struct st_LWPanListBoxDesc {
  int type;     /* LWT_POPUP */
  int width;    /* pixels */
  int visItems; /* visible rows */
  int top;      /* first visible row */
  LWPanCountFunc *countFn;
  LWPanNameFunc *nameFn;
} LWPanListBoxDesc;

/* "MultiListBoxControl". */
typedef struct st_LWPanMultiListDesc {
  int type;     /* LWT_MLIST */
  int width;    /* pixels */
  int visItems; /* visible rows */
  int top;      /* first visible row */
  LWPanCountFunc *countFn;
  LWPanMultiNameFunc *nameFn;
  LWPanColumnWidthFunc *colWidth;
} LWPanMultiListDesc;

/* "CustomPopupControl". */
typedef struct st_LWPanCustomPopupDesc {
  int type;  /* LWT_POPUP */
  int width; /* pixels */
  LWPanCountFunc *countFn;
  LWPanNameFunc *nameFn;
} LWPanCustomPopupDesc;

/* "PopupControl", "ChoiceControl". */
typedef struct st_LWPanChoiceDesc {
  int type;           /* LWT_CHOICE */
  int width;          /* pixels; 0 = as wide as the longest item */
  const char **items; /* null-terminated */
  int vertical;       /* "ChoiceControl": 0 = the choices stand side by side */
} LWPanChoiceDesc;

/* "MiniSliderControl", "HSlideControl", "VSlideControl": integer ranges. */
typedef struct st_LWPanRangeDesc {
  int type;  /* LWT_RANGE */
  int width; /* length in pixels */
  int min;
  int max;
} LWPanRangeDesc;

/* "MiniFloatControl". */
typedef struct st_LWPanFloatRangeDesc {
  int type;  /* LWT_RANGE */
  int width; /* pixels */
  double min;
  double max;
} LWPanFloatRangeDesc;

/* "EditControl", "InfoControl", "LoadControl" (width in characters), "NumControl",
 * "FloatControl", "BoolControl", "BoolButtonControl" (width in pixels, 0 = default): the
 * generic record. */
typedef union un_LWPanControlDesc {
  int type;
  LWPanGenericDesc generic;
  LWPanAreaDesc area;
  LWPanTextDesc text;
  LWPanListBoxDesc listbox;
  LWPanMultiListDesc multiList;
  LWPanCustomPopupDesc customPopup;
  LWPanChoiceDesc choice;
  LWPanRangeDesc range;
  LWPanFloatRangeDesc floatRange;
} LWPanControlDesc;

/* --- Controls ------------------------------------------------------------------------------ */
/* Control tags (get and set). */
#define CTL_X 0
#define CTL_Y 1
#define CTL_W 2
#define CTL_H 3
#define CTL_VALUE 4
#define CTL_HOTX 5 /* the active area behind the label */
#define CTL_HOTY 6
#define CTL_HOTW 7
#define CTL_HOTH 8
#define CTL_LABELWIDTH 9
#define CTL_MOUSEX 10    /* ours: pointer position of the last click, control coordinates */
#define CTL_MOUSEY 11    /* ours */
#define CTL_FLAGS 12     /* ours */
#define CTL_USERDRAW 13  /* ours: LWCtlDrawFunc, for area and canvas controls */
#define CTL_USEREVENT 14 /* LWCtlEventFunc */
#define CTL_LABEL 15     /* ours */
#define CTL_USERDATA 16
#define CTL_RANGEMIN 19 /* ours */
#define CTL_RANGEMAX 20

/* Called when the user changes the control; data is its CTL_USERDATA. */
typedef void LWCtlEventFunc(LWControl *control, void *data);
/* Called when an area or canvas control draws; after the host has drawn its frame. */
typedef void LWCtlDrawFunc(LWControl *control, void *data, DrMode mode);

/* Field order is ours. */
struct st_LWControl {
  void (*draw)(LWControl *control, DrMode mode);
  void (*get)(LWControl *control, int tag, LWValue *value);
  void (*set)(LWControl *control, int tag, LWValue *value);
  void *priv1; /* the host's */
  void *priv2; /* the host's */
};

/* --- Panels -------------------------------------------------------------------------------- */
/* Panel tags (get and set; callbacks and user data through a pointer, sizes through an int). */
#define PAN_X 0
#define PAN_Y 1
#define PAN_W 2
#define PAN_H 3
#define PAN_TITLE 11 /* ours: get only, const char * */
#define PAN_USERDRAW 7
#define PAN_USERACTIVATE 8
#define PAN_USEROPEN 9
#define PAN_USERCLOSE 10
#define PAN_USERDATA 12
#define PAN_USERKEYS 13
#define PAN_MOUSEBUTTON 15
#define PAN_MOUSEMOVE 16
#define PAN_USERKEYUPS 21
#define PAN_TO_FRONT 23
#define PAN_MOUSEWHEEL 24
#define PAN_USERRESIZE 25
#define PAN_MINW 26
#define PAN_MINH 27
#define PAN_MAXW 28 /* 0 = no limit */
#define PAN_MAXH 29 /* 0 = no limit */

/* Open flags. */
#define PANF_BLOCKING 1  /* open returns when the panel closes; 1 = OK, 0 = Cancel */
#define PANF_CANCEL 2    /* a Cancel button beside OK */
#define PANF_FRAME 4     /* ours */
#define PANF_MOUSETRAP 8 /* mouse button and move callbacks are called */
#define PANF_PASSALLKEYS 16
#define PANF_ABORT 32  /* ours */
#define PANF_NOBUTT 64 /* no OK or Cancel button */
#define PANF_RESIZE 128

/* Key codes the host reports for held modifier keys. */
#define LWDK_SHIFT 0x1060 /* ours */
#define LWDK_CTRL 0x1061  /* ours */
#define LWDK_ALT 0x1062   /* ours */

/* Mouse qualifier word of the mouse callbacks. */
#define LWMQ_CTRL 1
#define LWMQ_SHIFT 2
#define LWMQ_LEFT 32
#define LWMQ_MIDDLE 64
#define LWMQ_RIGHT 96
#define LWMQ_BUTTONS 96
#define LWMQ_DOWN 128

/* Panel callbacks; data is the panel's PAN_USERDATA. */
typedef void LWPanDrawFunc(LWPanelID panel, void *data, DrMode mode);
typedef void LWPanHookFunc(LWPanelID panel, void *data);        /* open, close, activate */
typedef int LWPanKeyFunc(LWPanelID panel, void *data, int key); /* non-zero: key used */
/* Button changes and moves: qualifiers as above, panel coordinates. */
typedef void LWPanMouseFunc(LWPanelID panel, void *data, int qualifiers, int x, int y);
/* Wheel: amount in notches, positive away from the user. */
typedef void LWPanWheelFunc(LWPanelID panel, void *data, int wheel, int x, int y);
typedef void LWPanResizeFunc(LWPanelID panel, void *data, int width, int height);

/* --- Drawing on panels --------------------------------------------------------------------- */
typedef struct st_LWDisplayMetrics {
  int width, height; /* the display in pixels */
  int pixX, pixY;    /* ours: pixel aspect */
  int maxColors;     /* ours */
  int depth;         /* ours */
  int textHeight;    /* height of one line of panel text */
  int textAscent;    /* ours */
} LWDisplayMetrics;

/* Colours are LWPanels colour indices (see the raster list's and canvas's users). Field order
 * is ours. */
typedef struct st_LWPanDrawFuncs {
  void (*drawPixel)(LWPanelID panel, int color, int x, int y);
  void (*drawRGBPixel)(LWPanelID panel, int r, int g, int b, int x, int y);
  void (*drawLine)(LWPanelID panel, int color, int x1, int y1, int x2, int y2);
  void (*drawBox)(LWPanelID panel, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h);
  void (*drawBorder)(LWPanelID panel, int indent, int x, int y, int w, int h);
  int (*textWidth)(LWPanelID panel, const char *text);
  int (*textHeight)(LWPanelID panel, const char *text);
  void (*drawText)(LWPanelID panel, const char *text, int color, int x, int y);
  const LWDisplayMetrics *(*dispMetrics)(void);
} LWPanDrawFuncs;

/* --- The service --------------------------------------------------------------------------- */
/* Field order is ours. */
struct st_LWPanelFuncs {
  /* A new closed panel; null when the host cannot make one. */
  LWPanelID (*create)(const char *title, LWPanelFuncs *funcs);
  void (*destroy)(LWPanelID panel); /* closes it first when open; its controls go with it */
  /* Shows the panel. Non-blocking: 1 when shown. Blocking: runs the panel's callbacks and
   * returns when it closes, 1 for OK and 0 for Cancel. 0 for a null or unknown panel. */
  int (*open)(LWPanelID panel, int flags);
  int (*handle)(LWPanelID panel, int flags);  /* ours: 0; the host runs its own loop */
  void (*draw)(LWPanelID panel, DrMode mode); /* redraws controls, then the draw callback */
  void (*close)(LWPanelID panel);             /* nothing when closed */
  void (*get)(LWPanelID panel, int tag, void *value);
  void (*set)(LWPanelID panel, int tag, void *value);
  /* Adds a control of the named type; null for an unknown type name or a null panel. */
  LWControl *(*addControl)(LWPanelID panel, const char *type, LWPanControlDesc *desc,
                           const char *label);
  LWControl *(*nextControl)(LWPanelID panel, LWControl *control); /* null control: the first */
  /* Removes the control from its panel (not redrawn); its record is then unknown. Ours. */
  void (*destroyControl)(LWControl *control);
  LWPanDrawFuncs *drawFuncs;
  void *user_data;       /* ours: for the module */
  GlobalFunc *globalFun; /* the module writes its global function here before using panels */
};

#ifdef __cplusplus
}
#endif

#endif
