// What the pose clip dialogs built on the panel wrapper share.
#pragma once

#include "../common/CLWPanel.h"
#include "../common/RasterControls.h"

#include <lwpanel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lwp::poseclip {

// The wrapper's handler of the Morph Import, Clipset Control and Item Remap dialogs: a draw lets
// go of the mouse (no control stays captured, the press count starts again); a resize lays the
// controls out for the new size. 1, or 0 for a null wrapper.
int OnDialogEvent(lwpanel::CLWPanel *panel);
// True for a mouse event of the panel without a held button: the press under way has ended,
// also when it was released outside a list, which then sees no release.
bool IsPanelRelease(const lwpanel::CLWPanel &panel);

// A new wrapper created for a dialog of that title whose size is also its minimum (no maximum),
// with OnDialogEvent (or the given handler); null when the host made no panel.
std::unique_ptr<lwpanel::CLWPanel> CreateDialogPanel(const char *title, int32_t width,
                                                     int32_t height, void *user, uint32_t openFlags,
                                                     lwpanel::PanelHandler handler = OnDialogEvent);
// Appends the list's scroll bar, as high as the list, 2 pixels to its right and as high as it
// whenever the layout runs; it reports to `scrollFn` with `scrollData`.
void AddListScrollBar(lwpanel::CLWPanel &panel, lwpanel::CMultiList &list, int32_t height,
                      int32_t (*scrollFn)(lwpanel::ScrollBarEvent *, void *), void *scrollData);

// Makes `top` the list's top row, held to 0 .. rows - page rows (0 when everything fits).
void ScrollListTo(lwpanel::CMultiList &list, int32_t top);
// A scroll bar's request on its list: a wheel amount is added to the top row; else an absolute
// value becomes the top row and a relative one is added to it; then held as above. 1.
int32_t ScrollList(lwpanel::CMultiList &list, const lwpanel::ScrollBarEvent &event);

// The dialogs' list: 370 x 350 at first, at (4, 32), as wide as the panel less 28 and as high as
// the panel less `heightInset`, with its scroll bar 2 pixels right of it reporting to `scrollFn`
// with the list's user data.
lwpanel::CMultiList *AddScrolledList(lwpanel::CLWPanel &panel,
                                     const lwpanel::MultiListCallbacks &callbacks,
                                     int32_t heightInset,
                                     int32_t (*scrollFn)(lwpanel::ScrollBarEvent *, void *));

// A left-button click on a row of a dialog list whose rows carry selection flags: with the
// control key the row's flag flips; with the shift key every row from the first selected one
// (the clicked one when none is) to the clicked one is selected; otherwise the clicked row
// alone. Other buttons change nothing.
template <class Flag>
void ClickFlaggedRow(std::vector<Flag> &flags, size_t row, uint32_t qualifiers) {
  if ((qualifiers & LWMQ_BUTTONS) != LWMQ_LEFT || row >= flags.size())
    return;
  if (qualifiers & LWMQ_CTRL) {
    flags[row] = !flags[row];
  } else if (qualifiers & LWMQ_SHIFT) {
    const auto first = std::find_if(flags.begin(), flags.end(), [](Flag f) { return f != 0; });
    const size_t from = first == flags.end() ? row : size_t(first - flags.begin());
    for (size_t k = std::min(from, row); k <= std::max(from, row); ++k)
      flags[k] = 1;
  } else {
    std::fill(flags.begin(), flags.end(), Flag{0});
    flags[row] = 1;
  }
}

} // namespace lwp::poseclip
