/*
 * Builds the panel, list and scroll bar that the pose clip dialogs share, and routes their panel
 * events. A dialog first creates its panel, then adds the list, and the bar is attached to that
 * list. Scroll requests come back through the dialog's own callback, which can pass them to
 * ScrollList; there the new top row is held within the list's range.
 */
#include "PoseClipDialogs.h"

#include "../common/lwtool2.h"

#include <algorithm>

namespace lwp::poseclip {

int OnDialogEvent(lwpanel::CLWPanel *panel) {
  if (!panel)
    return 0;
  if (panel->GetEvent() == lwpanel::PanelEvent::Draw)
    panel->ReleaseMouse();
  else if (panel->GetEvent() == lwpanel::PanelEvent::Resize)
    panel->Relayout();
  return 1;
}

bool IsPanelRelease(const lwpanel::CLWPanel &panel) {
  return panel.GetEvent() == lwpanel::PanelEvent::Mouse && !(panel.GetQualifiers() & LWMQ_DOWN);
}

std::unique_ptr<lwpanel::CLWPanel> CreateDialogPanel(const char *title, int32_t width,
                                                     int32_t height, void *user, uint32_t openFlags,
                                                     lwpanel::PanelHandler handler) {
  auto panel = std::make_unique<lwpanel::CLWPanel>();
  lwpanel::PanelDesc desc;
  desc.global = g_global;
  desc.title = title;
  desc.width = desc.minWidth = width;
  desc.height = desc.minHeight = height;
  desc.handler = handler;
  desc.user = user;
  desc.openFlags = openFlags;
  // A failed creation drops the wrapper, so callers need to test only the pointer.
  if (!panel->Create(desc))
    panel.reset();
  return panel;
}

lwpanel::CMultiList *AddScrolledList(lwpanel::CLWPanel &panel,
                                     const lwpanel::MultiListCallbacks &callbacks,
                                     int32_t heightInset,
                                     int32_t (*scrollFn)(lwpanel::ScrollBarEvent *, void *)) {
  lwpanel::CMultiList *list = lwpanel::CMultiList::Add(panel, 370, 350, callbacks);
  list->SetPosModes(lwpanel::PosMode::Offset, lwpanel::PosMode::Offset);
  list->SetX(4);
  list->SetY(32);
  list->SetSizeModes(lwpanel::SizeMode::Anchor, lwpanel::SizeMode::Anchor);
  // The 28 covers the left offset of 4 and the room for the bar: in a panel 400 wide the list is
  // 372 wide and ends at x 376.
  list->SetSizeInsets(28, heightInset);
  AddListScrollBar(panel, *list, 350, scrollFn, callbacks.userData);
  return list;
}

void AddListScrollBar(lwpanel::CLWPanel &panel, lwpanel::CMultiList &list, int32_t height,
                      int32_t (*scrollFn)(lwpanel::ScrollBarEvent *, void *), void *scrollData) {
  lwpanel::CVScrollBar *bar = lwpanel::CVScrollBar::Add(panel, height, &list);
  bar->SetAnchor(&list);
  bar->SetMargins(0, 0, 2, 0);
  bar->SetPosModes(lwpanel::PosMode::Follow, lwpanel::PosMode::AlignNear);
  bar->SetSizeModes(lwpanel::SizeMode::Keep, lwpanel::SizeMode::Anchor);
  bar->SetScrollFn(scrollFn, scrollData);
}

void ScrollListTo(lwpanel::CMultiList &list, int32_t top) {
  // With 30 rows and 10 to a page the last top row is 20. With 5 rows the difference is -5 and
  // becomes 0, which also keeps the bounds of clamp in order.
  const int32_t last = std::max(list.GetRowCount() - list.GetPageRows(), 0);
  list.SetTopRow(std::clamp(top, 0, last));
}

int32_t ScrollList(lwpanel::CMultiList &list, const lwpanel::ScrollBarEvent &event) {
  const int32_t top = list.GetTopRow();
  // A wheel amount takes precedence over the bar's value. Neither is checked here, since
  // ScrollListTo holds the result: -1 from top row 0 stays at 0.
  if (event.wheel)
    ScrollListTo(list, top + event.wheel);
  else
    ScrollListTo(list, event.absolute ? event.value : top + event.value);
  return 1;
}

} // namespace lwp::poseclip
