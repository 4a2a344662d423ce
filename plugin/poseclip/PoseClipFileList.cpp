/*
 * Runs the modal File list dialog and keeps the paths it shows. Host callbacks receive a ticket as
 * user data, turn it into a live list object inside the exception guard and then call the matching
 * method. OnFileListButton builds the panel, blocks while it is open and then takes it down again.
 * Adding a file also puts its characters into the instance's library, while deleting a path
 * changes only the list.
 */
#include "PoseClipFileList.h"

#include "ClipPoseCommands.h"
#include "ClipPoseXml.h"
#include "PoseClipInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/FileRequester.h"
#include "../common/PanelValues.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

#include <lwhost.h>

#include <algorithm>

namespace lwp::poseclip {

namespace {

using lwpanel::SetControlInt;
using lwpanel::SetControlPtr;

// The File list object behind a callback's user data (its ticket), or null when it has ended.
CFileListPanel *LiveList(void *data) {
  return lw::FindLive<CFileListPanel>(data);
}

int ListCount(void *data) {
  return lw::GuardCallback(0, [&] {
    const CFileListPanel *self = LiveList(data);
    return self ? self->FileCount() : 0;
  });
}
const char *ListName(void *data, int row) {
  return lw::GuardCallback(static_cast<const char *>(nullptr), [&]() -> const char * {
    const CFileListPanel *self = LiveList(data);
    return self ? self->FileName(row) : nullptr;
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
void ResizeEvent(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (CFileListPanel *self = LiveList(data))
      self->OnResize(w, h);
  });
}

void Redraw(LWControl *control) {
  if (control)
    control->draw(control, DR_REFRESH);
}

} // namespace

const char *CFileListPanel::FileName(int row) const {
  // The pointer leads into the stored string, so it holds only until paths changes; OnAdd and
  // OnDelete redraw the list box right after such a change.
  return row < 0 || row >= FileCount() ? nullptr : paths[static_cast<size_t>(row)].c_str();
}

void CFileListPanel::OnResize(int width, int height) {
  if (!fileList)
    return;
  // At the starting size of 320 by 240 this gives 310 by 160, the same size that Create sets.
  SetControlInt(fileList, CTL_W, width - 10);
  SetControlInt(fileList, CTL_H, height - 80);
}

void CFileListPanel::Create() {
  if (panel)
    return;
  LWPanelFuncs &funcs = lw::PanelFuncs();
  panel = funcs.create("File list", &funcs);
  if (!panel)
    return;
  addButton =
      lwp::lwpanel::AddButtonAt(lw::PanelFuncs(), panel, "Add", 80, 5, 10, AddEvent, life.Ticket());
  delButton = lwp::lwpanel::AddButtonAt(lw::PanelFuncs(), panel, "Del", 80, 90, 10, DeleteEvent,
                                        life.Ticket());
  // The descriptor is a global shared beyond this method, so it is cleared first to keep values of
  // an earlier control out of the list box.
  LWPanControlDesc &d = lwpanel::g_ctlDesc;
  d = {};
  d.listbox = {LWT_POPUP, 310, 10, 0, ListCount, ListName};
  fileList = funcs.addControl(panel, "ListBoxControl", &d, "Filename");
  if (fileList) {
    SetControlInt(fileList, CTL_W, 310);
    SetControlInt(fileList, CTL_H, 160);
    SetControlInt(fileList, CTL_X, 5);
    SetControlInt(fileList, CTL_Y, 40);
    SetControlPtr(fileList, CTL_USERDATA, life.Ticket());
  }
  funcs.set(panel, PAN_USERDATA, life.Ticket());
  funcs.set(panel, PAN_USERRESIZE, reinterpret_cast<void *>(ResizeEvent));
  int w = 320, h = 240;
  funcs.set(panel, PAN_W, &w);
  funcs.set(panel, PAN_H, &h);
  // The starting size is also the minimum, which keeps the list box from being squeezed to nothing
  // by OnResize.
  funcs.set(panel, PAN_MINW, &w);
  funcs.set(panel, PAN_MINH, &h);
}

void CFileListPanel::OnAdd() {
  // The requester's and the remap dialog's callbacks may end the instance, this object with it.
  const lw::CLiveGuard alive = instance->Guard();
  const std::string fullName = lw::RequestFile(FREQ_LOAD, "Load", "*.xml");
  if (fullName.empty() || !alive)
    return;
  CClipPoseFile file;
  if (!LoadClipPoseFile(fullName, file)) {
    instance->NotifyChanged(nullptr);
    return;
  }
  if (!PrepareCharactersFile(file, fullName, &alive))
    return;
  // Reached only after reading and preparing have both succeeded, so every earlier return leaves
  // the paths and the library as they were.
  paths.push_back(fullName);
  Redraw(fileList);
  CharacterList &characters = instance->characters;
  // The insert can invalidate pointers into the library. The loop after it resolves the clip sets
  // of all characters, those already present as well as the new ones.
  characters.insert(characters.end(), file.characters.begin(), file.characters.end());
  for (CPoseCharacter &character : characters)
    ResolveClipSets(character.clipSets);
  instance->NotifyChanged(nullptr);
}

void CFileListPanel::OnDelete() {
  // Without a list box the row is -1, which the range check rejects; with three paths it lets rows
  // 0 to 2 through.
  const int row = fileList ? lwpanel::GetControlInt(fileList, CTL_VALUE) : -1;
  if (row < 0 || row >= FileCount())
    return;
  paths.erase(paths.begin() + row);
  Redraw(fileList);
}

void OnFileListButton(LWXPanelID xpanel, int) {
  lw::GuardCallback([&] {
    if (!g_xpanelFuncs)
      return;
    CFileListPanel *self = LiveList(g_xpanelFuncs->getData(xpanel, 0));
    if (!self)
      return;
    self->Create();
    LWPanelID panel = self->panel;
    if (!panel)
      return;
    // Taken before the blocking open, because self may be gone when open returns and could not be
    // asked then.
    const lw::CLiveGuard alive(self->life);
    LWPanelFuncs &funcs = lw::PanelFuncs();
    funcs.open(panel, PANF_BLOCKING | PANF_RESIZE);
    // An instance that the dialog's callbacks ended has destroyed its panel itself.
    if (!alive)
      return;
    funcs.close(panel);
    funcs.destroy(panel);
    // Create returns early while panel is set, so it must be null for the next opening to build a
    // new one. The controls went with the panel, and OnResize, OnDelete and Redraw rely on null to
    // skip them.
    self->panel = nullptr;
    self->addButton = self->delButton = self->fileList = nullptr;
  });
}

} // namespace lwp::poseclip
