/*
 * Keeps every text in two parallel sets of static tables and points four globals at the set that
 * fits the host's locale. InitLocaleTexts makes that choice; before it has run, the two table
 * pointers are null and the two vectors are empty. ShowMessage reads the message table through its
 * pointer, so it follows the last choice. Switching the language only changes pointers, because
 * the strings are literals that live as long as the plug-in is loaded.
 */
#include "PoseClipTexts.h"

#include "../common/Locale.h"
#include "../common/lwtool2.h"

#include <lwhost.h>

// Points at whole rows of three strings, so the first index picks the message and the second picks
// the line within it.
const char *const (*g_poseClipMessages)[3] = nullptr;
const char *const *g_mirrorLabels = nullptr;
// This vector and the next share one index: entry 1 is the axis list here and its length, 5,
// there.
std::vector<const char *const *> g_poseClipChoiceLists;
std::vector<int> g_poseClipChoiceCounts;

namespace lwp::poseclip {

namespace {

// An image tag of the host's panel text, the same in both languages.
#define KZ_RIGHT_ARROW "\x03(i:MIMG_RIGHTARROW)"

// --- English -------------------------------------------------------------------------------------

const char *const kMessagesEnglish[kMessageCount][3] = {
    {"Error", "XML Load error", "Wrong data format"},
    {"Error", "XML Load error", "Using [Load Pose] button"},
    {"Error", "XML Load error", "Can't read with Load Pose"},
    {"Error", "XML Load error", "Choose Character to add Clipset"},
    {"Error", "XML Load error", "Choose Clipset to add Pose"},
};

// Position is the only key to a label, so both languages must keep the same order, empty entries
// included. A missing initialiser would still compile and leave a null pointer at the end.
const char *const kMirrorLabelsEnglish[kMirrorLabelCount] = {
    "", "Mode",   "Axis", "Item Name", KZ_RIGHT_ARROW, "Channel Name", KZ_RIGHT_ARROW, "",
    "", "Remove", "Run",  ""};

const char *const kModesEnglish[] = {"Value Copy", "Value Exchange",
                                     "Value Exchange(With Center Object)", nullptr};
const char *const kAxesEnglish[] = {"None", "  X  ", "  Y  ", "  Z  ", nullptr};
const char *const kHeadersEnglish[] = {"Item", "Channel", "Target Item", "Channel", nullptr};

// --- Japanese ------------------------------------------------------------------------------------

const char *const kMessagesJapanese[kMessageCount][3] = {
    {
        "Error",
        // XML読み込みエラー
        "XML\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[",
        // データ形式が違います
        "\x83"
        "f\x81[\x83^\x8c`\x8e\xae\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7",
    },
    {
        "Error",
        // XML読み込みエラー
        "XML\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[",
        // [Load Pose]ボタンを使ってください
        "[Load "
        "Pose]\x83{\x83^\x83\x93\x82\xf0\x8eg\x82\xc1\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2",
    },
    {
        "Error",
        // XML読み込みエラー
        "XML\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[",
        // Load Poseでは読み込めません
        "Load Pose\x82\xc5\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1",
    },
    {
        "Error",
        // XML読み込みエラー
        "XML\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[",
        // クリップセットを追加するキャラクタを選んでください
        "\x83N\x83\x8a\x83"
        "b\x83v\x83Z\x83"
        "b\x83g\x82\xf0\x92\xc7\x89\xc1\x82\xb7\x82\xe9\x83L\x83\x83\x83\x89\x83N\x83^"
        "\x82\xf0\x91I\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2",
    },
    {
        "Error",
        // XML読み込みエラー
        "XML\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[",
        // ポーズを追加するクリップセットを選んでください
        "\x83|\x81[\x83Y\x82\xf0\x92\xc7\x89\xc1\x82\xb7\x82\xe9\x83N\x83\x8a\x83"
        "b\x83v\x83Z\x83"
        "b\x83g\x82\xf0\x91I\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2",
    },
};

// Some literals are split because a hex escape swallows all hex digits after it: "\x83" followed
// by "A" in one literal would be read as the single escape \x83A, which does not fit a char.
const char *const kMirrorLabelsJapanese[kMirrorLabelCount] = {
    "",
    // モード
    "\x83\x82\x81[\x83h",
    // 軸
    "\x8e\xb2",
    // アイテム名
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x96\xbc",
    KZ_RIGHT_ARROW,
    // チャンネル名
    "\x83`\x83\x83\x83\x93\x83l\x83\x8b\x96\xbc",
    KZ_RIGHT_ARROW,
    "",
    "",
    // 削除
    "\x8d\xed\x8f\x9c",
    // 実行
    "\x8e\xc0\x8ds",
    "",
};

// Entries stand in the same order as in kModesEnglish, so an index means the same mode in both
// languages.
const char *const kModesJapanese[] = {
    // 値コピー
    "\x92l\x83R\x83s\x81[",
    // 値交換
    "\x92l\x8c\xf0\x8a\xb7",
    // 値交換(センターオブジェクト使用)
    "\x92l\x8c\xf0\x8a\xb7(\x83Z\x83\x93\x83^\x81[\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x8eg\x97p)",
    nullptr,
};

const char *const kAxesJapanese[] = {
    // なし
    "\x82\xc8\x82\xb5", "  X  ", "  Y  ", "  Z  ", nullptr,
};

const char *const kHeadersJapanese[] = {
    // アイテム
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80",
    // チャンネル
    "\x83`\x83\x83\x83\x93\x83l\x83\x8b",
    // ターゲットアイテム
    "\x83^\x81[\x83Q\x83"
    "b\x83g\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80",
    // チャンネル
    "\x83`\x83\x83\x83\x93\x83l\x83\x8b",
    nullptr,
};

#undef KZ_RIGHT_ARROW

// The counts include the closing null: three modes plus the null give 4. InitLocaleTexts stores
// these lengths as plain numbers, so adding an entry to a table checked here stops the build until
// both places agree.
static_assert(sizeof kModesEnglish / sizeof *kModesEnglish == 4);
static_assert(sizeof kModesJapanese / sizeof *kModesJapanese == 4);
static_assert(sizeof kAxesJapanese / sizeof *kAxesJapanese == 5);
static_assert(sizeof kHeadersJapanese / sizeof *kHeadersJapanese == 5);

} // namespace

// May run again at any time: the vectors are emptied and refilled, so a second call replaces the
// lists instead of adding to them.
void InitLocaleTexts(GlobalFunc *global) {
  g_poseClipChoiceLists.clear();
  g_poseClipChoiceLists.reserve(3);
  g_poseClipChoiceCounts.clear();
  g_poseClipChoiceCounts.reserve(3);
  const bool japanese = lw::IsJapaneseLocale(global);
  g_poseClipMessages = japanese ? kMessagesJapanese : kMessagesEnglish;
  g_mirrorLabels = japanese ? kMirrorLabelsJapanese : kMirrorLabelsEnglish;
  // The order must match PoseClipChoiceList, which callers use as the index: modes, axes, headers.
  g_poseClipChoiceLists = {japanese ? kModesJapanese : kModesEnglish,
                           japanese ? kAxesJapanese : kAxesEnglish,
                           japanese ? kHeadersJapanese : kHeadersEnglish};
  g_poseClipChoiceCounts = {4, 5, 5};
}

// The message value is used as a row index without a range check, so it must be one of the enum's
// values, 0 to 4.
void ShowMessage(PoseClipMessage message) {
  if (g_messageFuncs && g_messageFuncs->error && g_poseClipMessages)
    g_messageFuncs->error(g_poseClipMessages[message][kMessageFirst],
                          g_poseClipMessages[message][kMessageSecond]);
}

} // namespace lwp::poseclip
