// Small picture files written for tests, in the formats the simulated image list reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kztest {

enum class PictureFormat { Png, Bmp, Tga, Jpeg };

// w x h pixels of colour (r, g, b) with pixel (x, y) = colour + (x, y, 0) when `gradient` is set.
std::vector<uint8_t> MakePixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool gradient);

// Writes the RGB pixels (w x h, three bytes each) to `path`; false when it cannot.
bool WritePicture(const std::string &path, PictureFormat format, int w, int h,
                  const std::vector<uint8_t> &rgb);

// A fresh folder for one test's files, with a trailing slash.
std::string TempFolder(const std::string &name);

} // namespace kztest
