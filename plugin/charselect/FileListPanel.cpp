/*
 * Runs the modal dialog that keeps a list of XML paths and reads each added file's characters into
 * the instance. The host's callbacks carry a ticket, which LiveList turns back into the object, so
 * a call that comes after the object has gone does nothing or returns an empty value.
 * OnFileListButton builds the panel, blocks while it is open and then destroys it; the paths
 * outlive the dialog, its controls do not. Attach must come first for an added file to be read,
 * otherwise only its path is recorded.
 */
#include "FileListPanel.h"
#include "CharSelectInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/lwtool2.h"

#include "CharSelectInstance.h"
#include "CharSelectXml.h"
#include "View.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <cstdio>

namespace lwp::csp {

namespace {

// The File list object behind a callback's user data (its ticket), or null when its instance
// has gone.
CFileListPanel *LiveList(void *data) {
  return lw::FindLive<CFileListPanel>(data);
}

int ListCount(void *data) {
  return lw::GuardCallback(0, [&] {
    CFileListPanel *self = LiveList(data);
    return self ? self->GetCount() : 0;
  });
}
const char *ListName(void *data, int row) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    CFileListPanel *self = LiveList(data);
    return self ? self->GetName(row) : "";
  });
}
void AddEvent(LWControl *, void *data) {
  lw::GuardCallback([&] {
    if (CFileListPanel *self = LiveList(data))
      self->OnAdd();
  });
}
void DeleteEvent(LWControl *, void *data) {
  lw::GuardCallback([&] {
    if (CFileListPanel *self = LiveList(data))
      self->OnDelete();
  });
}

void Redraw(LWControl *control) {
  if (control)
    control->draw(control, DR_REFRESH);
}

} // namespace

void CFileListPanel::Attach(CharacterList *list, CImageCache *cache, CView *firstView) {
  characters = list;
  images = cache;
  views = firstView;
}

const char *CFileListPanel::GetName(int row) const {
  return row < 0 || row >= GetCount() ? "" : paths.GetAt(uint32_t(row)).Text();
}

void CFileListPanel::Build() {
  if (panel || !g_panelFuncs)
    return;
  panel = g_panelFuncs->create("File list", g_panelFuncs);
  if (!panel)
    return;
  addButton =
      lwp::lwpanel::AddButtonAt(*g_panelFuncs, panel, "Add", 80, 5, 10, AddEvent, life.Ticket());
  deleteButton = lwp::lwpanel::AddButtonAt(*g_panelFuncs, panel, "Del", 80, 90, 10, DeleteEvent,
                                           life.Ticket());
  // The descriptor is shared, so it is cleared first to keep settings of an earlier control out of
  // this one.
  LWPanControlDesc &d = lwp::lwpanel::g_ctlDesc;
  d = {};
  d.listbox = {LWT_POPUP, 310, 10, 0, ListCount, ListName};
  list = g_panelFuncs->addControl(panel, "ListBoxControl", &d, "Filename");
  if (list) {
    lwp::lwpanel::SetControlInt(list, CTL_X, 5);
    lwp::lwpanel::SetControlInt(list, CTL_Y, 40);
    lwp::lwpanel::SetControlPtr(list, CTL_USERDATA, life.Ticket());
  }
  int w = 320, h = 80;
  g_panelFuncs->set(panel, PAN_W, &w);
  g_panelFuncs->set(panel, PAN_H, &h);
}

void CFileListPanel::OnAdd() {
  char name[lw::kFormatBufferSize] = "", path[lw::kFormatBufferSize] = "",
       fullName[lw::kFormatBufferSize] = "<*.xml";
  // Taken before the requester opens, because the instance can end while it is up and no member
  // may be touched after that.
  const lw::CLiveGuard alive(life);
  if (!g_fileRequest ||
      !g_fileRequest("Add XML file", name, path, fullName, lw::kFormatBufferSize) || !alive)
    return;
  fullName[sizeof fullName - 1] = 0;
  if (!fullName[0])
    return;
  // Recorded before reading, so a file that fails to load still keeps its row.
  paths.Add().Assign(fullName);
  Redraw(list);
  if (!characters)
    return;
  // Carries the file's format from the reader to the picture loading, which converts old button
  // positions: in "1.0", u 100 and w 40 on a 400 pixel wide picture give (100 + 20) * 100 / 400 =
  // 30.
  char format[kFormatTextSize] = "";
  // The reader's message may end the instance: the file is read aside and appended after.
  CharacterList read;
  const bool loaded = LoadXmlFileInto(read, fullName, format) == 1;
  if (!alive)
    return;
  // Without an image cache the characters are not appended at all.
  if (loaded && images)
    AppendWithImages(*images, *characters, read, format, &alive);
  if (views && alive)
    for (int i = 0; i < kMaxViews; ++i)
      views[i].ResetToFirst();
}

void CFileListPanel::OnDelete() {
  // A missing list control counts as no selection; with three paths, rows 0 to 2 pass the check
  // below.
  const int row = list ? lwp::lwpanel::GetControlInt(list, CTL_VALUE) : -1;
  if (row < 0 || row >= GetCount())
    return;
  paths.RemoveAt(uint32_t(row));
  Redraw(list);
}

void OnFileListButton(LWXPanelID xpanel, int) {
  lw::GuardCallback([&] {
    if (!g_xpanelFuncs || !g_panelFuncs)
      return;
    CFileListPanel *self = LiveList(g_xpanelFuncs->getData(xpanel, 0));
    if (!self)
      return;
    self->Build();
    LWPanelID panel = self->panel;
    if (!panel)
      return;
    const lw::CLiveGuard alive(self->life);
    g_panelFuncs->open(panel, PANF_BLOCKING);
    // The dialog's callbacks may have ended the instance; its panel is closed all the same.
    g_panelFuncs->close(panel);
    g_panelFuncs->destroy(panel);
    if (!alive)
      return;
    // Build returns early while panel is set, so clearing it lets the next click create a new one.
    self->panel = nullptr;
    self->addButton = self->deleteButton = self->list = nullptr;
  });
}

} // namespace lwp::csp
