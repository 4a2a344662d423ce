// The edit panel's hand-overs to the dialogs that work on one character; until a dialog is
// built, its hand-over does nothing. The panel's file buttons (declared with the panel) run the
// file commands beside these.
#pragma once

#include <cstdint>

namespace lwp::poseclip {

class CPoseClipInstance;
class CPoseCharacter;

// "Control": the Clipset Control dialog for the instance's character (modal; opens only for a
// valid character index).
void RunClipSetControl(CPoseClipInstance &instance, uint32_t character);
// "Clone": the clone editor for the instance's character (modal; opens only for a valid
// character index).
void RunCloneEditor(CPoseClipInstance &instance, uint32_t character);
// "Morph Import": the Morph Import dialog for the instance's character (modal; opens only for a
// valid character index and a scene with a mesh object).
void RunMorphImport(CPoseClipInstance &instance, uint32_t character);

} // namespace lwp::poseclip
