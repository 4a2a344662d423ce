/* Basic types shared by the host's service records. */
#ifndef LWSDK_LWTYPES_H
#define LWSDK_LWTYPES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Scene time in seconds. */
typedef double LWTime;
/* A frame number. */
typedef int LWFrame;
/* A three-component vector of doubles (position, rotation in radians, scaling). */
typedef double LWDVector[3];

/* The host's opaque handles; null means none. An item identifier carries the item type in its
 * high bits and is unique in its low 32 bits. */
typedef void *LWItemID;
typedef void *LWChanGroupID;
typedef void *LWChannelID;
typedef void *LWEnvelopeID;
typedef void *LWEnvKeyframeID;

#define LWITEM_NULL ((LWItemID)0)

/* A four-character code, first character in the highest byte. */
#define LWID_(a, b, c, d)                                                                          \
  ((((unsigned int)(a)) << 24) | (((unsigned int)(b)) << 16) | (((unsigned int)(c)) << 8) |        \
   ((unsigned int)(d)))

#ifdef __cplusplus
}
#endif

#endif
