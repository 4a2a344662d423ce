// The character select panel's record tree: characters own tabs, tabs own buttons. One
// instance's CPtrArray<CCharacter> owns every record below it; views and undo records only refer
// into it (by index, or by pointer checked against a serial number).
#pragma once

#include "../common/CPtrArray.h"
#include "../common/CStr.h"

#include <cstdint>
#include <vector>

namespace lwp::csp {

// Run-time identity of a button or a tab: unique for the process, never saved, never copied by
// assignment, so that a record that outlived its object can tell that it is gone.
using Serial = uint64_t;

// One red, green, blue colour.
struct CColor {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const CColor &) const = default;
};

class CButton {
public:
  CButton();
  // A copy has the source's fields and a serial of its own.
  CButton(const CButton &other);
  // Copies every field, the label and the command lines included; keeps this button's serial.
  CButton &operator=(const CButton &other);

  Serial GetSerial() const { return m_serial; }

  CStr text;                  // label
  double u = 0.0;             // horizontal centre, percent of the displayed picture width
  double v = 0.0;             // vertical centre, percent of the displayed picture height
  int32_t w = 0;              // width in canvas pixels
  int32_t h = 0;              // height in canvas pixels
  CColor tcol{0, 0, 0};       // label colour: red 0 draws black, any other red white
  CColor ncol{255, 255, 255}; // fill when not selected
  double nalp = 100.0;        // opacity of the normal fill, percent
  CColor scol{0, 255, 0};     // fill when selected
  double salp = 100.0;        // opacity of the selected fill, percent
  int32_t unsel = 1;          // "Toggle item select"
  int32_t clone = 1;          // "Enable clone select"
  CPtrArray<CStr> commands;   // command lines in order

private:
  friend class CUndoRecord; // gives a restored button the identity it had before its deletion
  Serial m_serial;
};

// Host item handles as the clone table keeps them.
using ItemId = void *;

class CTab {
public:
  CTab();
  CTab(const CTab &other);
  // Copies name, image, buttons (deep), clone base and type; keeps this tab's clone table and
  // serial.
  CTab &operator=(const CTab &other);
  ~CTab();

  Serial GetSerial() const { return m_serial; }
  // The live tab with that serial, or null when it has been destroyed.
  static CTab *FindLive(Serial serial);

  // Rebuilds the clone table from the scene: one clone for every item of `type` whose name
  // begins with the clone base, holding its descendants depth first and then the item itself.
  // Nothing, the table kept, when the base is empty.
  void GatherClones();
  // Takes the base (the first selected item's name with its number suffix cut, and a blank) and
  // the type from the host's selection, then gathers. Nothing when the selection is empty or
  // begins with a bone; throws lw::ex::CBaseEx when the selection cannot be read.
  void RegisterCloneBase();

  CStr name;
  CStr image;                              // background picture path; empty = none
  CPtrArray<CButton> buttons;              // drawing order; hit tests go from the last to the first
  CStr clone;                              // clone base; empty = no clones
  int32_t type = 0;                        // host item type of the clone items
  std::vector<std::vector<ItemId>> clones; // run-time clone table; never saved, never copied

private:
  Serial m_serial;
};

class CCharacter {
public:
  CCharacter() = default;
  CCharacter(const CCharacter &other) = default;
  // Copies the name and assigns the tab list tab by tab (the copies' clone tables are empty).
  CCharacter &operator=(const CCharacter &other) = default;

  CStr name;
  CPtrArray<CTab> tabs;
};

using CharacterList = CPtrArray<CCharacter>;

} // namespace lwp::csp
