// The pose clip library's texts in English and Japanese, chosen at every activation of the master
// handler by the host's locale: the message table, the mirror panel's labels and its choice
// lists. The Japanese texts are code page 932 (Shift_JIS) bytes.
#pragma once

#include <lwglobal.h>

#include <vector>

namespace lwp::poseclip {

inline constexpr int kMessageCount = 5;
inline constexpr int kMirrorLabelCount = 12;

// Rows of g_poseClipMessages.
enum PoseClipMessage {
  kWrongDataFormat = 0,    // a clipPose file without a known data kind
  kUseLoadPose = 1,        // a pose file given to a loader of whole characters
  kNotAPoseFile = 2,       // the pose loader got another kind of file
  kNoCurrentCharacter = 3, // a clip-set file appended while no character is current
  kNoCurrentClipSet = 4,   // a pose file loaded while no clip set is current
};
// Columns of a message row; callers show the first and second line, not the title.
enum PoseClipMessagePart { kMessageTitle = 0, kMessageFirst = 1, kMessageSecond = 2 };

// Entries of g_poseClipChoiceLists.
enum PoseClipChoiceList { kMirrorModes = 0, kMirrorAxes = 1, kMirrorHeaders = 2 };

// Japanese tables when the low 16 bits of the host's "Locale Info" value are 1041, else English.
void InitLocaleTexts(GlobalFunc *global);
// The host's error box with the message's first and second line (its title is not shown);
// nothing when the message service or the table is missing.
void ShowMessage(PoseClipMessage message);

} // namespace lwp::poseclip

// The message table: kMessageCount rows of (title, first line, second line).
extern const char *const (*g_poseClipMessages)[3];
// The mirror panel's control labels: kMirrorLabelCount entries.
extern const char *const *g_mirrorLabels;
// The mirror modes, axes and list headers, each null-terminated, and their item counts with the
// closing null counted (4, 5, 5).
extern std::vector<const char *const *> g_poseClipChoiceLists;
extern std::vector<int> g_poseClipChoiceCounts;
