// The simulated image list and pixmap services that the character select pictures go through.
#include "support/Pictures.h"

#include <simhost/Host.h>

#include <gtest/gtest.h>

namespace {

using kztest::PictureFormat;

TEST(ImageListTest, LoadsEachFormatWithSizeAndPixels) {
  sim::Host host;
  LWImageList *list = host.Images().ImageList();
  const std::string folder = kztest::TempFolder("image-list");
  const struct {
    PictureFormat format;
    const char *file;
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
    list->RGB(image, 3, 5, rgb);
    EXPECT_NEAR(rgb[0] * 255, 100, c.tolerance + 0.01) << c.file;
    EXPECT_NEAR(rgb[1] * 255, 50, c.tolerance + 0.01) << c.file;
    EXPECT_NEAR(rgb[2] * 255, 200, c.tolerance + 0.01) << c.file;
    list->clear(image);
    EXPECT_TRUE(host.Log().Contains(std::string("image load ") + c.file + " 16x8"));
    EXPECT_TRUE(host.Log().Contains(std::string("image clear ") + c.file));
  }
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
  uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, out[3] = {1, 2, 3};
  util->setPixel(pixmap, 0, 0, black);
  util->setPixel(pixmap, 1, 0, white);
  util->setPixel(pixmap, 5, 0, white); // outside: ignored
  util->getPixel(pixmap, 9, 9, out);
  EXPECT_EQ(out[0], 1) << "an outside read leaves the pixel unchanged";

  // Bilinear: 2 x 1 to 4 x 1 gives black, a quarter, three quarters, white.
  LWPixmapID wide = util->resample(pixmap, 4, 1, LWRESAMPLE_BILINEAR);
  ASSERT_NE(wide, nullptr);
  const int expected[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) {
    util->getPixel(wide, x, 0, out);
    EXPECT_EQ(out[0], expected[x]) << x;
  }
  EXPECT_EQ(host.Images().PixmapCount(), 2u);
  util->destroy(wide);
  util->destroy(pixmap);
  util->destroy(nullptr);
  EXPECT_EQ(host.Images().BadPixmapCalls(), 0) << "destroying null is allowed";
  util->setPixel(pixmap, 0, 0, black);
  util->getPixel(nullptr, 0, 0, out);
  EXPECT_EQ(host.Images().BadPixmapCalls(), 2);
  EXPECT_TRUE(host.Log().Contains("image-util setPixel on a bad pixmap"));
}

} // namespace
