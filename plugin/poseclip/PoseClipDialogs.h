// What the pose clip dialogs built on the panel wrapper share.
#pragma once

#include "../common/CLWPanel.h"
#include "../common/RasterControls.h"

#include <cstdint>
#include <memory>

namespace lwp::poseclip {

// The wrapper's handler of the Morph Import, Clipset Control and Item Remap dialogs: a draw lets
// go of the mouse (no control stays captured, the press count starts again); a resize lays the
// controls out for the new size. 1, or 0 for a null wrapper.
int OnDialogEvent(lwpanel::CLWPanel *panel);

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
} // namespace lwp::poseclip
