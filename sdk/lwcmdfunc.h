/* "LW Command Interface": the host's command function. */
#ifndef LWSDK_LWCMDFUNC_H
#define LWSDK_LWCMDFUNC_H

#ifdef __cplusplus
extern "C" {
#endif

#define LWCOMMANDINTERFACE_GLOBAL "LW Command Interface"

/* Runs one command line; non-zero when the host accepted it, 0 when it refused it. */
typedef int LWCommandFunc(const char *cmd);

#ifdef __cplusplus
}
#endif

#endif
