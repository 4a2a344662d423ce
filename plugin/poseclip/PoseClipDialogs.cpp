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

std::unique_ptr<lwpanel::CLWPanel> CreateDialogPanel(const char *title, int32_t width,
                                                     int32_t height, void *user,
                                                     uint32_t openFlags) {
  auto panel = std::make_unique<lwpanel::CLWPanel>();
  lwpanel::PanelDesc desc;
  desc.global = g_global;
  desc.title = title;
  desc.width = desc.minWidth = width;
  desc.height = desc.minHeight = height;
  desc.handler = OnDialogEvent;
  desc.user = user;
  desc.openFlags = openFlags;
  if (!panel->Create(desc))
    panel.reset();
  return panel;
}

void ScrollListTo(lwpanel::CMultiList &list, int32_t top) {
  const int32_t last = std::max(list.GetRowCount() - list.GetPageRows(), 0);
  list.SetTopRow(std::clamp(top, 0, last));
}

int32_t ScrollList(lwpanel::CMultiList &list, const lwpanel::ScrollBarEvent &event) {
  const int32_t top = list.GetTopRow();
  if (event.wheel)
    ScrollListTo(list, top + event.wheel);
  else
    ScrollListTo(list, event.absolute ? event.value : top + event.value);
  return 1;
}

} // namespace lwp::poseclip
