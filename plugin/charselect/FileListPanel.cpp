#include "FileListPanel.h"

namespace lwp::csp {

void CFileListPanel::Attach(CharacterList *list) {
  characters = list;
}

void CFileListPanel::Show() {}

} // namespace lwp::csp
