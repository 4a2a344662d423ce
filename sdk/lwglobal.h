/* The host's global function: the one door to every host service. */
#ifndef LWSDK_LWGLOBAL_H
#define LWSDK_LWGLOBAL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Use modes of a service request. */
#define GFUSE_TRANSIENT 0
#define GFUSE_ACQUIRE 1 /* ours */
#define GFUSE_RELEASE 2 /* ours */

/* Returns the service record for the request name, or null when the host refuses it.
 * "Locale Info" answers with the locale value itself in place of a pointer. */
typedef void *GlobalFunc(const char *serviceName, int useMode);

#ifdef __cplusplus
}
#endif

#endif
