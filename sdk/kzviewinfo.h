/* Ours, not the host's: the two entries of the module file besides the module descriptor. They
 * let a test host read what a character select view shows and what a view or a pose clip main
 * panel keeps (selection, histories, a running edit tool), so that scenarios can check edits
 * directly; Layout never calls them. */
#ifndef KZ_VIEWINFO_H
#define KZ_VIEWINFO_H

#include "lwpanel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One button with every field the module keeps for it. Texts stay valid until the sink returns. */
typedef struct st_KZButtonInfo {
  const char *label;
  double u, v; /* centre, percent of the displayed picture's width and height */
  int w, h;    /* size in canvas pixels */
  unsigned char tcol[3], ncol[3], scol[3]; /* label, normal fill and selected fill (r, g, b) */
  double nalp, salp;                       /* opacities of the two fills, percent */
  int unsel, clone;                        /* "Toggle item select", "Enable clone select" */
  int lineCount;
  const char *const *lines; /* the command lines in order */
} KZButtonInfo;

/* Called once for the view (character and tab names, "" without one; the number of buttons),
 * then once for every button of its current tab in drawing order. */
typedef struct st_KZViewSink {
  void *context;
  void (*view)(void *context, const char *character, const char *tab, int buttonCount);
  void (*button)(void *context, int index, const KZButtonInfo *button);
} KZViewSink;

/* The name the entry is exported under. */
#define KZ_DESCRIBEVIEW_NAME "KZ_DescribeView"

/* Describes the character select view whose panel is `panel` to the sink; 1 when a view of a
 * live instance has that panel, else 0 (and the sink is not called). */
typedef int KZDescribeViewFunc(LWPanelID panel, const KZViewSink *sink);

/* One widget of a running edit tool, in canvas pixels (relative to the anchor when `relative` is
 * not -1). */
typedef struct st_KZToolWidgetInfo {
  int kind; /* 0 button, 1 check box, 2 handle */
  int relative;
  int x, y, w, h;
  const char *label;
  int value; /* a check box: 1 ticked */
} KZToolWidgetInfo;

/* A running edit tool of a view. */
typedef struct st_KZToolInfo {
  const char *name;     /* "mirror" or "scale" */
  int anchorX, anchorY; /* the origin of its relative widgets */
  int mode;             /* mirror: 0 about a vertical axis, 1 about a horizontal one; scale: -1 */
  int box[4];           /* left, top, right, bottom: the scale tool's box, the mirror's axis */
  int buttonCount;      /* the buttons it works on */
  int widgetCount;
  const KZToolWidgetInfo *widgets;
} KZToolInfo;

/* What a panel keeps. A view: its selection, its "undo" history and its tool (null for none). A
 * pose clip main panel: its "undo", "current" and "redo" states. Each history lists its states
 * oldest first by kind. Texts stay valid until the sink returns. */
typedef struct st_KZStateSink {
  void *context;
  void (*selection)(void *context, const int *indices, int count); /* in selection order */
  void (*history)(void *context, const char *list, int count, const char *const *kinds);
  void (*tool)(void *context, const KZToolInfo *tool);
} KZStateSink;

#define KZ_DESCRIBESTATE_NAME "KZ_DescribeState"

/* Describes what the view or main panel whose panel is `panel` keeps; 1 when a live instance
 * has one with that panel, else 0 (and the sink is not called). */
typedef int KZDescribeStateFunc(LWPanelID panel, const KZStateSink *sink);

#ifdef __cplusplus
}
#endif

#endif
