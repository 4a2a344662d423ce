/* Animation channels: "Channel Info 3". Field order is ours. */
#ifndef LWSDK_LWCHANNEL_H
#define LWSDK_LWCHANNEL_H

#include "lwservices.h"
#include "lwtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

struct st_LWChannelInfo {
  /* The subgroup of `parent` after `prev` (null prev: the first), or null. A null parent walks
   * the scene's top-level groups. */
  LWChanGroupID (*nextGroup)(LWChanGroupID parent, LWChanGroupID prev);
  /* The channel of the group after `prev` (null prev: the first), or null. */
  LWChannelID (*nextChannel)(LWChanGroupID group, LWChannelID prev);
  /* Names; null for an unknown handle. */
  const char *(*groupName)(LWChanGroupID group);
  const char *(*channelName)(LWChannelID channel);
  /* The group holding the group or channel, or null. */
  LWChanGroupID (*groupParent)(LWChanGroupID group);
  LWChanGroupID (*channelParent)(LWChannelID channel);
  /* The channel's value at the time; 0 for an unknown channel. */
  double (*channelEvaluate)(LWChannelID channel, LWTime time);
  /* The channel's envelope, or null. */
  LWEnvelopeID (*channelEnvelope)(LWChannelID channel);
};

#ifdef __cplusplus
}
#endif

#endif
