// The simulated "LW Image List 9" and "Image Utility 6": pictures read from PNG, JPEG, BMP and TGA
// files, and pixmaps of 24-bit RGB pixels.
//
// Transcript lines: "image load <file name> <w>x<h>" or "image load <file name> failed" for each
// load, "image clear <file name>" for each clear, and "image-util <function> on a bad pixmap" when
// a module hands a null or freed pixmap to a pixmap function.
#pragma once

#include <lwimage.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Transcript;

// A picture or pixmap: width x height pixels of three bytes, row by row.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t *At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
  uint8_t *At(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
  // Sizes are never negative: one unsigned comparison per axis holds both bounds.
  bool Inside(int x, int y) const {
    return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height);
  }
};

// Reads a PNG, JPEG, BMP or TGA file as RGB; false (and `out` untouched) when it cannot.
bool ReadPicture(const std::string &path, RgbImage &out);

// Bilinear re-sampling of `src` to w x h (pixel centres mapped onto each other, edges clamped).
// `storage` may hand in a buffer to use for the result's pixels.
RgbImage ResampleBilinear(const RgbImage &src, int w, int h, std::vector<uint8_t> storage = {});
// Channel c of pixel (x, y) of that re-sampling computed in double precision and rounded half
// away from zero, which is what ResampleBilinear gives for every pixel.
uint8_t BilinearInDouble(const RgbImage &src, int w, int h, int x, int y, int c);

class ImageServices {
public:
  explicit ImageServices(Transcript &log);
  ImageServices(const ImageServices &) = delete;
  ImageServices &operator=(const ImageServices &) = delete;
  ~ImageServices();

  LWImageList *ImageList() { return &m_imageList; }
  LWImageUtil *ImageUtil() { return &m_imageUtil; }

  // Pictures in the image list and live pixmaps.
  size_t ImageCount() const { return m_images.size(); }
  size_t PixmapCount() const { return m_pixmaps.size(); }
  // Number of pixmap calls that got a null or freed pixmap.
  int BadPixmapCalls() const { return m_badPixmapCalls; }
  // While set, `create` answers null, as a host short of memory would.
  void FailPixmapCreation(bool fail) { m_failCreate = fail; }
  // The pixels of a live pixmap, or null.
  const RgbImage *Pixmap(LWPixmapID id) const;

  // Entry points of the C records.
  LWImageID Load(const char *path);
  void Size(LWImageID image, int *w, int *h) const;
  void Rgb(LWImageID image, int x, int y, float rgb[3]) const;
  void Clear(LWImageID image);
  LWPixmapID Create(int w, int h, int type);
  void Destroy(LWPixmapID pixmap);
  void SetPixel(LWPixmapID pixmap, int x, int y, const void *pixel) {
    RgbImage *image = Live(pixmap, "setPixel");
    if (image && pixel && image->Inside(x, y))
      std::memcpy(image->At(x, y), pixel, 3);
  }
  void GetPixel(LWPixmapID pixmap, int x, int y, void *pixel) {
    RgbImage *image = Live(pixmap, "getPixel");
    if (image && pixel && image->Inside(x, y))
      std::memcpy(pixel, image->At(x, y), 3);
  }
  // The pixmap Live() found last when it is that one, else null (no search, nothing counted):
  // the per-pixel entry points try it first and take the full path only without it.
  RgbImage *LastPixmap(LWPixmapID pixmap) const {
    return pixmap == m_lastPixmap ? m_lastImage : nullptr; // both null while none
  }
  LWPixmapID Resample(LWPixmapID source, int w, int h, int mode);

private:
  struct Picture {
    std::string name;
    RgbImage pixels;
  };
  // The live pixmap, or null (counted and written to the transcript). Per-pixel calls come many
  // to one pixmap: the last one found is reached without a search.
  RgbImage *Live(LWPixmapID pixmap, const char *function) {
    return pixmap && pixmap == m_lastPixmap ? m_lastImage : FindLive(pixmap, function);
  }
  RgbImage *FindLive(LWPixmapID pixmap, const char *function);
  LWPixmapID Adopt(RgbImage image);

  Transcript &m_log;
  LWImageList m_imageList{};
  LWImageUtil m_imageUtil{};
  std::map<LWImageID, std::unique_ptr<Picture>> m_images;
  std::map<LWPixmapID, std::unique_ptr<RgbImage>> m_pixmaps;
  // The pixmap Live() found last, while it lives.
  LWPixmapID m_lastPixmap = nullptr;
  RgbImage *m_lastImage = nullptr;
  // The pixel buffer of the largest pixmap destroyed since the last create: a pixmap made of the
  // same size again (a redraw's re-sample) takes it and needs no fresh memory.
  std::vector<uint8_t> m_spare;
  int m_badPixmapCalls = 0;
  bool m_failCreate = false;
};

} // namespace sim
