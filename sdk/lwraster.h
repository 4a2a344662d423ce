/* "RasterServices 4": off-screen pixel rasters drawn with LWPanels colour indices and copied
 * onto panels or other rasters. */
#ifndef LWSDK_LWRASTER_H
#define LWSDK_LWRASTER_H

#include "lwpanel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void *LWRasterID;

/* Drawing outside a raster is clipped to it. Field order is ours. */
struct st_LWRasterFuncs {
  void (*drawPixel)(LWRasterID raster, int color, int x, int y);
  void (*drawRGBPixel)(LWRasterID raster, int r, int g, int b, int x, int y);
  void (*drawLine)(LWRasterID raster, int color, int x1, int y1, int x2, int y2);
  void (*drawBox)(LWRasterID raster, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWRasterID raster, int r, int g, int b, int x, int y, int w, int h);
  void (*eraseBox)(LWRasterID raster, int x, int y, int w, int h); /* to the panel background */
  void (*drawBorder)(LWRasterID raster, int indent, int x, int y, int w, int h);
  void (*drawText)(LWRasterID raster, const char *text, int color, int x, int y);
  /* A new raster filled with the panel background; null for a size below 1. */
  LWRasterID (*create)(int w, int h, int flags);
  void (*destroy)(LWRasterID raster); /* nothing for null */
  /* Copies the region (sx, sy, w, h) of src to (dx, dy) of the panel or raster. */
  void (*blitPanel)(LWRasterID src, int sx, int sy, LWPanelID panel, int dx, int dy, int w, int h);
  void (*blitRaster)(LWRasterID src, int sx, int sy, LWRasterID dst, int dx, int dy, int w, int h);
  int (*textWidth)(LWRasterID raster, const char *text); /* pixels of the panel font */
};

#ifdef __cplusplus
}
#endif

#endif
