// make-pictures: draws the example picker's tab pictures (a figure seen from the front, and a
// hand) and writes them as PNG files into the folder given on the command line.
#include "support/Pictures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A canvas that starts black, its pixels packed as WritePicture expects them. Shapes overwrite
// what lies beneath, so drawing order decides what stays visible.
struct Picture {
  int w, h;
  std::vector<uint8_t> rgb;
  Picture(int w, int h) : w(w), h(h), rgb(size_t(w) * h * 3) {}
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    // Pixels outside the canvas are dropped, so shapes may overhang its edges.
    if (x < 0 || y < 0 || x >= w || y >= h)
      return;
    uint8_t *p = &rgb[(size_t(y) * w + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
  // A vertical gradient from top to bottom colour.
  void Gradient(const uint8_t top[3], const uint8_t bottom[3]) {
    for (int y = 0; y < h; ++y) {
      // Runs from 0 in the top row to 1 in the bottom row, which needs a height of at least 2.
      const double t = double(y) / (h - 1);
      for (int x = 0; x < w; ++x)
        Set(x, y, uint8_t(top[0] + (bottom[0] - top[0]) * t),
            uint8_t(top[1] + (bottom[1] - top[1]) * t), uint8_t(top[2] + (bottom[2] - top[2]) * t));
    }
  }
  void Ellipse(int cx, int cy, int rx, int ry, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = cy - ry; y <= cy + ry; ++y)
      for (int x = cx - rx; x <= cx + rx; ++x) {
        // Offsets are scaled by the radii, so the outline lies at distance 1 and both radii must
        // be above zero. The outline counts as inside: rx = 26 spans 53 pixels across the centre
        // row.
        const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
        if (dx * dx + dy * dy <= 1.0)
          Set(x, y, r, g, b);
      }
  }
  // A thick segment from (x1, y1) to (x2, y2).
  void Limb(int x1, int y1, int x2, int y2, int radius, uint8_t r, uint8_t g, uint8_t b) {
    // Discs are stamped along the segment less than a pixel apart before rounding, which leaves no
    // gaps. The added 1 also avoids a division by zero when both ends coincide. The torso is 106
    // long, giving 107 steps and 108 discs.
    const int steps = int(std::hypot(x2 - x1, y2 - y1)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      Ellipse(int(x1 + (x2 - x1) * t), int(y1 + (y2 - y1) * t), radius, radius, r, g, b);
    }
  }
  bool Save(const std::string &path) const {
    return kztest::WritePicture(path, kztest::PictureFormat::Png, w, h, rgb);
  }
};

Picture Figure() {
  Picture p(256, 360);
  const uint8_t top[3] = {36, 44, 68}, bottom[3] = {92, 104, 132};
  p.Gradient(top, bottom);
  const uint8_t skin[3] = {214, 180, 150}, suit[3] = {60, 90, 150};
  p.Ellipse(128, 52, 26, 30, skin[0], skin[1], skin[2]);     // head
  p.Limb(128, 84, 128, 190, 30, suit[0], suit[1], suit[2]);  // torso
  p.Limb(98, 100, 58, 190, 10, suit[0], suit[1], suit[2]);   // right arm
  p.Limb(158, 100, 198, 190, 10, suit[0], suit[1], suit[2]); // left arm
  // Drawn after the arms to cover their rounded ends.
  p.Ellipse(56, 198, 11, 11, skin[0], skin[1], skin[2]);     // hands
  p.Ellipse(200, 198, 11, 11, skin[0], skin[1], skin[2]);
  // The legs start at y = 210, inside the torso, whose lower cap reaches 190 + 30 = 220, so the
  // two join.
  p.Limb(112, 210, 100, 320, 13, 40, 50, 80); // legs
  p.Limb(144, 210, 156, 320, 13, 40, 50, 80);
  p.Ellipse(98, 330, 18, 9, 30, 30, 30); // feet
  p.Ellipse(158, 330, 18, 9, 30, 30, 30);
  return p;
}

Picture Hand() {
  Picture p(256, 360);
  const uint8_t top[3] = {60, 40, 48}, bottom[3] = {120, 96, 104};
  p.Gradient(top, bottom);
  const uint8_t skin[3] = {214, 180, 150};
  p.Ellipse(128, 250, 60, 70, skin[0], skin[1], skin[2]); // palm
  const int tips[5][2] = {{40, 190}, {82, 80}, {124, 60}, {166, 76}, {204, 110}};
  // Paired with `tips` by index. Each base lies inside the palm ellipse, so the fingers grow out
  // of it without a gap.
  const int bases[5][2] = {{78, 250}, {96, 200}, {124, 190}, {152, 198}, {176, 212}};
  for (int i = 0; i < 5; ++i)
    p.Limb(bases[i][0], bases[i][1], tips[i][0], tips[i][1], 12, skin[0], skin[1], skin[2]);
  return p;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The folder must already exist, as nothing here creates it. When the first picture fails, the
  // second is not attempted.
  const bool ok = Figure().Save(folder + "/figure.png") && Hand().Save(folder + "/hand.png");
  if (!ok)
    std::fprintf(stderr, "make-pictures: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
