/*
 * Answers a module's image-list and pixmap calls: plain C functions find the current host's
 * service object and pass the call on, answering null or doing nothing when no host exists.
 * Pictures and pixmaps sit in two maps keyed by the address of the object each entry owns, so an
 * id stays good until it is cleared or destroyed. Pixel calls try the pixmap used last before
 * searching the map, and an id that is not found there is counted and logged. Re-sampling works in
 * integers and asks a double-precision routine to settle exact halves. The buffer of a destroyed
 * pixmap is kept for the next one made.
 */
#include "ImageServices.h"

#include "Host.h"
#include "Transcript.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sim {

namespace {

ImageServices *Current() {
  Host *host = Host::Current();
  return host ? &host->Images() : nullptr;
}

// Splits at whichever separator comes last, so "a\b/c.png" gives "c.png" and transcript lines do
// not depend on the folder.
std::string BaseName(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

extern "C" {
LWImageID SimImageLoad(const char *path) {
  return Current() ? Current()->Load(path) : nullptr;
}
void SimImageSize(LWImageID image, int *w, int *h) {
  if (Current())
    Current()->Size(image, w, h);
}
void SimImageRgb(LWImageID image, int x, int y, float rgb[3]) {
  if (Current())
    Current()->Rgb(image, x, y, rgb);
}
void SimImageClear(LWImageID image) {
  if (Current())
    Current()->Clear(image);
}
LWPixmapID SimPixmapCreate(int w, int h, int type) {
  return Current() ? Current()->Create(w, h, type) : nullptr;
}
void SimPixmapDestroy(LWPixmapID pixmap) {
  if (Current())
    Current()->Destroy(pixmap);
}
[[gnu::noinline]] void SetPixelFully(LWPixmapID pixmap, int x, int y, void *pixel) {
  if (ImageServices *images = Current())
    images->SetPixel(pixmap, x, y, pixel);
}
[[gnu::noinline]] void GetPixelFully(LWPixmapID pixmap, int x, int y, void *pixel) {
  if (ImageServices *images = Current())
    images->GetPixel(pixmap, x, y, pixel);
}
// The pixel calls come many to one pixmap: the last one used is written or read here without a
// call; everything else (another pixmap, a stale one) goes the full way.
void SimPixmapSetPixel(LWPixmapID pixmap, int x, int y, void *pixel) {
  // While no pixmap is remembered, a null id equals the remembered one, but the image returned is
  // null too, so the call goes the full way and is counted.
  ImageServices *images = Current();
  RgbImage *image = images ? images->LastPixmap(pixmap) : nullptr;
  // A remembered pixmap with a null pixel pointer or a point outside ends here silently; the full
  // way would drop it as well.
  if (image && pixel && image->Inside(x, y))
    std::memcpy(image->At(x, y), pixel, 3);
  else if (!image)
    SetPixelFully(pixmap, x, y, pixel);
}
void SimPixmapGetPixel(LWPixmapID pixmap, int x, int y, void *pixel) {
  ImageServices *images = Current();
  RgbImage *image = images ? images->LastPixmap(pixmap) : nullptr;
  if (image && pixel && image->Inside(x, y))
    std::memcpy(pixel, image->At(x, y), 3);
  else if (!image)
    GetPixelFully(pixmap, x, y, pixel);
}
LWPixmapID SimPixmapResample(LWPixmapID source, int w, int h, int mode) {
  return Current() ? Current()->Resample(source, w, h, mode) : nullptr;
}
}

} // namespace

namespace {

// One output row or column of the re-sampling: the two source rows or columns it lies between
// and the weight of the second, in units of 1 / (2 x the output size). The source position of
// output i is ((2i + 1) x source - output) / (2 x output), clamped to the source.
struct Tap {
  // The weight runs from 0 to 2 x output - 1. At the clamped ends it stays 0, so i1 adds nothing
  // there.
  int i0 = 0, i1 = 0;
  int64_t weight = 0;
};

// Going from 4 to 2, the units are 4 and the positions 2 and 10: output 0 lies halfway between
// sources 0 and 1 (weight 2), output 1 halfway between 2 and 3. Needs source and output of at
// least 1.
std::vector<Tap> Taps(int source, int output) {
  const int64_t units = 2 * int64_t(output);
  std::vector<Tap> taps(static_cast<size_t>(output));
  for (int i = 0; i < output; ++i) {
    Tap &tap = taps[size_t(i)];
    const int64_t at = (2 * int64_t(i) + 1) * source - output;
    if (at > 0 && at / units < source - 1) {
      tap.i0 = int(at / units);
      tap.weight = at % units;
    } else {
      tap.i0 = at > 0 ? source - 1 : 0;
    }
    // On the last source row or column the second index repeats the first, which keeps reads
    // inside the picture.
    tap.i1 = std::min(tap.i0 + 1, source - 1);
  }
  return taps;
}

} // namespace

// Blends along x in both rows, then along y. The source must not be empty, or the clamp bounds
// would cross. Keep the order of the operations: this result decides exact halves, and another
// order can round them differently.
uint8_t BilinearInDouble(const RgbImage &src, int w, int h, int x, int y, int c) {
  const double fx = double(src.width) / w, fy = double(src.height) / h;
  const double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, double(src.height - 1));
  const int y0 = int(sy), y1 = std::min(y0 + 1, src.height - 1);
  const double ty = sy - y0;
  const double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, double(src.width - 1));
  const int x0 = int(sx), x1 = std::min(x0 + 1, src.width - 1);
  const double tx = sx - x0;
  const double top = src.At(x0, y0)[c] * (1 - tx) + src.At(x1, y0)[c] * tx;
  const double bottom = src.At(x0, y1)[c] * (1 - tx) + src.At(x1, y1)[c] * tx;
  return uint8_t(std::lround(top * (1 - ty) + bottom * ty));
}

RgbImage ResampleBilinear(const RgbImage &src, int w, int h, std::vector<uint8_t> storage) {
  RgbImage out;
  out.width = w;
  out.height = h;
  out.rgb = std::move(storage);
  // assign keeps the capacity that storage brought, so a large enough buffer needs no new memory.
  // An empty source returns these zeroed pixels.
  out.rgb.assign(size_t(w) * h * 3, 0);
  if (src.width < 1 || src.height < 1)
    return out;
  if (src.width == w && src.height == h) { // every pixel centre on a source pixel centre
    out.rgb = src.rgb;
    return out;
  }
  // Exact integer weights: a channel is n / (xUnits x yUnits) for an integer n, rounded half up.
  // Where it lies exactly on a half, the double-precision result decides, which its rounding
  // errors may have put on either side. Everywhere else both agree as long as the distance to a
  // half, at least 1 / divisor, exceeds twice the largest error of the double-precision
  // computation (under 510 x (source width + height) units of 2^-52); beyond that, which takes
  // pictures far larger than a screen, every channel is computed in double precision.
  const int64_t xUnits = 2 * int64_t(w), yUnits = 2 * int64_t(h);
  // The same bound keeps the sums small: twice is at most 2044 x w x h, which stays below 2^48
  // here, so it fits int64_t and converts to double without loss.
  const bool exact = 8.0 * w * h * 1024.0 * (double(src.width) + src.height + 2) * 0x1p-52 < 1.0;
  const int64_t divisor = exact ? 2 * xUnits * yUnits : 1;
  const std::vector<Tap> columns = Taps(src.width, w), rows = Taps(src.height, h);
  const double inverse = 1.0 / double(divisor);
  for (int y = 0; y < h; ++y) {
    const Tap &row = rows[size_t(y)];
    const uint8_t *top = src.At(0, row.i0), *bottom = src.At(0, row.i1);
    uint8_t *pixel = out.At(0, y);
    for (int x = 0; x < w; ++x, pixel += 3) {
      const Tap &column = columns[size_t(x)];
      const int left = column.i0 * 3, right = column.i1 * 3;
      if (!exact) {
        for (int c = 0; c < 3; ++c)
          pixel[c] = BilinearInDouble(src, w, h, x, y, c);
        continue;
      }
      if (column.weight == 0 && row.weight == 0) { // on a source pixel: its value, as in double
        std::memcpy(pixel, top + left, 3);
        continue;
      }
      const int64_t w0 = xUnits - column.weight, w1 = column.weight;
      const int64_t v0 = yUnits - row.weight, v1 = row.weight;
      for (int c = 0; c < 3; ++c) {
        const int64_t upper = top[left + c] * w0 + top[right + c] * w1;
        const int64_t lower = bottom[left + c] * w0 + bottom[right + c] * w1;
        // Adding xUnits x yUnits adds one half, as the divisor is twice that product. Shrinking a
        // 2x1 picture with values 10 and 21 to 1x1 gives 2 x 62 + 4 = 128 over 8, exactly 16: the
        // mean was 15.5, a tie, so the double result decides. With 10 and 20 it is 124 over 8,
        // which gives 15.
        const int64_t twice = 2 * (upper * v0 + lower * v1) + xUnits * yUnits;
        // Multiplying by the inverse replaces a slow division but may miss the true floor by one;
        // the two integer tests below correct that.
        int64_t rounded = int64_t(double(twice) * inverse);
        if (rounded * divisor > twice)
          --rounded;
        else if ((rounded + 1) * divisor <= twice)
          ++rounded;
        pixel[c] =
            rounded * divisor == twice ? BilinearInDouble(src, w, h, x, y, c) : uint8_t(rounded);
      }
    }
  }
  return out;
}

// The records are zeroed members of this object, so entries not set here stay null and a pointer
// to a record is good only while the object lives.
ImageServices::ImageServices(Transcript &log) : m_log(log) {
  m_imageList.load = SimImageLoad;
  m_imageList.size = SimImageSize;
  m_imageList.RGB = SimImageRgb;
  m_imageList.clear = SimImageClear;
  m_imageUtil.create = SimPixmapCreate;
  m_imageUtil.destroy = SimPixmapDestroy;
  m_imageUtil.setPixel = SimPixmapSetPixel;
  m_imageUtil.getPixel = SimPixmapGetPixel;
  m_imageUtil.resample = SimPixmapResample;
}

ImageServices::~ImageServices() = default;

// Leaves the remembered pixmap and the bad-call count alone, so looking at pixels does not alter
// what is being observed.
const RgbImage *ImageServices::Pixmap(LWPixmapID id) const {
  const auto it = m_pixmaps.find(id);
  return it == m_pixmaps.end() ? nullptr : it->second.get();
}

bool ReadPicture(const std::string &path, RgbImage &out) {
  int w = 0, h = 0, channels = 0;
  // The final 3 asks for three channels whatever the file holds, so grey or alpha pictures also
  // arrive as RGB.
  unsigned char *data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data || w < 1 || h < 1) {
    stbi_image_free(data);
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgb.assign(data, data + size_t(w) * h * 3);
  stbi_image_free(data);
  return true;
}

LWImageID ImageServices::Load(const char *path) {
  const std::string name = BaseName(path ? path : "");
  auto picture = std::make_unique<Picture>();
  if (!path || !ReadPicture(path, picture->pixels)) {
    m_log.Add("image load " + EscapeText(name) + " failed");
    return nullptr;
  }
  picture->name = name;
  const int w = picture->pixels.width, h = picture->pixels.height;
  // The address is taken before the pointer moves into the map; the picture itself stays put, so
  // the id remains right.
  const LWImageID id = reinterpret_cast<LWImageID>(picture.get());
  m_images[id] = std::move(picture);
  m_log.Add("image load " + EscapeText(name) + " " + std::to_string(w) + "x" + std::to_string(h));
  return id;
}

// An unknown image measures 0 x 0, and either pointer may be null.
void ImageServices::Size(LWImageID image, int *w, int *h) const {
  const auto it = m_images.find(image);
  if (w)
    *w = it == m_images.end() ? 0 : it->second->pixels.width;
  if (h)
    *h = it == m_images.end() ? 0 : it->second->pixels.height;
}

void ImageServices::Rgb(LWImageID image, int x, int y, float rgb[3]) const {
  if (!rgb)
    return;
  // Set first, so an unknown image or a point outside reads as black. Stored bytes scale to 0..1:
  // 51 becomes 0.2.
  rgb[0] = rgb[1] = rgb[2] = 0.0f;
  const auto it = m_images.find(image);
  if (it == m_images.end() || !it->second->pixels.Inside(x, y))
    return;
  const uint8_t *p = it->second->pixels.At(x, y);
  for (int c = 0; c < 3; ++c)
    rgb[c] = p[c] / 255.0f;
}

void ImageServices::Clear(LWImageID image) {
  const auto it = m_images.find(image);
  if (it == m_images.end())
    return;
  // Logged before the erase, which destroys the name.
  m_log.Add("image clear " + EscapeText(it->second->name));
  m_images.erase(it);
}

LWPixmapID ImageServices::Adopt(RgbImage image) {
  auto pixmap = std::make_unique<RgbImage>(std::move(image));
  const LWPixmapID id = reinterpret_cast<LWPixmapID>(pixmap.get());
  m_pixmaps[id] = std::move(pixmap);
  return id;
}

// Id and image are remembered together, since the shortcuts trust the pair without a search. A
// failed search leaves the remembered pair as it was.
RgbImage *ImageServices::FindLive(LWPixmapID pixmap, const char *function) {
  const auto it = m_pixmaps.find(pixmap);
  if (it != m_pixmaps.end()) {
    m_lastPixmap = pixmap;
    return m_lastImage = it->second.get();
  }
  ++m_badPixmapCalls;
  m_log.Add(std::string("image-util ") + function + " on a bad pixmap");
  return nullptr;
}

LWPixmapID ImageServices::Create(int w, int h, int type) {
  if (w < 1 || h < 1 || type != LWPIXEL_RGB24 || m_failCreate)
    return nullptr;
  RgbImage image;
  image.width = w;
  image.height = h;
  // Takes over the spare buffer and leaves none behind; the assign below blackens whatever pixels
  // it held.
  image.rgb = std::move(m_spare);
  image.rgb.assign(size_t(w) * h * 3, 0);
  return Adopt(std::move(image));
}

void ImageServices::Destroy(LWPixmapID pixmap) {
  if (pixmap && Live(pixmap, "destroy")) {
    // The pair must be dropped before the erase, or a later call with this id would reach freed
    // memory through the shortcut.
    if (pixmap == m_lastPixmap) {
      m_lastPixmap = nullptr;
      m_lastImage = nullptr;
    }
    const auto it = m_pixmaps.find(pixmap);
    // Keeps the larger of the two buffers; the other is freed.
    if (it->second->rgb.capacity() > m_spare.capacity())
      m_spare = std::move(it->second->rgb);
    m_pixmaps.erase(it);
  }
}

LWPixmapID ImageServices::Resample(LWPixmapID source, int w, int h, int mode) {
  // The source is looked up before the sizes are checked, so a bad pixmap is counted even when the
  // size is wrong too. The source stays unchanged, and the result needs its own destroy.
  RgbImage *image = Live(source, "resample");
  if (!image || w < 1 || h < 1 || mode != LWRESAMPLE_BILINEAR)
    return nullptr;
  return Adopt(ResampleBilinear(*image, w, h, std::move(m_spare)));
}

} // namespace sim
