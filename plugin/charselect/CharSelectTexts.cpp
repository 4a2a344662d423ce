/*
 * Holds the views' text tables for both languages and points the shared globals at one set.
 * InitLocaleTexts switches pointers and copies no text, so the globals must be set before a view
 * reads them and may change at a later activation. Entries are found by position, so the two
 * languages' tables must keep the same order and length.
 */
#include "CharSelectTexts.h"

#include "../common/Locale.h"

// Null until InitLocaleTexts has run, like g_viewMessages.
const char *const *g_viewLabels = nullptr;
// Runs parallel to g_viewMenuCounts: the same ViewMenu index gives a table here and its length
// there.
std::vector<const char *const *> g_viewMenuTexts;
std::vector<int> g_viewMenuCounts;
const char *const *g_viewMessages = nullptr;

namespace lwp::csp {

namespace {

// --- Shared by both languages ------------------------------------------------------------------

const char *const kModeItems[] = {"use", "edit", nullptr};

// Equal texts differ only by position: "tab" is entry 4 under create, 7 under property and 15
// under delete. Inserting an entry shifts the index of those after it.
const char *const kCanvasItems[] = {"==EDIT======",  "paste",
                                    "--create----",  "button",
                                    "tab",           "charactor",
                                    "--property--",  "tab",
                                    "charactor",     "--file------",
                                    "load...",       "load append...",
                                    "save...",       "save charactor...",
                                    "--delete----",  "tab",
                                    "charactor",     "--preset----",
                                    "select button", "visible button"};

// --- English -----------------------------------------------------------------------------------

const char *const kLabelsEnglish[kViewLabelCount] = {
    "Charactor", "Tab",    "",     "CloneBase", "",          "Update",
    "Regist",    "Cancel", "Mode", "Undo",      "Fit Image", ""};

// Entry n here and entry n of the Japanese table must mean the same command, for example 7 for the
// edit tools and 13 to 20 for aligning and spacing.
const char *const kSelectionItemsEnglish[] = {
    "<button>",        "==EDIT==",         "property",        "copy",
    "paste",           "duplicate",        "delete",          "edit tools",
    "Add Item Select", "Add Item Visible", "Set Item Select", "Set Item Visible",
    "Replace Tool",    "Align left",       "Align center",    "Align right",
    "Y space",         "Align top",        "Align middle",    "Align bottom",
    "X space"};

const char *const kEditToolsEnglish[] = {"Mirror(Y axis)", "Mirror(X axis)", "Deform Tool"};

// Entries 0 to 2, 3 to 5 and 6 to 8 are the three messages. Entries 1 and 4 carry the %s for the
// image name, and a translation must keep it there.
const char *const kMessagesEnglish[kViewMessageCount] = {
    "Warning",
    "Image %s not found.",
    "Select other image? (If you do not select if you fail to convert.)",
    "Warning",
    "Image %s not found.",
    "Select other image?",
    "Info",
    "Data is old version.",
    "Convert for newversion."};

// --- Japanese (code page 932) ------------------------------------------------------------------

const char *const kLabelsJapanese[kViewLabelCount] = {
    "Charactor",
    "Tab",
    "",
    "\x95\xa1\x90\xbb\x83x\x81[\x83X", // 複製ベース
    "",
    "\x8dX\x90V",       // 更新
    "\x93o\x98^",       // 登録
    "\x89\xf0\x8f\x9c", // 解除
    "Mode",
    "Undo",
    "Fit Image",
    ""};

// A hex escape takes in every hex digit that follows it, so a literal is split wherever the next
// byte is written as a letter from A to F in either case: "\x83" "c" gives two bytes, while
// "\x83c" would be read as one oversized escape. Adjacent literals are joined again, so only a
// comma ends an entry.
const char *const kSelectionItemsJapanese[] = {
    "<button>",
    "==EDIT==",
    "property",
    "copy",
    "paste",
    "duplicate",
    "delete",
    "\x95\xd2\x8fW\x83"
    "c\x81[\x83\x8b", // 編集ツール
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x91I\x91\xf0\x92\xc7\x89\xc1", // アイテム選択追加
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x95\x5c\x8e\xa6\x92\xc7\x89\xc1", // アイテム表示追加
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x91I\x91\xf0\x92u\x82\xab\x8a\xb7\x82\xa6", // アイテム選択置き換え
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x95\x5c\x8e\xa6\x92u\x82\xab\x8a\xb7\x82\xa6", // アイテム表示置き換え
    "\x88\xea\x8a\x87\x92u\x8a\xb7\x83"
    "c\x81[\x83\x8b",                // 一括置換ツール
    "\x8d\xb6\x91\xb5\x82\xa6",      // 左揃え
    "\x92\x86\x90S\x91\xb5\x82\xa6", // 中心揃え
    "\x89"
    "E\x91\xb5\x82\xa6", // 右揃え
    "\x8f"
    "c\x8b\xcf\x93\x99\x94z\x92u",        // 縦均等配置
    "\x8f\xe3\x91\xb5\x82\xa6",           // 上揃え
    "\x92\x86\x89\x9b\x91\xb5\x82\xa6",   // 中央揃え
    "\x89\xba\x91\xb5\x82\xa6",           // 下揃え
    "\x89\xa1\x8b\xcf\x93\x99\x94z\x92u", // 横均等配置
};

// Same order as the English table: left-right mirror, up-down mirror, then scaling.
const char *const kEditToolsJapanese[] = {
    "\x83~\x83\x89\x81[(\x8d\xb6\x89"
    "E)",                                   // ミラー(左右)
    "\x83~\x83\x89\x81[(\x8f\xe3\x89\xba)", // ミラー(上下)
    "\x8ag\x91\xe5\x8fk\x8f\xac",           // 拡大縮小
};

// Macros rather than constants, because only literals can be joined at compile time; the first
// select-image message appends a longer explanation to the shared sentence.
#define KZ_IMAGE_NOT_FOUND_JA                                                                      \
  "\x94w\x8ci\x89\xe6\x91\x9c %s \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
#define KZ_SELECT_IMAGE_JA                                                                         \
  "\x89\xe6\x91\x9c\x83t\x83@\x83"                                                                 \
  "C\x83\x8b\x82\xf0\x91I\x91\xf0\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H"

const char *const kMessagesJapanese[kViewMessageCount] = {
    "Warning",
    KZ_IMAGE_NOT_FOUND_JA, // 背景画像 %s が見つかりません
    // 画像ファイルを選択しますか？（旧バージョンのデータなので選択しないとコンバートに失敗します）
    KZ_SELECT_IMAGE_JA "\x81i\x8b\x8c\x83o\x81[\x83W\x83\x87\x83\x93\x82\xcc\x83"
                       "f\x81[\x83^\x82\xc8\x82\xcc\x82\xc5\x91I\x91\xf0\x82\xb5\x82\xc8\x82\xa2"
                       "\x82\xc6\x83R\x83\x93\x83o\x81[\x83g\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc"
                       "\x82\xb7\x81j",
    "Warning",
    KZ_IMAGE_NOT_FOUND_JA, // 背景画像 %s が見つかりません
    KZ_SELECT_IMAGE_JA,    // 画像ファイルを選択しますか？
    "Info",
    "\x8b\x8c\x83o\x81[\x83W\x83\x87\x83\x93\x82\xcc\x83"
    "f\x81[\x83^\x82\xc5\x82\xb7", // 旧バージョンのデータです
    "\x90V\x83o\x81[\x83W\x83\x87\x83\x93\x82\xc9\x83R\x83\x93\x83o\x81[\x83g\x82\xf0\x8ds\x82"
    "\xa2\x82\xdc\x82\xb7", // 新バージョンにコンバートを行います
};

#undef KZ_IMAGE_NOT_FOUND_JA
#undef KZ_SELECT_IMAGE_JA

// These sizes must equal the counts set in InitLocaleTexts. They also catch a lost comma, which
// would fuse two entries into one and shift the rest. The two tables of 3 are not covered here, so
// their count is changed by hand.
static_assert(sizeof kCanvasItems / sizeof *kCanvasItems == 20);
static_assert(sizeof kSelectionItemsEnglish / sizeof *kSelectionItemsEnglish == 21);
static_assert(sizeof kSelectionItemsJapanese / sizeof *kSelectionItemsJapanese == 21);

} // namespace

void InitLocaleTexts(GlobalFunc *global) {
  g_viewMenuTexts.clear();
  g_viewMenuTexts.reserve(4);
  g_viewMenuCounts.clear();
  // Asked once, so that labels, menus and messages come from the same language.
  const bool japanese = lw::IsJapaneseLocale(global);
  g_viewLabels = japanese ? kLabelsJapanese : kLabelsEnglish;
  // Listed in ViewMenu order. The Mode and canvas tables serve both languages.
  g_viewMenuTexts = {kModeItems, kCanvasItems,
                     japanese ? kSelectionItemsJapanese : kSelectionItemsEnglish,
                     japanese ? kEditToolsJapanese : kEditToolsEnglish};
  // Same order as the tables above, so kSelectionMenu gives 21. Apart from the Mode items the
  // tables have no end mark, and this count is their only bound.
  g_viewMenuCounts = {3, 20, 21, 3};
  g_viewMessages = japanese ? kMessagesJapanese : kMessagesEnglish;
}

} // namespace lwp::csp
