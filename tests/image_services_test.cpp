// The simulated image list and pixmap services that the character select pictures go through.
#include "support/Pictures.h"

#include <simhost/Host.h>
#include <simhost/ImageServices.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using kztest::PictureFormat;

// Each format makes the same round trip: write a picture, load it through the list, compare size
// and one pixel, then clear it.
TEST(ImageListTest, LoadsEachFormatWithSizeAndPixels) {
  sim::Host host;
  LWImageList *list = host.Images().ImageList();
  const std::string folder = kztest::TempFolder("image-list");
  const struct {
    PictureFormat format;
    const char *file;
    // Counted in steps of the 0 to 255 scale: with 8, a red of 100 may come back as anything from
    // 92 to 108.
    int tolerance; // JPEG is lossy
  } cases[] = {{PictureFormat::Png, "a.png", 0},
               {PictureFormat::Bmp, "a.bmp", 0},
               {PictureFormat::Tga, "a.tga", 0},
               {PictureFormat::Jpeg, "a.jpg", 8}};
  for (const auto &c : cases) {
    const std::string path = folder + c.file;
    ASSERT_TRUE(kztest::WritePicture(path, c.format, 16, 8,
                                     kztest::MakePixels(16, 8, 100, 50, 200, false)));
    LWImageID image = list->load(path.c_str());
    ASSERT_NE(image, nullptr) << c.file;
    int w = 0, h = 0;
    list->size(image, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    float rgb[3];
    // The list returns channels as floats from 0 to 1, so they are scaled by 255 before
    // comparison. The extra 0.01 absorbs float rounding for the lossless formats.
    list->RGB(image, 3, 5, rgb);
    EXPECT_NEAR(rgb[0] * 255, 100, c.tolerance + 0.01) << c.file;
    EXPECT_NEAR(rgb[1] * 255, 50, c.tolerance + 0.01) << c.file;
    EXPECT_NEAR(rgb[2] * 255, 200, c.tolerance + 0.01) << c.file;
    list->clear(image);
    EXPECT_TRUE(host.Log().Contains(std::string("image load ") + c.file + " 16x8"));
    EXPECT_TRUE(host.Log().Contains(std::string("image clear ") + c.file));
  }
  // Every successful load in the loop was paired with a clear, so nothing may remain.
  EXPECT_EQ(host.Images().ImageCount(), 0u);
  EXPECT_EQ(list->load((folder + "missing.png").c_str()), nullptr);
  EXPECT_TRUE(host.Log().Contains("image load missing.png failed"));
}

TEST(ImageUtilTest, PixmapsSetGetResampleAndBadHandles) {
  sim::Host host;
  LWImageUtil *util = host.Images().ImageUtil();
  EXPECT_EQ(util->create(0, 5, LWPIXEL_RGB24), nullptr);
  LWPixmapID pixmap = util->create(2, 1, LWPIXEL_RGB24);
  ASSERT_NE(pixmap, nullptr);
  // The starting values of out differ from both black and white, so a read that wrote either
  // colour would show.
  uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, out[3] = {1, 2, 3};
  util->setPixel(pixmap, 0, 0, black);
  util->setPixel(pixmap, 1, 0, white);
  util->setPixel(pixmap, 5, 0, white); // outside: ignored
  util->getPixel(pixmap, 9, 9, out);
  EXPECT_EQ(out[0], 1) << "an outside read leaves the pixel unchanged";

  // Bilinear: 2 x 1 to 4 x 1 gives black, a quarter, three quarters, white.
  LWPixmapID wide = util->resample(pixmap, 4, 1, LWRESAMPLE_BILINEAR);
  ASSERT_NE(wide, nullptr);
  // Pixel centres are mapped back by (x + 0.5) * 2 / 4 - 0.5, giving -0.25, 0.25, 0.75 and 1.25.
  // The outer two clamp to the edge pixels; the inner two give 63.75 and 191.25, rounded to 64 and
  // 191.
  const int expected[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) {
    util->getPixel(wide, x, 0, out);
    EXPECT_EQ(out[0], expected[x]) << x;
  }
  // The source and the resampled copy are separate pixmaps, each needing its own destroy; the
  // refused 0 x 5 request left none behind.
  EXPECT_EQ(host.Images().PixmapCount(), 2u);
  util->destroy(wide);
  util->destroy(pixmap);
  util->destroy(nullptr);
  EXPECT_EQ(host.Images().BadPixmapCalls(), 0) << "destroying null is allowed";
  // This handle was destroyed above. Using it is counted as a bad call, and so is reading through
  // null, although destroying null is not.
  util->setPixel(pixmap, 0, 0, black);
  util->getPixel(nullptr, 0, 0, out);
  EXPECT_EQ(host.Images().BadPixmapCalls(), 2);
  EXPECT_TRUE(host.Log().Contains("image-util setPixel on a bad pixmap"));
}

// The re-sample, in exact integer weights, against the double-precision formula it reproduces:
// on pictures of small values, where results fall exactly on a half often, and of full-range
// noise, up and down in size.
TEST(ImageUtilTest, ResampleGivesTheDoublePrecisionResultsExactly) {
  const struct {
    int sw, sh, w, h;
  } sizes[] = {{2, 1, 4, 1},  {1, 1, 3, 2},       {3, 3, 7, 5},      {7, 5, 3, 3},
               {4, 4, 6, 10}, {10, 6, 4, 4},      {64, 48, 96, 72},  {97, 61, 40, 123},
               {5, 9, 1, 1},  {128, 96, 129, 97}, {1024, 8, 1448, 3}};
  // The fixed seed makes failures repeatable. One generator serves all cases in turn, so inserting
  // a size changes the pictures of those after it.
  std::mt19937 random(7);
  for (const auto &s : sizes)
    for (const int range : {4, 256}) {
      sim::RgbImage src;
      src.width = s.sw;
      src.height = s.sh;
      for (int i = 0; i < s.sw * s.sh * 3; ++i)
        src.rgb.push_back(uint8_t(random() % unsigned(range)));
      const sim::RgbImage out = sim::ResampleBilinear(src, s.w, s.h);
      // Mismatches are counted without any tolerance and reported once per picture, since a
      // message for each channel could run to thousands of lines.
      int wrong = 0;
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
          for (int c = 0; c < 3; ++c)
            wrong += out.At(x, y)[c] != sim::BilinearInDouble(src, s.w, s.h, x, y, c);
      EXPECT_EQ(wrong, 0) << s.sw << "x" << s.sh << " to " << s.w << "x" << s.h << ", values below "
                          << range;
    }
}

} // namespace
