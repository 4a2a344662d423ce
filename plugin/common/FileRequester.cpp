/*
 * Runs the host's file requester on local buffers and returns the chosen name as a string of its
 * own.
 */
#include "FileRequester.h"

#include "lwtool2.h"

#include <lwhost.h>
#include <lwmodule.h>

#include <cstdio>

namespace lw {

std::string RequestFile(int type, const char *title, const char *fileType,
                        const std::string &folder, const std::string &baseName) {
  // The request points into these arrays, so they must live until the result is copied; longer
  // start texts are cut by snprintf.
  char path[kFormatBufferSize] = "", base[kFormatBufferSize] = "", fullName[kFormatBufferSize] = "";
  std::snprintf(path, sizeof path, "%s", folder.c_str());
  std::snprintf(base, sizeof base, "%s", baseName.c_str());
  LWFileReqLocal request{};
  request.reqType = type;
  request.title = title;
  request.fileType = fileType;
  request.path = path;
  request.baseName = base;
  request.fullName = fullName;
  request.bufLen = kFormatBufferSize;
  if (!g_fileActivate || g_fileActivate(LWFILEREQ_VERSION, &request) != AFUNC_OK ||
      request.result < 1)
    return {};
  // Guarantees a terminator even if the name fills the whole buffer.
  fullName[sizeof fullName - 1] = 0;
  return fullName;
}

} // namespace lw
