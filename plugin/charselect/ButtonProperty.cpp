/*
 * Runs a modal panel over one or several buttons of a view and writes the result back once it is
 * confirmed with OK. CEditSession fills a CButtonPropertyDialog from the first edited button and
 * builds its panel. While the panel is open, the host calls the trampolines, which turn the user
 * data pointer back into the dialog, and its event methods change the dialog's own copies and set
 * change flags. RunDialog then reports whether OK was pressed and the view still lives, and only
 * after that do EditOneButton and EditManyButtons look the buttons up again by serial and store
 * the values.
 */
#include "ButtonProperty.h"

#include "ButtonCommands.h"
#include "CanvasRenderer.h"
#include "View.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"
#include "../platform/Clipboard.h"

#include <lwhost.h>
#include <lwmodule.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace lwp::csp {

int SetClipboardText(const char *text) {
  plat::SetClipboardText(text);
  return 1;
}

namespace {

// The position in this list is the value the popup reports and OnValueChange stores in tcol.r: 0
// for Black, 1 for White. The null ends the list for the host.
const char *const kColorTexts[] = {"Black", "White", nullptr};

// --- Trampolines ---------------------------------------------------------------------------------

CButtonPropertyDialog *DialogOf(void *data) {
  // The cast is valid because Build stores `this`, as a CButtonPropertyDialog, in the user data of
  // the panel and of every control it adds.
  return static_cast<CButtonPropertyDialog *>(data);
}

// The method is a template argument, so each instantiation is a plain function whose address fits
// the host's event callback type, and one body serves all the dialog's events.
template <void (CButtonPropertyDialog::*Method)(LWControl *)>
void ControlEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    if (CButtonPropertyDialog *d = DialogOf(data))
      (d->*Method)(control);
  });
}
void ColorDraw(LWControl *control, void *data, DrMode) {
  lw::GuardCallback([&] {
    if (CButtonPropertyDialog *d = DialogOf(data))
      d->OnColorDraw(control);
  });
}
void PanelDraw(LWPanelID, void *data, DrMode) {
  lw::GuardCallback([&] {
    if (CButtonPropertyDialog *d = DialogOf(data))
      d->OnPanelDraw();
  });
}
// The host asks for the row count through this whenever it needs it, so a list follows its vector
// without being filled; without a dialog the list has no rows.
template <int (CButtonPropertyDialog::*Method)() const> int ListCount(void *data) {
  return lw::GuardCallback(0, [&] {
    const CButtonPropertyDialog *d = DialogOf(data);
    return d ? (d->*Method)() : 0;
  });
}
template <const char *(CButtonPropertyDialog::*Method)(int) const>
const char *ListName(void *data, int index) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    const CButtonPropertyDialog *d = DialogOf(data);
    return d ? (d->*Method)(index) : "";
  });
}

// --- Control values: records of the dialog's own -------------------------------------------------

int GetInt(LWControl *control, int tag = CTL_VALUE) {
  // A missing control reads as 0, the same as a real zero, so callers that must tell the two apart
  // test the control themselves.
  if (!control)
    return 0;
  LWValue value{};
  value.intv.type = LWT_INTEGER;
  control->get(control, tag, &value);
  return value.intv.value;
}
void SetInt(LWControl *control, int tag, int number) {
  if (!control)
    return;
  LWValue value{};
  value.intv = {LWT_INTEGER, number, nullptr};
  control->set(control, tag, &value);
}
void SetPtr(LWControl *control, int tag, void *pointer) {
  if (!control)
    return;
  LWValue value{};
  // The pointer goes in the third member and the integer stays 0, unlike SetInt, which uses the
  // second member and leaves the pointer null.
  value.intv = {LWT_INTEGER, 0, pointer};
  control->set(control, tag, &value);
}
void SetText(LWControl *control, const char *text) {
  if (control)
    lw::SetControlString(control, text);
}
void Draw(LWControl *control, DrMode mode) {
  if (control)
    control->draw(control, mode);
}

// A colour component of the picker as a byte; values outside 0 .. 1 (NaN too) are held to it.
uint8_t ColorByte(float value) {
  // The test for above zero comes first because every comparison with NaN is false, which sends
  // NaN to 0. The product is cut, not rounded: 0.5 gives 127.5 and so 127, and only 1 or more
  // gives 255.
  const double v = value > 0.0f ? (value < 1.0f ? value : 1.0) : 0.0;
  return uint8_t(v * 255.0);
}

// A centre in percent as a display pixel; 0 without a display.
int32_t ToPixel(double percent, int size) {
  // The percentage is of the whole width or height: 50 percent of 1920 hands 960 to Pixel.
  return size > 0 ? Pixel(percent * size / 100.0) : 0;
}

} // namespace

// --- Building ------------------------------------------------------------------------------------

void CButtonPropertyDialog::Fill(const CButton &button, int W, int H) {
  // Only the dialog's own copies are set here, no control is touched, so this has to run before
  // Build, which shows these copies in the panel.
  text = button.text;
  tcol = button.tcol;
  ncol = button.ncol;
  nalp = Pixel(button.nalp);
  scol = button.scol;
  salp = Pixel(button.salp);
  x = ToPixel(button.u, W);
  y = ToPixel(button.v, H);
  w = button.w;
  h = button.h;
  unsel = button.unsel;
  clone = button.clone;
  lines = button.commands;
}

void CButtonPropertyDialog::Build() {
  // A second call returns here before it shows anything, so fields filled again after the first
  // Build do not reach the controls.
  if (panel || !g_panelFuncs)
    return;
  panel = g_panelFuncs->create(title, g_panelFuncs);
  if (!panel)
    return;
  // One descriptor serves all the controls: the code fills the member for the next control type,
  // and `add` hands it to the host and then clears it, so nothing carries over from one control to
  // the next.
  LWPanControlDesc d{};
  auto add = [&](const char *type, const char *label, int cx, int cy, LWCtlEventFunc *event) {
    LWControl *control = g_panelFuncs->addControl(panel, type, &d, label);
    SetInt(control, CTL_X, cx);
    SetInt(control, CTL_Y, cy);
    // The user data is set before the event callback, so the trampoline finds its dialog from the
    // first event on.
    SetPtr(control, CTL_USERDATA, this);
    if (event)
      SetPtr(control, CTL_USEREVENT, reinterpret_cast<void *>(event));
    d = {};
    return control;
  };
  auto *valueChange = ControlEvent<&CButtonPropertyDialog::OnValueChange>;
  auto *editChange = ControlEvent<&CButtonPropertyDialog::OnEditChange>;
  auto *buttonEvent = ControlEvent<&CButtonPropertyDialog::OnButtonEvent>;
  auto *colorEvent = ControlEvent<&CButtonPropertyDialog::OnColorEvent>;
  d.generic = {LWT_STRING, 42};
  textEdit = add("EditControl", "Text", 17, 10, editChange);
  d.choice = {LWT_CHOICE, 80, const_cast<const char **>(kColorTexts), 0};
  colorPopup = add("PopupControl", "Color", 315, 10, valueChange);
  d.area = {LWT_AREA, 20, 20};
  normalSwatch = add("AreaControl", "Normal", 246, 35, colorEvent);
  d.range = {LWT_RANGE, 48, 0, 100};
  normalAlpha = add("MiniSliderControl", "Alpha", 315, 35, valueChange);
  d.area = {LWT_AREA, 20, 20};
  selectSwatch = add("AreaControl", "Select", 254, 60, colorEvent);
  d.range = {LWT_RANGE, 48, 0, 100};
  selectAlpha = add("MiniSliderControl", "Alpha", 315, 60, valueChange);
  // The table holds the addresses of the dialog's control pointers, so the loop below stores each
  // new control straight into its member.
  const struct {
    LWControl **control;
    const char *label;
    int x, y;
  } numbers[] = {
      {&xNum, "X", 31, 35}, {&yNum, "Y", 31, 57}, {&wNum, "W", 140, 35}, {&hNum, "H", 140, 57}};
  for (const auto &n : numbers) {
    d.generic = {LWT_INTEGER, 0};
    *n.control = add("NumControl", n.label, n.x, n.y, valueChange);
  }
  d.generic = {LWT_BOOLEAN, 0};
  toggleBool = add("BoolControl", "Toggle item select", 10, 86, valueChange);
  d.generic = {LWT_BOOLEAN, 0};
  cloneBool = add("BoolControl", "Enable clone select", 160, 86, valueChange);
  d.area = {LWT_AREA, 120, 0};
  renameButton = add("ButtonControl", "Rename tool", 320, 86, buttonEvent);
  // Rows are 20 pixels apart from 110 down, which puts row 9 at 290, level with the "+" button.
  for (int row = 0; row < kCommandRows; ++row) {
    d.generic = {LWT_STRING, 8};
    rowLabels[row] = add("InfoControl", "", 0, 110 + 20 * row, nullptr);
  }
  for (int row = 0; row < kCommandRows; ++row) {
    d.generic = {LWT_STRING, 60};
    rowEdits[row] = add("EditControl", "", 64, 110 + 20 * row, editChange);
  }
  d.range = {LWT_RANGE, 172, 0, 0};
  scrollBar = add("VSlideControl", "", 438, 110, buttonEvent);
  d.area = {LWT_AREA, 20, 0};
  plusButton = add("ButtonControl", "+", 444, 290, buttonEvent);
  d.listbox = {LWT_POPUP,
               120,
               10,
               0,
               ListCount<&CButtonPropertyDialog::OnCommandCount>,
               ListName<&CButtonPropertyDialog::OnCommandName>};
  commandList = add("ListBoxControl", "Command", 10, 320,
                    ControlEvent<&CButtonPropertyDialog::OnCommandSelect>);
  d.listbox = {LWT_POPUP,
               180,
               10,
               0,
               ListCount<&CButtonPropertyDialog::OnItemCount>,
               ListName<&CButtonPropertyDialog::OnItemName>};
  itemList =
      add("ListBoxControl", "Item", 150, 320, ControlEvent<&CButtonPropertyDialog::OnItemSelect>);
  d.listbox = {LWT_POPUP,
               90,
               10,
               0,
               ListCount<&CButtonPropertyDialog::OnChannelCount>,
               ListName<&CButtonPropertyDialog::OnChannelName>};
  channelList = add("ListBoxControl", "Channel", 350, 320,
                    ControlEvent<&CButtonPropertyDialog::OnChannelSelect>);
  for (LWControl *swatch : {normalSwatch, selectSwatch})
    SetPtr(swatch, CTL_USERDRAW, reinterpret_cast<void *>(ColorDraw));
  int size = 480;
  g_panelFuncs->set(panel, PAN_W, &size);
  size = 530;
  g_panelFuncs->set(panel, PAN_H, &size);
  g_panelFuncs->set(panel, PAN_USERDATA, this);
  g_panelFuncs->set(panel, PAN_USERDRAW, reinterpret_cast<void *>(PanelDraw));

  SetText(textEdit, text.Text());
  // A red byte above 1 (possible in a file) draws white, so it shows as "White".
  SetInt(colorPopup, CTL_VALUE, tcol.r ? 1 : 0);
  SetInt(normalAlpha, CTL_VALUE, nalp);
  SetInt(selectAlpha, CTL_VALUE, salp);
  SetInt(xNum, CTL_VALUE, x);
  SetInt(yNum, CTL_VALUE, y);
  SetInt(wNum, CTL_VALUE, w);
  SetInt(hNum, CTL_VALUE, h);
  SetInt(toggleBool, CTL_VALUE, unsel);
  SetInt(cloneBool, CTL_VALUE, clone);
  // The flags are cleared after the fields have been shown, so a change event raised by setting a
  // control's value leaves no mark, and EditManyButtons does not take it for an edit by the user.
  for (uint32_t &flag : changed)
    flag = 0;
  // Each visible row needs a line behind it, because OnEditChange drops text typed in a row past
  // the end. A button with 3 lines gets 7 empty ones, which EditOneButton takes off again.
  while (lines.GetCount() < uint32_t(kCommandRows))
    lines.Add();
  SetInt(scrollBar, CTL_VALUE, 0);
  SetRangeMax();
  RefreshCommandRows();
}

void CButtonPropertyDialog::GhostLineEditing() {
  // The panel must be built first, since Draw skips null controls. EditManyButtons never copies
  // `lines` to the buttons, so text typed in these rows would have no effect there.
  for (LWControl *edit : rowEdits)
    Draw(edit, DR_GHOST);
  for (LWControl *list : {commandList, itemList, channelList})
    Draw(list, DR_GHOST);
}

// --- Field events --------------------------------------------------------------------------------

void CButtonPropertyDialog::SetChanged(ButtonField field) {
  // The enumerator's value is the index into `changed`, so kButtonFieldCount must grow with the
  // enum. Nothing but Build resets a flag: typing the old value back still counts as a change.
  changed[uint32_t(field)] = 1;
  OnPanelDraw();
}

void CButtonPropertyDialog::OnPanelDraw() {
  if (!panel || !g_panelFuncs || !g_panelFuncs->drawFuncs)
    return;
  const struct {
    bool set;
    LWControl *control;
    int offset;
  } marks[] = {{IsChanged(ButtonField::Text), textEdit, 20},
               {IsChanged(ButtonField::Tcol), colorPopup, 20},
               {IsChanged(ButtonField::Ncol), normalSwatch, 20},
               {IsChanged(ButtonField::Nalp), normalAlpha, 20},
               {IsChanged(ButtonField::Scol), selectSwatch, 20},
               {IsChanged(ButtonField::Salp), selectAlpha, 20},
               {IsChanged(ButtonField::X), xNum, 20},
               {IsChanged(ButtonField::Y), yNum, 20},
               {IsChanged(ButtonField::W), wNum, 20},
               {IsChanged(ButtonField::H), hNum, 20},
               {IsChanged(ButtonField::Unsel), toggleBool, 24},
               {IsChanged(ButtonField::Clone), cloneBool, 24},
               {replaceActive != 0, renameButton, 24}};
  for (const auto &mark : marks)
    if (mark.set && mark.control)
      g_panelFuncs->drawFuncs->drawRGBBox(panel, 255, 50, 70, GetInt(mark.control, CTL_X),
                                          GetInt(mark.control, CTL_Y) + mark.offset, 10, 1);
}

void CButtonPropertyDialog::OnColorDraw(LWControl *control) {
  if (!panel || !control || !g_panelFuncs || !g_panelFuncs->drawFuncs)
    return;
  // Any control but the normal swatch draws the select colour, which holds because Build gives
  // this callback to the two swatches only.
  const CColor &c = control == normalSwatch ? ncol : scol;
  g_panelFuncs->drawFuncs->drawRGBBox(panel, c.r, c.g, c.b, GetInt(control, CTL_HOTX),
                                      GetInt(control, CTL_HOTY), GetInt(control, CTL_HOTW),
                                      GetInt(control, CTL_HOTH));
}

void CButtonPropertyDialog::OnColorEvent(LWControl *control) {
  if (!g_colorPicker || (control != normalSwatch && control != selectSwatch))
    return;
  CColor &c = control == normalSwatch ? ncol : scol;
  LWColorPickLocal local{};
  local.title = "Select Color";
  // The picker works with components from 0 to 1, so a byte of 51 goes in as about 0.2 and
  // ColorByte converts the answer back.
  local.red = c.r * (1.0f / 255.0f);
  local.green = c.g * (1.0f / 255.0f);
  local.blue = c.b * (1.0f / 255.0f);
  local.data = this;
  // A cancelled or failed picker leaves both the colour and its change flag as they were, since
  // `c` refers to the dialog's field and is written only below.
  if (g_colorPicker(LWCOLORPICK_VERSION, &local) != AFUNC_OK || local.result <= 0)
    return;
  c = {ColorByte(local.red), ColorByte(local.green), ColorByte(local.blue)};
  Draw(normalSwatch, DR_REFRESH);
  Draw(selectSwatch, DR_REFRESH);
  SetChanged(control == normalSwatch ? ButtonField::Ncol : ButtonField::Scol);
}

void CButtonPropertyDialog::OnValueChange(LWControl *control) {
  const int value = GetInt(control);
  // Ties each control to its flag and to the member that holds its value, so a new integer field
  // needs one more row here, along with its control, its flag and its write-back.
  const struct {
    LWControl *control;
    ButtonField field;
    int32_t *target;
  } fields[] = {{xNum, ButtonField::X, &x},
                {yNum, ButtonField::Y, &y},
                {wNum, ButtonField::W, &w},
                {hNum, ButtonField::H, &h},
                {normalAlpha, ButtonField::Nalp, &nalp},
                {selectAlpha, ButtonField::Salp, &salp},
                {toggleBool, ButtonField::Unsel, &unsel},
                {cloneBool, ButtonField::Clone, &clone}};
  for (const auto &f : fields) {
    // The null test matters: a control that could not be created is null in the table too, and a
    // null argument would otherwise match it.
    if (control && control == f.control) {
      *f.target = value;
      SetChanged(f.field);
      return;
    }
  }
  if (control && control == colorPopup) {
    // Only red carries the choice between black and white; green and blue keep what the button
    // had.
    tcol.r = uint8_t(value);
    SetChanged(ButtonField::Tcol);
  }
}

void CButtonPropertyDialog::OnEditChange(LWControl *control) {
  if (!control)
    return;
  const std::string value = lw::GetControlString(control);
  if (control == textEdit) {
    text.Assign(value.c_str());
    SetChanged(ButtonField::Text);
    return;
  }
  for (int k = 0; k < kCommandRows; ++k)
    if (control == rowEdits[k] && uint32_t(ScrollTop() + k) < lines.GetCount())
      lines.GetAt(uint32_t(ScrollTop() + k)).Assign(value.c_str());
  OnPanelDraw();
}

// --- Command rows --------------------------------------------------------------------------------

int CButtonPropertyDialog::ScrollTop() const {
  // The last valid top leaves ten lines in view: with 13 lines it is 3, so a slider at 5 is held
  // to 3. With fewer than ten lines `last` is negative and the top is 0.
  const int last = int(lines.GetCount()) - kCommandRows;
  const int top = GetInt(scrollBar);
  return top < 0 || last < 0 ? 0 : top > last ? last : top;
}

void CButtonPropertyDialog::SetRangeMax() {
  // Has to follow every change in the number of lines. Ten lines give a maximum of 0, so the bar
  // cannot move; an eleventh makes it 1.
  SetInt(scrollBar, CTL_RANGEMAX, int(lines.GetCount()) - kCommandRows);
}

void CButtonPropertyDialog::RefreshCommandRows() {
  const int top = ScrollTop();
  for (int k = 0; k < kCommandRows; ++k) {
    char label[32];
    // Numbers count from 0 and are padded to two places, so the labels run "com 0" to "com 9" and
    // then "com10".
    std::snprintf(label, sizeof label, "com%2d", top + k);
    SetText(rowLabels[k], label);
    const uint32_t line = uint32_t(top + k);
    SetText(rowEdits[k], line < lines.GetCount() ? lines.GetAt(line).Text() : "");
    Draw(rowLabels[k], DR_REFRESH);
    Draw(rowEdits[k], DR_REFRESH);
  }
}

void CButtonPropertyDialog::OnButtonEvent(LWControl *control) {
  if (control && control == scrollBar) {
    RefreshCommandRows();
  } else if (control && control == plusButton) {
    lines.Add();
    SetRangeMax();
    RefreshCommandRows();
  } else if (control && control == renameButton && (!owner || *owner)) {
    // Run works on the raw button pointers, hence the check that the view still lives. A negative
    // result keeps the earlier mark; any other becomes the flag that OnPanelDraw reads.
    const int result = CReplaceTool::Run(buttons, replaceSettings);
    if (result >= 0)
      replaceActive = uint32_t(result);
  }
  OnPanelDraw();
}

// --- Lists and clipboard -------------------------------------------------------------------------

int CButtonPropertyDialog::OnCommandCount() const {
  return kCommandCount;
}

const char *CButtonPropertyDialog::OnCommandName(int index) const {
  return index >= 0 && index < kCommandCount ? kCommandTable[index].word : "";
}

void CButtonPropertyDialog::OnCommandSelect(LWControl *control) {
  const int index = GetInt(control);
  // The usage template goes to the clipboard only; no command row changes until the user pastes it
  // there.
  if (index >= 0 && index < kCommandCount)
    SetClipboardText(kCommandTable[index].usage);
}

// The item and channel lists hold handles taken when the dialog opened: once the instance has
// ended (a scene clear), they may name items that are gone, so the lists are empty.
bool CButtonPropertyDialog::ListsLive() const {
  // A dialog without a guard counts as live, so its lists are shown.
  return !owner || *owner;
}

int CButtonPropertyDialog::OnItemCount() const {
  return items && ListsLive() ? int(items->size()) : 0;
}

const char *CButtonPropertyDialog::OnItemName(int index) const {
  // The index is checked against the vector on each call, and the handle reaches the host only
  // when the view is live, so a stale row gives an empty name.
  if (!items || index < 0 || size_t(index) >= items->size() || !g_itemInfo || !ListsLive())
    return "";
  const char *name = g_itemInfo->name((*items)[size_t(index)]);
  return name ? name : "";
}

namespace {

// The name between double quotes, at most 511 bytes.
std::string Quoted(const char *name) {
  // The limit counts both quotes, so a name of up to 509 bytes is kept whole.
  std::string quoted = std::string("\"") + name + "\"";
  if (quoted.size() > 511)
    quoted.resize(511);
  return quoted;
}

} // namespace

void CButtonPropertyDialog::OnItemSelect(LWControl *control) {
  // The choice is stored before it is checked, so chosenItem can hold an index that names no item;
  // every use must check the range.
  chosenItem = GetInt(control);
  if (!items || chosenItem < 0 || size_t(chosenItem) >= items->size() || !ListsLive())
    return;
  SetClipboardText(Quoted(OnItemName(chosenItem)).c_str());
  if (channels && g_itemInfo) {
    // The channel list's callbacks read this same vector, so it is emptied before the new item's
    // channels are appended; otherwise those of the previous item would stay listed. The redraw
    // below then shows the new contents.
    channels->clear();
    lw::AppendGroupChannels(*channels, g_itemInfo->chanGroup((*items)[size_t(chosenItem)]));
  }
  Draw(channelList, DR_REFRESH);
}

int CButtonPropertyDialog::OnChannelCount() const {
  return channels && ListsLive() ? int(channels->size()) : 0;
}

const char *CButtonPropertyDialog::OnChannelName(int index) const {
  if (!channels || index < 0 || size_t(index) >= channels->size() || !g_channelInfo || !ListsLive())
    return "";
  const char *name = g_channelInfo->channelName((*channels)[size_t(index)]);
  return name ? name : "";
}

void CButtonPropertyDialog::OnChannelSelect(LWControl *control) {
  const int index = GetInt(control);
  if (channels && index >= 0 && size_t(index) < channels->size() && ListsLive())
    SetClipboardText(Quoted(OnChannelName(index)).c_str());
}

// --- Opening from a view -------------------------------------------------------------------------

namespace {

// What an edit of the view's buttons needs: the current tab and a first selected index that
// names one of its buttons.
bool CanEdit(CView &view) {
  // The order matters: the count is tested before entry 0 is read, and the tab before the index is
  // looked up in it. Only the first selected index is checked.
  return view.HasCurrentTab() && view.selection.GetCount() &&
         view.IsButtonIndex(view.selection.GetAt(0));
}

// Opens the built dialog modal and closes and destroys its panel; true for OK while the view
// that opened it still lives.
bool RunDialog(CButtonPropertyDialog &dialog) {
  // The blocking open returns when the user closes the panel, with 1 for OK. Callbacks run in the
  // meantime and may end the view, so a caller that gets false must return without touching the
  // view.
  const bool ok = g_panelFuncs->open(dialog.panel, PANF_BLOCKING | PANF_CANCEL) == 1;
  g_panelFuncs->close(dialog.panel);
  g_panelFuncs->destroy(dialog.panel);
  dialog.panel = nullptr;
  // The guard is read last, after the panel is gone, so the panel is destroyed even when the view
  // has ended. The owner must be set here, unlike in the callbacks, which accept null.
  return ok && *dialog.owner;
}

// The button of the current tab with that serial, or null when it has gone while the dialog ran.
CButton *FindButton(CView &view, Serial serial) {
  // The search goes by serial because a pointer taken before the dialog ran may no longer name a
  // live button. The result is good only until the list changes again.
  CPtrArray<CButton> &list = view.GetCurrentButtons();
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i).GetSerial() == serial)
      return &list.GetAt(i);
  return nullptr;
}

void RewriteLines(CButton &button, const CReplaceSettings &settings) {
  // Runs with whatever settings the dialog holds, which are the defaults when the Replace Tool was
  // never confirmed.
  for (uint32_t k = 0; k < button.commands.GetCount(); ++k)
    button.commands.GetAt(k) = ApplyReplaceToLine(button.commands.GetAt(k), settings);
}

} // namespace

// The lists the dialog reads and the display its pixel fields convert through, for one
// opening over `edited` (the first of them fills the fields).
struct CEditSession {
  // Needs at least one button, since front() is read. The dialog keeps pointers to this object's
  // guard and vectors, so a session has to stay where it was made; the dialog's deleted copy
  // constructor rules out copies.
  CEditSession(CView &view, std::vector<CButton *> edited) : alive(view.Guard()) {
    dialog.owner = &alive;
    lw::AppendSelectedItems(sceneItems);
    view.GetDisplaySize(W, H);
    dialog.items = &sceneItems;
    dialog.channels = &itemChannels;
    dialog.buttons = std::move(edited);
    // Serials are taken now, while the pointers are sure to be valid, and from dialog.buttons
    // because `edited` has just been moved from.
    for (CButton *b : dialog.buttons)
      serials.push_back(b->GetSerial());
    dialog.Fill(*dialog.buttons.front(), W, H);
    dialog.Build();
  }
  // Both sides must be positive, because the pixel fields are divided by them on the way back to
  // percent.
  bool HasDisplay() const { return W > 0 && H > 0; }

  std::vector<LWItemID> sceneItems;
  std::vector<LWChannelID> itemChannels;
  std::vector<Serial> serials;
  int W = 0, H = 0;
  lw::CLiveGuard alive;
  // Declared last, so it is destroyed first, before the guard and the vectors it points to.
  CButtonPropertyDialog dialog;
};

// Edits only the first selected button and stores every field, changed or not. Returns 1 when the
// button was updated, and 0 on cancel, when no panel could be made, or when the view or the button
// has gone.
int CView::EditOneButton() {
  if (!CanEdit(*this))
    return 0;
  CEditSession session(*this, {&GetCurrentButtons().GetAt(selection.GetAt(0))});
  CButtonPropertyDialog &dialog = session.dialog;
  if (!dialog.panel || !RunDialog(dialog))
    return 0;
  CButton *target = FindButton(*this, session.serials.front());
  if (!target)
    return 0;
  target->text = dialog.text;
  target->tcol = dialog.tcol;
  target->ncol = dialog.ncol;
  target->scol = dialog.scol;
  target->nalp = dialog.nalp;
  target->salp = dialog.salp;
  // Without a display, Fill left x and y at 0, and storing them would move the button to the
  // corner, so its place is kept. With one, pixel 960 of 1920 becomes 50 percent.
  if (session.HasDisplay()) {
    target->u = dialog.x * 100.0 / session.W;
    target->v = dialog.y * 100.0 / session.H;
  }
  target->w = dialog.w;
  target->h = dialog.h;
  target->unsel = dialog.unsel;
  target->clone = dialog.clone;
  target->commands = dialog.lines;
  // Takes off the empty lines at the end, Build's padding among them, and keeps blank lines
  // between commands. The count is tested first because it is unsigned: 0 minus 1 would wrap to a
  // huge index.
  while (target->commands.GetCount() &&
         target->commands.GetAt(target->commands.GetCount() - 1).IsEmpty())
    target->commands.SetSize(target->commands.GetCount() - 1);
  // Must come after the lines are copied, or the copy would overwrite the replaced text.
  RewriteLines(*target, dialog.replaceSettings);
  return 1;
}

// Shows the first selected button's values but stores only the fields whose flags are set, so the
// buttons keep their differences in everything the user left alone.
int CView::EditManyButtons() {
  if (!CanEdit(*this))
    return 0;
  CEditSession session(*this, GetSelectedButtons());
  CButtonPropertyDialog &dialog = session.dialog;
  if (!dialog.panel)
    return 0;
  dialog.GhostLineEditing();
  if (!RunDialog(dialog))
    return 0;
  const bool hasDisplay = session.HasDisplay();
  // Converted once, so all the buttons get the same coordinate. Changing X alone lines them up in
  // a column while each keeps its own v.
  const double u = hasDisplay ? dialog.x * 100.0 / session.W : 0;
  const double v = hasDisplay ? dialog.y * 100.0 / session.H : 0;
  auto set = [&](ButtonField field) { return dialog.IsChanged(field); };
  for (Serial serial : session.serials) {
    CButton *b = FindButton(*this, serial);
    // A button removed while the dialog ran is passed over and the rest are still updated.
    if (!b)
      continue;
    if (set(ButtonField::Text))
      b->text = dialog.text;
    if (set(ButtonField::Tcol))
      b->tcol = dialog.tcol;
    if (set(ButtonField::Ncol))
      b->ncol = dialog.ncol;
    if (set(ButtonField::Nalp))
      b->nalp = dialog.nalp;
    if (set(ButtonField::Scol))
      b->scol = dialog.scol;
    if (set(ButtonField::Salp))
      b->salp = dialog.salp;
    if (set(ButtonField::X) && hasDisplay)
      b->u = u;
    if (set(ButtonField::Y) && hasDisplay)
      b->v = v;
    if (set(ButtonField::W))
      b->w = dialog.w;
    if (set(ButtonField::H))
      b->h = dialog.h;
    if (set(ButtonField::Unsel))
      b->unsel = dialog.unsel;
    if (set(ButtonField::Clone))
      b->clone = dialog.clone;
    // Not tied to a change flag: the replacement runs on each button's own command lines, which
    // the dialog's `lines` never overwrite here.
    RewriteLines(*b, dialog.replaceSettings);
  }
  // The result says that OK was pressed and the view lives, even when no field was marked.
  return 1;
}

} // namespace lwp::csp
