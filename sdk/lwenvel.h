/* Envelope keys: "Animation Envelopes 4". Field order and the tag values are ours. */
#ifndef LWSDK_LWENVEL_H
#define LWSDK_LWENVEL_H

#include "lwservices.h"
#include "lwtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Key tags of keyGet and keySet. LWKEY_SHAPE takes an int, every other tag a double. */
typedef int LWKeyTag;
#define LWKEY_VALUE 0      /* ours */
#define LWKEY_TIME 1       /* ours */
#define LWKEY_SHAPE 2      /* ours */
#define LWKEY_TENSION 3    /* ours */
#define LWKEY_CONTINUITY 4 /* ours */
#define LWKEY_BIAS 5       /* ours */
#define LWKEY_PARAM_0 6    /* ours */
#define LWKEY_PARAM_1 7    /* ours */
#define LWKEY_PARAM_2 8    /* ours */
#define LWKEY_PARAM_3 9    /* ours */

/* Key shapes. */
#define SHAPE_TCB 0
#define SHAPE_HERM 1 /* ours */
#define SHAPE_BEZI 2 /* ours */
#define SHAPE_LINE 3 /* ours */
#define SHAPE_STEP 4 /* ours */
#define SHAPE_BEZ2 5 /* ours */

struct st_LWEnvelopeFuncs {
  /* A new key at the time with the value (TCB, 0 tension, continuity and bias); a key already
   * at exactly that time takes the value and is returned. Null for an unknown envelope. */
  LWEnvKeyframeID (*createKey)(LWEnvelopeID env, LWTime time, double value);
  /* Removes the key; nothing for an unknown key. */
  void (*destroyKey)(LWEnvelopeID env, LWEnvKeyframeID key);
  /* The key at exactly the time, or null. */
  LWEnvKeyframeID (*findKey)(LWEnvelopeID env, LWTime time);
  /* The key after `key` in time order (null key: the first), or null. */
  LWEnvKeyframeID (*nextKey)(LWEnvelopeID env, LWEnvKeyframeID key);
  /* Writes the tagged field of the key from `value` (an int for LWKEY_SHAPE, else a double);
   * 1 when done, 0 for an unknown key or tag. Setting LWKEY_TIME keeps the keys in time order. */
  int (*keySet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, void *value);
  /* Reads the tagged field into `value`; 1 when done, 0 for an unknown key or tag. */
  int (*keyGet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, void *value);
};

#ifdef __cplusplus
}
#endif

#endif
