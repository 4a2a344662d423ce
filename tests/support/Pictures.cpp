/*
 * Fills RGB buffers in memory, encodes them to disk through stb_image_write and hands out
 * temporary folders for the files. Pixels are packed three bytes each, row by row without padding,
 * and the writers rely on that layout. Folders are recorded as they are created and deleted
 * together when the program ends.
 */
#include "Pictures.h"

#include <simhost/ProcessId.h>

#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kztest {

std::vector<uint8_t> MakePixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool gradient) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = &rgb[(size_t(y) * w + x) * 3];
      // The sum wraps at 256: r = 250 at x = 10 stores 4.
      p[0] = uint8_t(r + (gradient ? x : 0));
      p[1] = uint8_t(g + (gradient ? y : 0));
      p[2] = b;
    }
  return rgb;
}

bool WritePicture(const std::string &path, PictureFormat format, int w, int h,
                  const std::vector<uint8_t> &rgb) {
  switch (format) {
  case PictureFormat::Png:
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
  case PictureFormat::Bmp:
    return stbi_write_bmp(path.c_str(), w, h, 3, rgb.data()) != 0;
  case PictureFormat::Tga:
    return stbi_write_tga(path.c_str(), w, h, 3, rgb.data()) != 0;
  case PictureFormat::Jpeg:
    // JPEG stays lossy even at quality 100, so pixels read back may differ slightly from `rgb`.
    return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 100) != 0;
  }
  return false;
}

namespace {

// The folders this test program made; removed when it ends.
struct TempFolders {
  std::vector<std::filesystem::path> made;
  ~TempFolders() {
    std::error_code error;
    // Steps out of the folders first, because Windows refuses to remove a current directory. The
    // error-code overloads keep the destructor from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
    for (const auto &folder : made)
      std::filesystem::remove_all(folder, error);
  }
};

} // namespace

std::string TempFolder(const std::string &name) {
  static TempFolders folders;
  // The process id keeps test programs of other checkouts, running at the same time, apart.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kz-" + name + "-" + std::to_string(sim::ProcessId()));
  // Clears leftovers of an earlier process with the same id. Asking for the same name twice in one
  // run also empties the first folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  folders.made.push_back(folder);
  return folder.generic_string() + "/";
}

} // namespace kztest
