/*
 * Computes all percent blends of two byte channels in a single pass, so drawing only has to index
 * the table.
 */
#include "AlphaBlend.h"

namespace lwp::csp {

uint8_t g_alphaBlendTable[kAlphaLevels][256][256];
bool g_alphaBlendTableBuilt = false;

void BuildAlphaBlendTable() {
  if (g_alphaBlendTableBuilt)
    return;
  g_alphaBlendTableBuilt = true;
  for (int a = 0; a < kAlphaLevels; ++a)
    for (int bg = 0; bg < 256; ++bg)
      for (int c = 0; c < 256; ++c) {
        // Half opacity of 255 over 0 gives 127.
        const int value = (c * a + bg * (100 - a)) / 100;
        g_alphaBlendTable[a][bg][c] = uint8_t(value > 255 ? 255 : value);
      }
}

} // namespace lwp::csp
