/* Ours, not the host's: the one entry of the module file besides the module descriptor. It lets
 * a test host read what a character select view shows, so that scenarios can check button
 * positions and edits directly; Layout never calls it. */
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

#ifdef __cplusplus
}
#endif

#endif
