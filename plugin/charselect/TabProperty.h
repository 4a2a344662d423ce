// The "Tab property" dialog, the placement of a new button at a canvas point and the band
// selection test.
#pragma once

#include "CharSelectRecords.h"

#include "../common/CArray.h"
#include "../common/CPtrArray.h"

#include <cstdint>

namespace lwp::csp {

// Edits a tab's name and picture path in a modal dialog. Both 512-byte buffers are read as the
// current texts and, after OK, hold the edited ones (at most 511 bytes). 1 for OK; 0 for Cancel
// or when the host gives no panel, the buffers then unchanged.
int RunTabPropertyPanel(char (&name)[512], char (&image)[512]);

// Appends a 14 x 14 default button to tab t of character c whose lower right corner lies on the
// canvas point (x, y) of a W x H display, and returns it; null, adding nothing, for a character
// or tab index past the end or a display size below 1.
CButton *AddButtonAt(CharacterList &characters, uint32_t c, uint32_t t, uint32_t x, uint32_t y,
                     int32_t W, int32_t H);

// Appends to `selection`, in button order, every button index not yet in it whose box touches the
// rectangle (left <= right, top <= bottom; edges included) on a W x H display.
void SelectButtonsInRect(CArray<uint32_t> &selection, const CPtrArray<CButton> &buttons,
                         int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t W,
                         int32_t H);

} // namespace lwp::csp
