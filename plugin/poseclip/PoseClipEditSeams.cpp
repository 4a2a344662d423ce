/*
 * Runs the edit panel's file buttons and opens the clone editor. Each button callback gets the
 * panel as its argument, ignores a null one and hands the panel's library, character, clip set or
 * pose to a file command. The load callbacks pass the command's result to ShowLoaded, which acts
 * only on a changed library; the save callbacks neither refresh nor notify.
 */
#include "PoseClipEditSeams.h"
#include "ClipPoseCommands.h"
#include "CloneEditor.h"
#include "PoseClipEditPanel.h"
#include "PoseClipInstance.h"

namespace lwp::poseclip {

void RunCloneEditor(CPoseCharacter &character) {
  CCloneEditor editor;
  editor.Run(character);
}

namespace {

// After a load that changed the library: the panel shows it, the other panels follow.
void ShowLoaded(CPoseClipEditPanel &panel, bool changed) {
  if (!changed)
    return;
  panel.Refresh();
  // The argument names the panel that has just refreshed itself; a caller with no such panel, such
  // as the File list, passes null.
  panel.instance->NotifyChanged(&panel);
}

} // namespace

void CPoseClipEditPanel::OnLoad(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadLibraryCommand(panel->instance->characters));
}
void CPoseClipEditPanel::OnLoadAppend(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadAppendCommand(panel->instance->characters, panel->character));
}
void CPoseClipEditPanel::OnLoadPose(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadPoseCommand(panel->instance->characters, panel->CurrentClipSet()));
}
void CPoseClipEditPanel::OnSaveAll(CPoseClipEditPanel *panel) {
  if (panel)
    SaveLibraryFile(panel->instance->characters);
}
void CPoseClipEditPanel::OnSaveCharacter(CPoseClipEditPanel *panel) {
  if (panel)
    SaveCharacterCommand(panel->instance->characters, panel->character);
}
void CPoseClipEditPanel::OnSaveClipSet(CPoseClipEditPanel *panel) {
  if (panel)
    SaveClipSetCommand(panel->CurrentClipSet());
}
void CPoseClipEditPanel::OnSavePose(CPoseClipEditPanel *panel) {
  if (panel)
    SavePoseCommand(panel->CurrentClipSet(), panel->pose);
}

} // namespace lwp::poseclip
