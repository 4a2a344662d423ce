#include "ImageCache.h"

#include "CharSelectTexts.h"

#include "../common/FileRequester.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"
#include "../platform/Files.h"

#include <lwhost.h>
#include <lwmodule.h>

#include <cmath>
#include <cstring>
#include <string>

namespace lwp::csp {

namespace {

enum class OldFormat { None, Pixels, Percent };

OldFormat OldFormatOf(const char *format) {
  if (format && std::strcmp(format, "1.0") == 0)
    return OldFormat::Pixels;
  if (format && std::strcmp(format, "2.0") == 0)
    return OldFormat::Percent;
  return OldFormat::None;
}

// Asks whether to pick another picture for a missing one and runs the requester; the chosen
// path, or "" when the user declined or the requester failed.
std::string AskForReplacement(const std::string &missing, const char *format) {
  const int row = format && std::strcmp(format, "3.0") == 0 ? 3 : 0;
  if (!g_messageFuncs || !g_messageFuncs->yesNo || !g_viewMessages)
    return "";
  const std::string line1 = lw::Format(g_viewMessages[row + 1], missing.c_str());
  if (g_messageFuncs->yesNo(g_viewMessages[row], line1.c_str(), g_viewMessages[row + 2]) !=
      LWMSG_YES)
    return "";
  const size_t slash = lw::FindLastChar(missing, "/\\:");
  const std::string folder = slash == std::string::npos ? "" : missing.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? missing : missing.substr(slash + 1);
  return lw::RequestFile(FREQ_LOAD, "Load file", "Images", folder, file);
}

// Reads the picture into a new cache entry; null when it cannot be read, has no pixels or no
// pixmap can be made for it (nothing is added then).
CImageEntry *ReadPicture(CImageCache &cache, const std::string &path) {
  LWImageID image = g_imageList->load(path.c_str());
  if (!image)
    return nullptr;
  int w = 0, h = 0;
  g_imageList->size(image, &w, &h);
  LWPixmapID pixmap = w > 0 && h > 0 ? g_imageUtil->create(w, h, LWPIXEL_RGB24) : nullptr;
  if (!pixmap) {
    g_imageList->clear(image);
    return nullptr;
  }
  CImageEntry &entry = cache.Add();
  entry.pixmap = pixmap;
  entry.path.Assign(path.c_str());
  entry.width = w;
  entry.height = h;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      float rgb[3] = {0, 0, 0};
      g_imageList->RGB(image, x, y, rgb);
      uint8_t pixel[3] = {uint8_t(rgb[0] * 255.0f), uint8_t(rgb[1] * 255.0f),
                          uint8_t(rgb[2] * 255.0f)};
      g_imageUtil->setPixel(pixmap, x, y, pixel);
    }
  g_imageList->clear(image);
  return &entry;
}

// A converted position that is not finite (a huge one overflowed) reads as the default.
double FinitePosition(double value) {
  return std::isfinite(value) ? value : CButton().u;
}

void ConvertButtons(CTab &tab, OldFormat format, double W, double H) {
  for (uint32_t i = 0; i < tab.buttons.GetCount(); ++i) {
    CButton &b = tab.buttons.GetAt(i);
    if (format == OldFormat::Pixels) {
      b.u = FinitePosition((b.u + b.w * 0.5) * 100.0 / W);
      b.v = FinitePosition((b.v + b.h * 0.5) * 100.0 / H);
    } else {
      b.u = FinitePosition((W * b.u * 0.01 + b.w * 0.5) * 100.0 / W);
      b.v = FinitePosition((H * b.v * 0.01 + b.h * 0.5) * 100.0 / H);
    }
  }
}

// The tab's entry, reading its picture when it is not cached yet; null without a usable picture.
CImageEntry *EntryForTab(CImageCache &cache, CTab &tab, const char *format,
                         const lw::CLiveGuard *owner) {
  if (CImageEntry *cached = FindImageEntry(cache, tab.image.Text()))
    return cached;
  std::string path = std::string(tab.image.Text()).substr(0, lw::kFormatBufferSize - 1);
  // A folder or a named pipe reads as a missing picture, and never reaches the host's loader.
  if (!plat::CanReadFile(path)) {
    path = AskForReplacement(path, format);
    if (path.empty() || (owner && !*owner))
      return nullptr;
    if (CImageEntry *cached = FindImageEntry(cache, path.c_str())) {
      tab.image.Assign(path.c_str());
      return cached;
    }
  }
  CImageEntry *entry = plat::CanReadFile(path) ? ReadPicture(cache, path) : nullptr;
  if (entry)
    tab.image.Assign(path.c_str());
  return entry;
}

} // namespace

CImageEntry::~CImageEntry() {
  if (pixmap && g_imageUtil && g_imageUtil->destroy)
    g_imageUtil->destroy(pixmap);
}

CImageEntry *FindImageEntry(CImageCache &cache, const char *path) {
  const char *key = path ? path : "";
  for (uint32_t i = 0; i < cache.GetCount(); ++i) {
    CImageEntry &entry = cache.GetAt(i);
    if (std::strcmp(entry.path.Text(), key) == 0)
      return entry.pixmap && entry.width > 0 && entry.height > 0 ? &entry : nullptr;
  }
  return nullptr;
}

void LoadTabImages(CImageCache &cache, CharacterList &characters, const char *format,
                   uint32_t first, const lw::CLiveGuard *owner) {
  if (!g_imageList || !g_imageUtil)
    return;
  const OldFormat old = OldFormatOf(format);
  const bool convert = old != OldFormat::None;
  for (uint32_t c = first; c < characters.GetCount(); ++c) {
    CCharacter &character = characters.GetAt(c);
    for (uint32_t t = 0; t < character.tabs.GetCount(); ++t) {
      CTab &tab = character.tabs.GetAt(t);
      if (tab.image.IsEmpty())
        continue;
      const bool cached = FindImageEntry(cache, tab.image.Text()) != nullptr;
      if (cached && !convert)
        continue;
      CImageEntry *entry = EntryForTab(cache, tab, format, owner);
      if (owner && !*owner)
        return;
      if (entry && convert)
        ConvertButtons(tab, old, entry->width, entry->height);
    }
  }
}

void AppendWithImages(CImageCache &cache, CharacterList &characters, const CharacterList &read,
                      const char *format, const lw::CLiveGuard *owner) {
  const uint32_t first = characters.GetCount();
  for (uint32_t i = 0; i < read.GetCount(); ++i)
    characters.Add(read.GetAt(i));
  LoadTabImages(cache, characters, format, first, owner);
}

} // namespace lwp::csp
