/*
 * Reports the contents of a live view to callbacks supplied by the caller. Both entry points find
 * the view by its panel among the global instances and return 0 when no view has it. The data is
 * flattened into plain structs whose strings and arrays are borrowed from the view's records or
 * from local vectors, so a callback must copy whatever it wants to keep.
 */
#include "ViewInfo.h"

#include "CharSelectInstance.h"
#include "EditTools.h"

#include <iterator>
#include <vector>

namespace lwp::csp {

namespace {

// A null panel is refused before any comparison, because a view without a panel holds null too and
// would match.
CView *FindViewOfPanel(LWPanelID panel) {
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

const char *UndoKindName(UndoKind kind) {
  switch (kind) {
  case UndoKind::Modified:
    return "modified";
  case UndoKind::Added:
    return "added";
  case UndoKind::Deleted:
    return "deleted";
  default:
    return "none";
  }
}

// The concrete tool type is found by dynamic_cast. The box is given as left, top, right and bottom
// edges, so the mirror axis, kept as position and size, is converted: x 10 with w 4 gives a right
// edge of 14.
void DescribeTool(const ICSPToolBase &tool, const KZStateSink &sink) {
  const CToolWidget *widgets = nullptr;
  KZToolInfo info{};
  info.anchorX = tool.anchorX;
  info.anchorY = tool.anchorY;
  if (const auto *mirror = dynamic_cast<const CMirrorCopy *>(&tool)) {
    const CToolWidget &axis = mirror->widgets[CMirrorCopy::kAxis];
    info.name = "mirror";
    info.mode = int(mirror->mode);
    info.box[0] = axis.x;
    info.box[1] = axis.y;
    info.box[2] = axis.x + axis.w;
    info.box[3] = axis.y + axis.h;
    info.buttonCount = int(mirror->selected.size());
    info.widgetCount = int(std::size(mirror->widgets));
    widgets = mirror->widgets;
  } else if (const auto *scale = dynamic_cast<const CScaleTool *>(&tool)) {
    info.name = "scale";
    // This tool has no mode to report, so -1 stands in its place.
    info.mode = -1;
    info.box[0] = scale->left;
    info.box[1] = scale->top;
    info.box[2] = scale->right;
    info.box[3] = scale->bottom;
    info.buttonCount = int(scale->selected.size());
    info.widgetCount = int(std::size(scale->widgets));
    widgets = scale->widgets;
  } else {
    info.name = "unknown";
  }
  std::vector<KZToolWidgetInfo> described;
  // An unknown tool leaves widgetCount at 0, so the null widgets pointer is not read.
  for (int i = 0; i < info.widgetCount; ++i) {
    const CToolWidget &w = widgets[i];
    described.push_back({int(w.kind), w.relative, w.x, w.y, w.w, w.h, w.label.c_str(), w.value});
  }
  // Taken after the last push_back, since growth moves the block; the vector must outlive the
  // callback below.
  info.widgets = described.data();
  sink.tool(sink.context, &info);
}

} // namespace

int DescribeViewState(LWPanelID panel, const KZStateSink &sink) {
  const CView *view = FindViewOfPanel(panel);
  if (!view)
    return 0;
  if (sink.selection) {
    std::vector<int> indices;
    for (uint32_t i = 0; i < view->selection.GetCount(); ++i)
      indices.push_back(int(view->selection.GetAt(i)));
    sink.selection(sink.context, indices.data(), int(indices.size()));
  }
  if (sink.history) {
    std::vector<const char *> kinds;
    for (const CUndoRecord &record : view->undo.records)
      kinds.push_back(UndoKindName(record.kind));
    sink.history(sink.context, "undo", int(kinds.size()), kinds.data());
  }
  if (sink.tool) {
    // A view without a running tool is still reported, with a null info.
    if (view->tool)
      DescribeTool(*view->tool, sink);
    else
      sink.tool(sink.context, nullptr);
  }
  return 1;
}

int DescribeView(LWPanelID panel, const KZViewSink &sink) {
  CView *view = FindViewOfPanel(panel);
  if (!view)
    return 0;
  const bool hasTab = view->HasCurrentTab();
  // Fetched even without a current tab, so GetCurrentTab must return a usable reference then too;
  // the flag only replaces the names by empty text.
  const CTab &tab = view->GetCurrentTab();
  const CPtrArray<CButton> &buttons = tab.buttons;
  if (sink.view)
    sink.view(sink.context,
              hasTab ? view->characters->GetAt(uint32_t(view->currentCharacter)).name.Text() : "",
              hasTab ? tab.name.Text() : "", int(buttons.GetCount()));
  for (uint32_t i = 0; sink.button && i < buttons.GetCount(); ++i) {
    const CButton &b = buttons.GetAt(i);
    // Built anew for each button: info.lines points into this vector, which ends with the
    // iteration.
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
    info.lines = lines.data();
    sink.button(sink.context, int(i), &info);
  }
  return 1;
}

} // namespace lwp::csp
