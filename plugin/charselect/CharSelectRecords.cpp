#include "CharSelectRecords.h"

#include <unordered_map>

namespace lwp::csp {

namespace {

Serial NextSerial() {
  static Serial s_next = 0;
  return ++s_next;
}

// Every tab that exists, by serial. Function-local so that tabs destroyed at process exit (the
// lists' static default elements) still find it.
std::unordered_map<Serial, CTab *> &LiveTabs() {
  static std::unordered_map<Serial, CTab *> *s_tabs = new std::unordered_map<Serial, CTab *>();
  return *s_tabs;
}

} // namespace

// --- CButton -----------------------------------------------------------------------------------

CButton::CButton() : m_serial(NextSerial()) {}

CButton::CButton(const CButton &other) : m_serial(NextSerial()) {
  *this = other;
}

CButton &CButton::operator=(const CButton &other) {
  if (&other == this)
    return *this;
  text = other.text;
  u = other.u;
  v = other.v;
  w = other.w;
  h = other.h;
  tcol = other.tcol;
  ncol = other.ncol;
  nalp = other.nalp;
  scol = other.scol;
  salp = other.salp;
  unsel = other.unsel;
  clone = other.clone;
  commands = other.commands;
  return *this;
}

// --- CTab --------------------------------------------------------------------------------------

CTab::CTab() : m_serial(NextSerial()) {
  LiveTabs()[m_serial] = this;
}

CTab::CTab(const CTab &other) : CTab() {
  *this = other;
}

CTab &CTab::operator=(const CTab &other) {
  if (&other == this)
    return *this;
  name = other.name;
  image = other.image;
  buttons = other.buttons;
  clone = other.clone;
  type = other.type;
  return *this;
}

CTab::~CTab() {
  // The clone table goes first, then the texts and buttons in reverse order of declaration.
  clones.clear();
  LiveTabs().erase(m_serial);
}

CTab *CTab::FindLive(Serial serial) {
  const auto it = LiveTabs().find(serial);
  return it == LiveTabs().end() ? nullptr : it->second;
}

} // namespace lwp::csp
