/*
 * Reports the content of one open view to a caller that knows just its panel id. The view is
 * looked up among the live instances, then the sink's callbacks receive the character and tab
 * names with the button count, followed by one record per button. Either callback may be absent,
 * and a found view still gives 1.
 */
#include "ViewInfo.h"

#include "CharSelectInstance.h"

#include <vector>

namespace lwp::csp {

namespace {

CView *FindViewOfPanel(LWPanelID panel) {
  // A null id must match nothing, because a view without a panel also holds null.
  for (uint32_t i = 0; panel && i < g_charSelectInstances.GetCount(); ++i)
    for (CView &view : g_charSelectInstances.GetAt(i)->views)
      if (view.panel == panel)
        return &view;
  return nullptr;
}

void Copy(const CColor &from, unsigned char (&to)[3]) {
  to[0] = from.r;
  to[1] = from.g;
  to[2] = from.b;
}

} // namespace

int DescribeView(LWPanelID panel, const KZViewSink &sink) {
  CView *view = FindViewOfPanel(panel);
  if (!view)
    return 0;
  // Guards the use of currentCharacter as an index below; without a current tab both names go out
  // as "".
  const bool hasTab = view->HasCurrentTab();
  const CTab &tab = view->GetCurrentTab();
  const CPtrArray<CButton> &buttons = tab.buttons;
  if (sink.view)
    sink.view(sink.context,
              hasTab ? view->characters->GetAt(uint32_t(view->currentCharacter)).name.Text() : "",
              hasTab ? tab.name.Text() : "", int(buttons.GetCount()));
  for (uint32_t i = 0; sink.button && i < buttons.GetCount(); ++i) {
    const CButton &b = buttons.GetAt(i);
    std::vector<const char *> lines;
    for (uint32_t k = 0; k < b.commands.GetCount(); ++k)
      lines.push_back(b.commands.GetAt(k).Text());
    KZButtonInfo info{};
    info.label = b.text.Text();
    info.u = b.u;
    info.v = b.v;
    info.w = b.w;
    info.h = b.h;
    Copy(b.tcol, info.tcol);
    Copy(b.ncol, info.ncol);
    Copy(b.scol, info.scol);
    info.nalp = b.nalp;
    info.salp = b.salp;
    info.unsel = b.unsel;
    info.clone = b.clone;
    info.lineCount = int(lines.size());
    // Points into this iteration's vector, so the sink must copy lines it wants to keep after the
    // callback returns.
    info.lines = lines.data();
    sink.button(sink.context, int(i), &info);
  }
  return 1;
}

} // namespace lwp::csp
