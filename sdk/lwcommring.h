/* The Communication Ring: named topics on which modules of one process send each other events.
 * A message reaches every listener attached to its topic, in attach order, before the send
 * returns. Field order and the listener's argument order are ours. */
#ifndef LWSDK_LWCOMMRING_H
#define LWSDK_LWCOMMRING_H

#include "lwservices.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called for every message on an attached topic; portData is the host's (unused here). */
typedef void LWCommRingListener(void *clientData, void *portData, int eventCode, void *eventData);

struct st_LWCommRingFuncs {
  /* Attaches the listener with its client data to the topic; non-zero when attached. */
  int (*ringAttach)(const char *topic, void *clientData, LWCommRingListener *listener);
  /* Detaches every listener of that client data from the topic. */
  void (*ringDetach)(const char *topic, void *clientData);
  /* Sends the event to every listener of the topic; eventData stays the sender's. */
  void (*ringMessage)(const char *topic, int eventCode, void *eventData);
};

#ifdef __cplusplus
}
#endif

#endif
