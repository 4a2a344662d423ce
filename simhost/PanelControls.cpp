// Native controls of the simulated panels: geometry by type, values, tags, drawing and the
// user's actions on them.
#include "Host.h"
#include "PanelHost.h"
#include "ParseInt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// Which of a control's value fields counts: intValue, floatValue or strValue. It decides how the
// value is written as text and how text from the user is read.
enum class Kind { Int, Float, String };

struct TypeInfo {
  const char *name;
  Kind kind;
  bool labelInside; // the label is drawn on the control, not beside it
};

// The type names AddControl accepts. Each control takes its type from this table, which is why
// later code uses the result of FindType(c.type) without a null test. Buttons, borders, texts,
// areas and canvases are listed as Int but show no value; ControlValueText leaves them out by
// name.
const TypeInfo kTypes[] = {
    {"AreaControl", Kind::Int, false},         {"BoolButtonControl", Kind::Int, true},
    {"BoolControl", Kind::Int, false},         {"BorderControl", Kind::Int, true},
    {"ButtonControl", Kind::Int, true},        {"CanvasControl", Kind::Int, false},
    {"ChoiceControl", Kind::Int, false},       {"CustomPopupControl", Kind::Int, false},
    {"EditControl", Kind::String, false},      {"FloatControl", Kind::Float, false},
    {"HSlideControl", Kind::Int, false},       {"InfoControl", Kind::String, false},
    {"ListBoxControl", Kind::Int, false},      {"LoadControl", Kind::String, false},
    {"MiniFloatControl", Kind::Float, false},  {"MiniSliderControl", Kind::Int, false},
    {"MultiListBoxControl", Kind::Int, false}, {"NumControl", Kind::Int, false},
    {"PopupControl", Kind::Int, false},        {"TextControl", Kind::Int, false},
    {"VSlideControl", Kind::Int, false},
};

// The match is exact, upper and lower case included; null for a name that is not in the table.
const TypeInfo *FindType(const std::string &name) {
  for (const auto &t : kTypes)
    if (name == t.name)
      return &t;
  return nullptr;
}

bool Is(const SimControl &c, const char *type) {
  return c.type == type;
}
bool IsList(const SimControl &c) {
  return Is(c, "ListBoxControl") || Is(c, "MultiListBoxControl");
}
bool IsChoice(const SimControl &c) {
  return Is(c, "PopupControl") || Is(c, "ChoiceControl") || Is(c, "CustomPopupControl");
}
bool IsSlider(const SimControl &c) {
  return Is(c, "MiniSliderControl") || Is(c, "HSlideControl") || Is(c, "VSlideControl");
}

// Row text is drawn 2 pixels below the row's top, so the 4 extra pixels are shared out evenly
// above and below it.
constexpr int kRowHeight = kTextHeight + 4;
constexpr int kControlHeight = 20;

// Descriptors and module callbacks may hand over null, from which a std::string must not be built.
const char *Safe(const char *text) {
  return text ? text : "";
}

// Copies the strings of an array that ends with a null pointer, so the control does not depend on
// the caller's array afterwards. A null array gives an empty list.
std::vector<std::string> CopyList(const char **list) {
  std::vector<std::string> out;
  for (const char **p = list; p && *p; ++p)
    out.emplace_back(*p);
  return out;
}

int WidestItem(const std::vector<std::string> &items) {
  int w = 0;
  for (const auto &i : items)
    w = std::max(w, TextWidth(i.c_str()));
  return w;
}

// Active-area size of a new control from its descriptor.
void SizeControl(SimControl &c) {
  // Needs the control's type, label and descriptor to be set already. The hot size is the active
  // area alone, without a label beside it.
  const LWPanControlDesc &d = c.desc;
  const int width = d.generic.width;
  c.hotH = kControlHeight;
  if (Is(c, "ButtonControl") || Is(c, "BoolButtonControl")) {
    // A button without a width is made to fit its label with 8 pixels to spare on either side, as
    // the label is drawn centred.
    c.hotW = width > 0 ? width : TextWidth(c.label.c_str()) + 16;
    if (Is(c, "ButtonControl") && d.area.height > 0)
      c.hotH = d.area.height;
  } else if (Is(c, "BorderControl") || Is(c, "AreaControl") || Is(c, "CanvasControl")) {
    c.hotW = width;
    c.hotH = d.area.height > 0 ? d.area.height : (Is(c, "BorderControl") ? 4 : kControlHeight);
  } else if (Is(c, "TextControl")) {
    c.items = CopyList(d.text.text);
    c.hotW = WidestItem(c.items);
    // A text without lines still takes up the height of one.
    c.hotH = std::max<int>(1, static_cast<int>(c.items.size())) * kTextHeight;
  } else if (Is(c, "EditControl") || Is(c, "InfoControl") || Is(c, "LoadControl")) {
    // For these types the descriptor's width counts characters, not pixels. The 8 extra pixels
    // leave room for the 4 by which the text is indented.
    c.hotW = std::max(width, 1) * kCharWidth + 8;
  } else if (Is(c, "PopupControl") || Is(c, "ChoiceControl")) {
    c.items = CopyList(d.choice.items);
    if (Is(c, "PopupControl")) {
      c.hotW = width > 0 ? width : WidestItem(c.items) + 24;
    } else if (d.choice.vertical) {
      // One cell per item, each 20 pixels high: three items make the control 60 high, and no items
      // leave it at 20.
      c.hotW = WidestItem(c.items) + 16;
      c.hotH = kControlHeight * std::max<int>(1, static_cast<int>(c.items.size()));
    } else {
      c.hotW = 0;
      // The sum of the cells that DrawChoices lays side by side; the 16 pixels of padding must be
      // the same in both places or the cells will not fill the control.
      for (const auto &i : c.items)
        c.hotW += TextWidth(i.c_str()) + 16;
    }
  } else if (Is(c, "CustomPopupControl")) {
    c.hotW = width;
  } else if (Is(c, "ListBoxControl")) {
    c.hotW = width;
    // Rows start 2 pixels below the top, so 4 extra pixels leave the same margin at the bottom.
    c.hotH = d.listbox.visItems * kRowHeight + 4;
  } else if (Is(c, "MultiListBoxControl")) {
    c.hotW = width;
    // One row more than the visible items, for the column titles.
    c.hotH = (d.multiList.visItems + 1) * kRowHeight + 4;
  } else if (IsSlider(c)) {
    c.rangeMin = d.range.min;
    c.rangeMax = d.range.max;
    c.hotW = width > 0 ? width : 100;
    // For an upright slider the descriptor's width is its length, so the two sizes change places:
    // without a width it becomes 16 wide and 100 high.
    if (Is(c, "VSlideControl")) {
      c.hotH = c.hotW;
      c.hotW = 16;
    }
  } else if (Is(c, "BoolControl")) {
    c.hotW = kControlHeight;
  } else { // NumControl, FloatControl, MiniFloatControl
    c.hotW = width > 0 ? width : 64;
  }
  // No row is selected at first; 0 would show the first row lit.
  if (Is(c, "ListBoxControl") || Is(c, "MultiListBoxControl"))
    c.intValue = -1;
}

// Lists and custom popups ask the module on each call, so the count can differ from one call to
// the next. The other types use the items copied when the control was made. A missing callback
// counts as no items.
int ItemCount(SimControl &c) {
  if (Is(c, "CustomPopupControl"))
    return c.desc.customPopup.countFn ? c.desc.customPopup.countFn(c.userData) : 0;
  if (Is(c, "ListBoxControl"))
    return c.desc.listbox.countFn ? c.desc.listbox.countFn(c.userData) : 0;
  if (Is(c, "MultiListBoxControl"))
    return c.desc.multiList.countFn ? c.desc.multiList.countFn(c.userData) : 0;
  return static_cast<int>(c.items.size());
}

// Row -1 of a multi-column list stands for its titles and is passed on to the callback; for other
// types a negative index, such as a list's "nothing selected", gives an empty name.
std::string ItemName(SimControl &c, int index, int column = 0) {
  if (index < 0 && !Is(c, "MultiListBoxControl"))
    return "";
  if (Is(c, "CustomPopupControl"))
    return c.desc.customPopup.nameFn ? Safe(c.desc.customPopup.nameFn(c.userData, index)) : "";
  if (Is(c, "ListBoxControl"))
    return c.desc.listbox.nameFn ? Safe(c.desc.listbox.nameFn(c.userData, index)) : "";
  if (Is(c, "MultiListBoxControl"))
    return c.desc.multiList.nameFn ? Safe(c.desc.multiList.nameFn(c.userData, index, column)) : "";
  // Callbacks get the index as it is, but the copied items are guarded here: a module can set a
  // popup to a value beyond its last item.
  return index < static_cast<int>(c.items.size()) ? c.items[index] : "";
}

// The widths of a multi-column list's columns as its callback answers them, in order up to the
// first 0 (a -1 takes the rest and ends them); {0} for any other control, or without widths.
std::vector<int> ColumnWidths(SimControl &c) {
  std::vector<int> widths;
  // At most 16 columns are asked for, so a callback that keeps answering a positive width cannot
  // hold the loop. Answers of 60, 40, -1 give {60, 40, -1}; answers of 60, 0 give {60}.
  if (Is(c, "MultiListBoxControl") && c.desc.multiList.colWidth)
    for (int col = 0; col < 16; ++col) {
      const int width = c.desc.multiList.colWidth(c.userData, col);
      if (width == 0)
        break;
      widths.push_back(width);
      if (width < 0)
        break;
    }
  // Callers can rely on at least one entry, so a plain list is handled as a list with one column.
  if (widths.empty())
    widths.push_back(0);
  return widths;
}

// The longest start of the text that is at most `width` pixels wide.
std::string FittingText(std::string text, int width) {
  // Shortens from the end one byte at a time. If nothing fits, as with a negative width, the text
  // ends up empty.
  while (!text.empty() && TextWidth(text.c_str()) > width)
    text.pop_back();
  return text;
}

// The visible rows of a list box (and the titles of a multi-column one), the selected row lit.
void DrawListRows(SimControl &c, Rgb ink) {
  Surface &s = c.panel->surface;
  const bool multi = Is(c, "MultiListBoxControl");
  const int top = multi ? c.desc.multiList.top : c.desc.listbox.top;
  const int rows = multi ? c.desc.multiList.visItems : c.desc.listbox.visItems;
  const int count = ItemCount(c);
  // Where each column starts.
  std::vector<int> columns;
  // Widths of 60, 40 and -1 give starts of 0, 60 and 100. The -1 changes `x` only after the last
  // start is stored, so it shifts no column.
  int x = 0;
  for (const int width : ColumnWidths(c)) {
    columns.push_back(x);
    x += width;
  }
  // A cell's text is cut where its column ends, as the host clips it.
  auto drawRow = [&](int row, int ry) {
    for (size_t col = 0; col < columns.size(); ++col) {
      // A column ends where the next one starts, and the last at the control's edge. In a control
      // 200 wide, a last column starting at 100 has 200 - 100 - 4 = 96 pixels for its text.
      const int end = col + 1 < columns.size() ? columns[col + 1] : c.hotW;
      const std::string text = FittingText(ItemName(c, row, int(col)), end - columns[col] - 4);
      s.Text(c.HotX() + 4 + columns[col], ry, text.c_str(), ink);
    }
  };
  if (multi)
    drawRow(-1, c.y + 2);
  // Stops at the last item, so a list shorter than its window leaves the remaining rows blank.
  for (int k = 0; k < rows && top + k < count; ++k) {
    // `multi` counts as 1 here and moves the rows below the titles.
    const int ry = c.y + 2 + (k + multi) * kRowHeight;
    // The light goes down before the row's text, which would otherwise be painted over.
    if (top + k == c.intValue)
      s.Box(c.HotX() + 1, ry, c.hotW - 2, kRowHeight, Rgb{220, 210, 150});
    drawRow(top + k, ry + 2);
  }
}

// The knob of a slider at its value within the range (an empty range puts it at the start).
void DrawSliderKnob(SimControl &c, Rgb ink) {
  Surface &s = c.panel->surface;
  // At least 1, since it is a divisor below and a range may have equal ends.
  const int span = std::max(c.rangeMax - c.rangeMin, 1);
  const int along = Is(c, "VSlideControl") ? c.hotH : c.hotW;
  // std::clamp requires that its lower bound is not above the upper one; the inner max keeps that
  // true for a reversed range, which then yields rangeMin.
  const int value = std::clamp(c.intValue, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
  // The knob is 6 pixels long, so it travels along the length less 6. With a range of 0 to 10 and
  // a length of 100, value 5 gives 5 * 94 / 10 = 47, and value 10 gives 94, where the knob ends
  // flush with the control.
  const int pos = (value - c.rangeMin) * (along - 6) / span;
  if (Is(c, "VSlideControl"))
    s.Box(c.HotX() + 2, c.y + pos, c.hotW - 4, 6, ink);
  else
    s.Box(c.HotX() + pos, c.y + 2, 6, c.hotH - 4, ink);
}

// The items of a choice control in their own cells, side by side or one a row, the chosen one
// lit.
void DrawChoices(SimControl &c, Rgb ink) {
  Surface &s = c.panel->surface;
  int x = c.HotX(), y = c.y;
  for (size_t i = 0; i < c.items.size(); ++i) {
    // Must give the same cell widths as SizeControl, which added them up for the control's size.
    const int w = c.desc.choice.vertical ? c.hotW : TextWidth(c.items[i].c_str()) + 16;
    if (static_cast<int>(i) == c.intValue)
      s.Box(x + 1, y + 1, w - 2, kControlHeight - 2, Rgb{220, 210, 150});
    // A dark line at the right edge of the cell sets it apart from its neighbour.
    s.Line(x + w - 1, y, x + w - 1, y + kControlHeight - 1, Rgb{60, 60, 60});
    s.Text(x + 8, y + (kControlHeight - kTextHeight) / 2, c.items[i].c_str(), ink);
    if (c.desc.choice.vertical)
      y += kControlHeight;
    else
      x += w;
  }
}

// --- C entry points of a control ----------------------------------------------------------------

// The live control behind the record; null (with a stale-handle line) for a control whose panel
// is gone.
SimControl *Owner(LWControl *record, const char *what) {
  // The C entry points receive nothing but a record, so the host is reached through its current
  // instance. Without a host or a record the call is dropped silently.
  PanelHost *host = PanelHost::Current();
  if (!host || !record)
    return nullptr;
  // The record is looked up by address and not read, so a handle to a control that is gone can be
  // passed in and is reported.
  SimControl *control = host->Control(record);
  if (!control)
    host->RecordStale(std::string("control ") + what);
  return control;
}

extern "C" void SimCtlDraw(LWControl *record, DrMode mode) {
  if (SimControl *c = Owner(record, "draw"))
    PanelHost::Current()->DrawControl(*c, mode);
}
extern "C" void SimCtlGet(LWControl *record, int tag, LWValue *value) {
  // Owner runs first, so a stale handle is reported even when the value is null.
  if (SimControl *c = Owner(record, "get"); c && value)
    PanelHost::Current()->GetControlTag(*c, tag, value);
}
extern "C" void SimCtlSet(LWControl *record, int tag, LWValue *value) {
  if (SimControl *c = Owner(record, "set"); c && value)
    PanelHost::Current()->SetControlTag(*c, tag, value);
}

} // namespace

// Compares addresses over the controls of all panels, without following the pointer it was given.
// The panel keeps ownership of the control returned.
SimControl *PanelHost::Control(LWControl *record) {
  for (auto &panel : m_panels)
    for (auto &c : panel->controls)
      if (&c->record == record)
        return c.get();
  return nullptr;
}

// --- Making controls -----------------------------------------------------------------------------

namespace {

// LWPanels rich text: byte 3 followed by a "(code)" sets a colour, a gap, an alignment or an
// image for what follows. The codes this host draws are taken out of the label: the highlight
// colour and the down arrow are remembered for drawing, gaps ("g:") and alignments ("a:") are
// dropped. Any other code stays in the label as it was given.
void SetRichLabel(SimControl &c, const std::string &label) {
  c.label.clear();
  for (size_t i = 0; i < label.size(); ++i) {
    // Byte 3 without a bracket right after it is ordinary text, and so is a code whose closing
    // bracket is missing.
    if (label[i] == '\x03' && i + 1 < label.size() && label[i + 1] == '(') {
      const size_t end = label.find(')', i);
      if (end != std::string::npos) {
        // For byte 3 followed by "(c:Nc_HILIGHT)Go", `end` is 14 and the code is the 12 characters
        // from index 2 on. The label becomes "Go" and the highlight is set.
        const std::string code = label.substr(i + 2, end - i - 2);
        const bool highlight = code == "c:Nc_HILIGHT", downArrow = code == "i:MIMG_DOWNARROW";
        if (highlight || downArrow || code.starts_with("g:") || code.starts_with("a:")) {
          // Once set, a mark stays set for later codes in the same label, and it applies to the
          // whole label when drawn.
          c.highlight = c.highlight || highlight;
          c.downArrow = c.downArrow || downArrow;
          // Stops on the closing bracket; the loop's own increment then steps past it.
          i = end;
          continue;
        }
      }
    }
    c.label += label[i];
  }
}

} // namespace

// Refuses an unknown type with null. Otherwise the returned record lies inside a control that the
// panel owns by pointer, so its address stays the same when more controls are added.
LWControl *PanelHost::AddControl(SimPanel &panel, const char *type, LWPanControlDesc *desc,
                                 const char *label) {
  const TypeInfo *info = FindType(Safe(type));
  if (!info) {
    Log("unknown control type " + QuoteText(Safe(type)) + " refused");
    return nullptr;
  }
  auto c = std::make_unique<SimControl>();
  c->panel = &panel;
  c->type = info->name;
  SetRichLabel(*c, Safe(label));
  if (desc)
    c->desc = *desc;
  // The module works with the control through these three functions, which find it again by the
  // address of this record.
  c->record = {SimCtlDraw, SimCtlGet, SimCtlSet, c.get(), &panel};
  // 0 when the label is drawn on the control or there is none; otherwise its text width and a gap
  // of 8 pixels. The drawing code uses 0 as the sign that no label goes beside the control.
  c->labelWidth = info->labelInside || c->label.empty() ? 0 : TextWidth(c->label.c_str()) + 8;
  // Comes after type, label and descriptor, which it reads, and before the control is used for
  // placing the next one.
  SizeControl(*c);
  if (!panel.controls.empty()) {
    const SimControl &last = *panel.controls.back();
    // New controls are stacked: after one at y 10 with height 20, the next starts at 10 + 20 + 4 =
    // 34. The module may move them afterwards with tags.
    c->y = last.y + last.Height() + 4;
  }
  panel.controls.push_back(std::move(c));
  return &panel.controls.back()->record;
}

// --- Control tags --------------------------------------------------------------------------------

void PanelHost::SetControlTag(SimControl &c, int tag, LWValue *value) {
  // A value of another type counts as 0 for the tags that take a number.
  const int number = value->type == LWT_INTEGER ? value->intv.value : 0;
  std::string call = "set " + std::to_string(tag);
  switch (tag) {
  case CTL_X:
    c.x = number;
    break;
  case CTL_Y:
  case CTL_HOTY:
    c.y = number;
    break;
  case CTL_W:
    // This tag gives the whole width, so the label's share is taken off: 150 with a label width of
    // 50 leaves an active area of 100. A width smaller than the label leaves 0, not a negative
    // size.
    c.hotW = std::max(number - c.labelWidth, 0);
    break;
  case CTL_H:
  case CTL_HOTH:
    c.hotH = number;
    break;
  case CTL_HOTW:
    c.hotW = number;
    break;
  case CTL_USERDATA:
    c.userData = value->intv.ptr;
    break;
  case CTL_USEREVENT:
    c.event = reinterpret_cast<LWCtlEventFunc *>(value->intv.ptr);
    break;
  case CTL_USERDRAW:
    c.drawFn = reinterpret_cast<LWCtlDrawFunc *>(value->intv.ptr);
    break;
  case CTL_RANGEMIN:
    c.rangeMin = number;
    break;
  case CTL_RANGEMAX:
    c.rangeMax = number;
    break;
  case CTL_LABEL:
    if (value->type == LWT_STRING)
      c.label = Safe(value->str.buf);
    break;
  case CTL_VALUE:
    // A value given in one form also sets the others that can be derived from it, so a later get
    // may ask for another type. The text "12abc" gives the numbers 12, and text without a leading
    // number gives 0.
    if (value->type == LWT_STRING) {
      c.strValue = Safe(value->str.buf);
      c.intValue = std::atoi(c.strValue.c_str());
      c.floatValue = std::atof(c.strValue.c_str());
      call += " \"" + c.strValue + "\"";
    } else if (value->type == LWT_FLOAT) {
      c.floatValue = value->flt.value;
      // The conversion cuts towards zero: 2.9 becomes 2.
      c.intValue = static_cast<int>(value->flt.value);
      call += " " + std::to_string(value->flt.value);
    } else {
      c.intValue = number;
      c.floatValue = number;
      call += " " + std::to_string(number);
    }
    break;
  default:
    break;
  }
  // Position, size and range tags add their number to the recorded call; the value tag has added
  // its own text above.
  if (tag <= CTL_H || tag == CTL_HOTY || tag == CTL_HOTW || tag == CTL_HOTH ||
      tag == CTL_RANGEMIN || tag == CTL_RANGEMAX)
    call += " " + std::to_string(number);
  // Recorded for tags without a case as well, so the list shows each set call as the module made
  // it.
  c.tagCalls.push_back(call);
}

void PanelHost::GetControlTag(SimControl &c, int tag, LWValue *value) {
  c.tagCalls.push_back("get " + std::to_string(tag));
  // Stays 0 for a tag without a case, which an integer request then receives.
  int number = 0;
  switch (tag) {
  case CTL_X:
    number = c.x;
    break;
  case CTL_Y:
  case CTL_HOTY:
    number = c.y;
    break;
  case CTL_W:
    number = c.Width();
    break;
  case CTL_H:
  case CTL_HOTH:
    number = c.hotH;
    break;
  case CTL_HOTX:
    number = c.HotX();
    break;
  case CTL_HOTW:
    number = c.hotW;
    break;
  case CTL_LABELWIDTH:
    number = c.labelWidth;
    break;
  case CTL_MOUSEX:
    number = c.mouseX;
    break;
  case CTL_MOUSEY:
    number = c.mouseY;
    break;
  case CTL_RANGEMIN:
    number = c.rangeMin;
    break;
  case CTL_RANGEMAX:
    number = c.rangeMax;
    break;
  case CTL_USERDATA:
    if (value->type == LWT_INTEGER)
      value->intv.ptr = c.userData;
    return;
  case CTL_VALUE:
    if (value->type == LWT_STRING) {
      if (value->str.buf && value->str.bufLen > 0) {
        const std::string text = ControlValueText(c);
        // The buffer length includes the terminator: with a length of 4, "12345" is handed back as
        // "123". A null or zero-length buffer is left alone.
        const size_t n = std::min(text.size(), static_cast<size_t>(value->str.bufLen - 1));
        std::memcpy(value->str.buf, text.data(), n);
        value->str.buf[n] = 0;
      }
      return;
    }
    if (value->type == LWT_FLOAT) {
      // The stored type comes from kTypes, so the look-up cannot give null. Controls that are not
      // of the Float kind answer their integer, converted.
      value->flt.value = FindType(c.type)->kind == Kind::Float ? c.floatValue : c.intValue;
      return;
    }
    number = c.intValue;
    break;
  default:
    break;
  }
  // A number is written to an integer value alone; for another type the caller's value stays as it
  // was.
  if (value->type == LWT_INTEGER)
    value->intv.value = number;
}

std::string PanelHost::ControlValueText(SimControl &c) {
  switch (FindType(c.type)->kind) {
  case Kind::String:
    return c.strValue;
  case Kind::Float: {
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 0.50 reads "0.5" and 1234567 reads
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", c.floatValue);
    return text;
  }
  case Kind::Int:
    break;
  }
  // These types hold nothing the user could change, so their text is empty and not a meaningless
  // "0".
  if (Is(c, "ButtonControl") || Is(c, "BorderControl") || Is(c, "TextControl") ||
      Is(c, "AreaControl") || Is(c, "CanvasControl"))
    return "";
  return std::to_string(c.intValue);
}

std::vector<std::vector<std::string>> PanelHost::ControlItems(SimControl &c) {
  // At least 1 for any control, so a plain list or popup gives rows of one cell.
  const size_t columns = ColumnWidths(c).size();
  std::vector<std::vector<std::string>> rows;
  for (int i = 0, n = ItemCount(c); i < n; ++i) {
    std::vector<std::string> &row = rows.emplace_back();
    for (size_t col = 0; col < columns; ++col)
      row.push_back(ItemName(c, i, int(col)));
  }
  return rows;
}

std::vector<std::pair<std::string, int>> PanelHost::ControlColumns(SimControl &c) {
  std::vector<std::pair<std::string, int>> columns;
  if (!Is(c, "MultiListBoxControl"))
    return columns;
  const std::vector<int> widths = ColumnWidths(c);
  // Row -1 asks for the titles. A list without a width callback still gives one column, with width
  // 0.
  for (size_t col = 0; col < widths.size(); ++col)
    columns.emplace_back(ItemName(c, -1, int(col)), widths[col]);
  return columns;
}

// --- Drawing -------------------------------------------------------------------------------------

void PanelHost::DrawControl(SimControl &c, int mode) {
  // A refresh repeats the last real mode, so a ghosted or erased control stays that way. The mode
  // is remembered while the panel is closed, too, and takes effect with the next drawing.
  if (mode != DR_REFRESH)
    c.drawMode = mode;
  if (c.panel->open)
    DrawNativeControl(c, c.drawMode);
}

void PanelHost::DrawNativeControl(SimControl &c, int mode) {
  Surface &s = c.panel->surface;
  if (mode == DR_ERASE) {
    // Covers the label as well as the active area.
    s.Box(c.x, c.y, c.Width(), c.Height(), kBackground);
    return;
  }
  const bool ghost = mode == DR_GHOST;
  const Rgb ink = ghost ? Rgb{140, 140, 140} : Rgb{0, 0, 0};
  const Rgb face = ghost ? Rgb{125, 125, 125} : Rgb{175, 175, 175};
  const int hx = c.HotX();
  if (c.labelWidth > 0)
    s.Text(c.x, c.y + 3, c.label.c_str(), c.highlight && !ghost ? Rgb{190, 110, 0} : ink);
  if (Is(c, "BorderControl")) {
    s.Box(c.x, c.y, c.hotW, c.hotH, Rgb{90, 90, 90});
    return;
  }
  // Returns before the face and edge are drawn: a text lies straight on the panel.
  if (Is(c, "TextControl")) {
    for (size_t i = 0; i < c.items.size(); ++i)
      s.Text(hx, c.y + static_cast<int>(i) * kTextHeight, c.items[i].c_str(), ink);
    return;
  }
  // For other types intValue is a number or an index, so it must not light the whole control.
  const bool on = (Is(c, "BoolButtonControl") || Is(c, "BoolControl")) && c.intValue;
  s.Box(hx, c.y, c.hotW, c.hotH, on ? Rgb{220, 210, 150} : face);
  // A dark edge all round, so that controls side by side read as separate ones.
  const Rgb edge{60, 60, 60};
  s.Line(hx, c.y, hx + c.hotW - 1, c.y, edge);
  s.Line(hx, c.y + c.hotH - 1, hx + c.hotW - 1, c.y + c.hotH - 1, edge);
  s.Line(hx, c.y, hx, c.y + c.hotH - 1, edge);
  s.Line(hx + c.hotW - 1, c.y, hx + c.hotW - 1, c.y + c.hotH - 1, edge);
  if (Is(c, "ButtonControl") || Is(c, "BoolButtonControl")) {
    // Centred both ways: a text 48 wide on a button 80 wide starts 16 pixels in.
    s.Text(hx + (c.hotW - TextWidth(c.label.c_str())) / 2, c.y + (c.hotH - kTextHeight) / 2,
           c.label.c_str(), ink);
    // A triangle of four lines pointing down. Row 0 runs from 14 to 8 pixels before the right end;
    // each further row is a pixel shorter at both ends, until row 3 starts and ends at 11.
    if (c.downArrow)
      for (int row = 0; row < 4; ++row)
        s.Line(hx + c.hotW - 14 + row, c.y + c.hotH / 2 - 2 + row, hx + c.hotW - 8 - row,
               c.y + c.hotH / 2 - 2 + row, ink);
  } else if (Is(c, "AreaControl") || Is(c, "CanvasControl")) {
    // The module draws over the face and edge just painted, so the callback has to come after
    // them.
    if (c.drawFn)
      c.drawFn(&c.record, c.userData, mode);
  } else if (IsList(c)) {
    DrawListRows(c, ink);
  } else if (IsSlider(c)) {
    DrawSliderKnob(c, ink);
  } else if (Is(c, "ChoiceControl")) {
    DrawChoices(c, ink);
  } else {
    // What is left are popups, which show the chosen item's name, and fields, which show their
    // value. A BoolControl shows a cross instead of its 1.
    std::string text = IsChoice(c) ? ItemName(c, c.intValue) : ControlValueText(c);
    if (Is(c, "BoolControl"))
      text = c.intValue ? "X" : "";
    s.Text(hx + 4, c.y + (c.hotH - kTextHeight) / 2, text.c_str(), ink);
  }
}

// --- User actions on controls --------------------------------------------------------------------

bool SimControl::Usable() const {
  return panel->open && !Ghosted() && !Erased();
}

bool PanelHost::FireEvent(SimControl &c) {
  // Logged first, so the user's action stands in the transcript before whatever the module logs in
  // response.
  Log("control " + QuoteText(c.panel->title) + " " + QuoteText(c.label) + " " +
      QuoteText(ControlValueText(c)));
  // The host shows the user's change before it tells the module.
  DrawControl(c, DR_REFRESH);
  if (c.event)
    c.event(&c.record, c.userData);
  // True whether or not a callback is set, so actions can return this call's result as their own.
  return true;
}

bool PanelHost::PressControl(SimControl &c) {
  if (!c.Usable())
    return false;
  // The two bool types flip their value before the event; a plain button has none to change and
  // just fires. Other types cannot be pressed.
  if (Is(c, "BoolButtonControl") || Is(c, "BoolControl"))
    c.intValue = !c.intValue;
  else if (!Is(c, "ButtonControl"))
    return false;
  return FireEvent(c);
}

// Does what a user would do by typing or choosing. Text is checked before it is stored, so a
// refused one leaves the old value and fires no event.
bool PanelHost::SetControlValue(SimControl &c, const std::string &text) {
  if (!c.Usable())
    return false;
  const Kind kind = FindType(c.type)->kind;
  int number = 0;
  if (Is(c, "InfoControl") || Is(c, "ButtonControl") || Is(c, "BorderControl") ||
      Is(c, "TextControl") || Is(c, "AreaControl") || Is(c, "CanvasControl")) {
    return false;
  } else if (kind == Kind::String) {
    c.strValue = text;
  } else if (kind == Kind::Float) {
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "1.5mm" is refused, and so is an empty text, which strtod
    // would read as 0.
    if (text.empty() || *end)
      return false;
    c.floatValue = v;
  } else if (IsChoice(c)) {
    const int count = ItemCount(c);
    int found = -1;
    // Names go before numbers: with items "10" and "20", the text "10" finds the first item by
    // name, while "1" matches no name and selects index 1. Of equal names the first wins.
    for (int i = 0; i < count && found < 0; ++i)
      if (ItemName(c, i) == text)
        found = i;
    if (found < 0 && ParseWholeInt(text, number, 10) && number >= 0 && number < count)
      found = number;
    if (found < 0)
      return false;
    c.intValue = found;
  } else if (IsList(c)) {
    // ClickListRow checks the row and fires the event itself, so this branch must not reach the
    // FireEvent below.
    return ParseWholeInt(text, number, 10) && ClickListRow(c, number);
  } else {
    if (!ParseWholeInt(text, number, 10))
      return false;
    // Sliders pull the number into their range: 15 on a range of 0 to 10 is stored as 10. Number
    // fields take it unchanged.
    if (IsSlider(c))
      number = std::clamp(number, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
    c.intValue = number;
  }
  return FireEvent(c);
}

// Plays a whole drag. The values 3 and 7 fire three events: 3 and 7 with the button held, then 7
// again after the release, so the module can tell the end of the drag from its steps.
bool PanelHost::DragSlider(SimControl &c, const std::vector<int> &values) {
  if (c.Ghosted() || !c.panel->open || !IsSlider(c) || values.empty())
    return false;
  m_host.LeftButton(true);
  for (int v : values) {
    c.intValue = std::clamp(v, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
    FireEvent(c);
  }
  m_host.LeftButton(false);
  return FireEvent(c);
}

bool PanelHost::ClickListRow(SimControl &c, int row) {
  // The count is asked of the module at the time of the click. The title row of a multi-column
  // list is not a row here and cannot be clicked.
  if (!c.Usable() || !IsList(c) || row < 0 || row >= ItemCount(c))
    return false;
  c.intValue = row;
  DrawNativeControl(c, c.drawMode); // the host shows the clicked row lit before it reports it
  return FireEvent(c);
}

bool PanelHost::ClickCanvas(SimControl &c, int x, int y) {
  if (!c.Usable() || !(Is(c, "CanvasControl") || Is(c, "AreaControl")))
    return false;
  // Stored before the event, so that the module's callback can read the position through
  // CTL_MOUSEX and CTL_MOUSEY.
  c.mouseX = x;
  c.mouseY = y;
  return FireEvent(c);
}

} // namespace sim
