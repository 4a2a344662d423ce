// The XPanel that both master interfaces return: one "FileList" button and no values.
#pragma once

#include <lwxpanel.h>

namespace lw {

// Id of the panel's one control, the "FileList" button.
inline constexpr unsigned long kFileListButton = 0x8001;

// A view XPanel labelled with the server name whose "FileList" button notifies `onFileList`;
// `fileList` becomes its view instance and its client data (id 0). Null when the host refuses.
LWXPanelID BuildFileListXPanel(const char *serverName, LWXPanelBtnClickFunc *onFileList,
                               void *fileList);

} // namespace lw
