#include "PoseClipEditSeams.h"
#include "PoseClipEditPanel.h"

namespace lwp::poseclip {

void RunClipSetControl(CPoseClipInstance &, uint32_t) {}
void RunCloneEditor(CPoseCharacter &) {}
void RunMorphImport(CPoseClipInstance &, uint32_t) {}

void CPoseClipEditPanel::OnLoad(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnLoadAppend(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnLoadPose(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnSaveAll(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnSaveCharacter(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnSaveClipSet(CPoseClipEditPanel *) {}
void CPoseClipEditPanel::OnSavePose(CPoseClipEditPanel *) {}

} // namespace lwp::poseclip
