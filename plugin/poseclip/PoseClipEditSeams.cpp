/*
 * Runs the clone editor and the edit panel's file buttons. The load handlers hand the panel's
 * instance and, where needed, its selection to a command, and ShowLoaded updates the panels only
 * if that command reports a change. The save handlers take a guard on the instance first and pass
 * it along, and they use nothing of the panel once the command returns.
 */
#include "PoseClipEditSeams.h"
#include "ClipPoseCommands.h"
#include "CloneEditor.h"
#include "PoseClipEditPanel.h"
#include "PoseClipInstance.h"

namespace lwp::poseclip {

void RunCloneEditor(CPoseClipInstance &instance, uint32_t character) {
  CCloneEditor editor;
  editor.Run(instance, character);
}

namespace {

// After a load that changed the library: the panel shows it, the other panels follow.
void ShowLoaded(CPoseClipEditPanel &panel, bool changed) {
  // False can also mean that the panel ended with its instance during the command, so this test
  // must come before any use of panel.
  if (!changed)
    return;
  panel.Refresh();
  panel.instance->NotifyChanged(&panel);
}

} // namespace

// The loads return true only when their instance (the panel's owner) still lives.
void CPoseClipEditPanel::OnLoad(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadLibraryCommand(*panel->instance));
}
void CPoseClipEditPanel::OnLoadAppend(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadAppendCommand(*panel->instance, panel->character));
}
void CPoseClipEditPanel::OnLoadPose(CPoseClipEditPanel *panel) {
  if (panel)
    ShowLoaded(*panel, LoadPoseCommand(*panel->instance, panel->character, panel->clipSet));
}
void CPoseClipEditPanel::OnSaveAll(CPoseClipEditPanel *panel) {
  if (!panel)
    return;
  const lw::CLiveGuard alive = panel->instance->Guard();
  SaveLibraryFile(panel->instance->characters, &alive);
}
void CPoseClipEditPanel::OnSaveCharacter(CPoseClipEditPanel *panel) {
  if (!panel)
    return;
  const lw::CLiveGuard alive = panel->instance->Guard();
  SaveCharacterCommand(panel->instance->characters, panel->character, &alive);
}
void CPoseClipEditPanel::OnSaveClipSet(CPoseClipEditPanel *panel) {
  if (!panel)
    return;
  const lw::CLiveGuard alive = panel->instance->Guard();
  SaveClipSetCommand(panel->CurrentClipSet(), &alive);
}
void CPoseClipEditPanel::OnSavePose(CPoseClipEditPanel *panel) {
  if (!panel)
    return;
  const lw::CLiveGuard alive = panel->instance->Guard();
  // Either selection may be empty: the clip set is null when its index is out of range, and pose
  // may be kNoIndex.
  SavePoseCommand(panel->CurrentClipSet(), panel->pose, &alive);
}

} // namespace lwp::poseclip
