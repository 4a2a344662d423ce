// The process-wide blend table of the canvas renderer: translucent fills look their channels up
// here instead of computing them per pixel.
#pragma once

#include <cstdint>

namespace lwp::csp {

// Opacities the table covers: 0 .. kAlphaLevels - 1 percent (100 draws solid).
inline constexpr int kAlphaLevels = 100;

// [a][bg][c] = (c * a + bg * (100 - a)) / 100, truncated: channel c of a colour at opacity a
// over channel bg of the background.
extern uint8_t g_alphaBlendTable[kAlphaLevels][256][256];
// Set once the table is filled; nothing clears it.
extern bool g_alphaBlendTableBuilt;

// Fills the table the first time it is called; later calls do nothing.
void BuildAlphaBlendTable();

} // namespace lwp::csp
