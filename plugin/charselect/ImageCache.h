// The background pictures of one character select instance: each picture a tab names is read
// once through the host's image list into an Image Utility pixmap that every view of the
// instance scales and draws.
#pragma once

#include "CharSelectRecords.h"

#include "../common/CPtrArray.h"
#include "../common/CStr.h"
#include "../common/LiveObjects.h"

#include <lwimage.h>

#include <cstdint>

namespace lwp::csp {

// One cached picture. Deleting the entry destroys its pixmap through the Image Utility service.
class CImageEntry {
public:
  CImageEntry() = default;
  CImageEntry(const CImageEntry &) = delete;
  CImageEntry &operator=(const CImageEntry &) = delete;
  ~CImageEntry();

  LWPixmapID pixmap = nullptr; // the picture as 24-bit RGB
  CStr path;                   // the file it was read from; the key of the cache
  int32_t width = 0;
  int32_t height = 0;
};

// Entries in load order; RemoveAll destroys every pixmap and keeps the block. After emptying it,
// every view of the instance must look its picture up again before it draws.
using CImageCache = CPtrArray<CImageEntry>;

// The entry whose path equals `path` byte for byte, or null (also for an empty cache). Entries
// without a pixmap or with a size of 0 are never returned: their tab shows no picture.
CImageEntry *FindImageEntry(CImageCache &cache, const char *path);

// Brings the cache up to date for every tab of the characters from index `first` on (the ones
// one read appended): each picture not yet cached is read (a missing file asks whether to pick
// another one, whose path then replaces the tab's picture path) and copied into a new entry. The
// buttons of those tabs are converted from the file format `format` ("1.0": top-left corner in
// picture pixels, "2.0": top-left corner in percent) to centres in percent with the size of the
// tab's picture, cached before or not; tabs without a usable picture and other formats are left
// as they are. Earlier characters are not visited, so each read asks about its own pictures and
// converts its own buttons only.
// With an `owner` (the guard of the instance the records belong to) the loading stops, touching
// nothing more, when a question or requester about a missing picture has ended the instance.
void LoadTabImages(CImageCache &cache, CharacterList &characters, const char *format,
                   uint32_t first = 0, const lw::CLiveGuard *owner = nullptr);

// Appends copies of characters that one read made aside (its messages may have ended the
// instance before they were appended) and loads the pictures of their tabs as LoadTabImages does.
void AppendWithImages(CImageCache &cache, CharacterList &characters, const CharacterList &read,
                      const char *format, const lw::CLiveGuard *owner);

} // namespace lwp::csp
