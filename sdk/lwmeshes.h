/* The scene's meshes: "Scene Objects 9". Field order is ours. */
#ifndef LWSDK_LWMESHES_H
#define LWSDK_LWMESHES_H

#include "lwservices.h"
#include "lwtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vertex-map types. */
#define LWVMAP_MORF LWID_('M', 'O', 'R', 'F') /* 0x4D4F5246 */

struct st_LWSceneObjects {
  /* The number of distinct vertex maps of the type in the scene. */
  int (*numVMaps)(unsigned int type);
  /* The name of map `index` (0 .. numVMaps - 1) of the type, or null out of range. */
  const char *(*vmapName)(unsigned int type, int index);
};

#ifdef __cplusplus
}
#endif

#endif
