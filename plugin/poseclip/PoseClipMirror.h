// The mirror tool of one pose clip instance: pairs every clone-0 channel of the main panel's
// current clip set with its counterpart on the other side of the rig (found by replacing a name
// pattern in the item and channel names) and, on "Run", keys the source values, signs flipped
// for the mirror axis, into the counterparts at the current time; or exchanges each pair.
//
// Rows are made anew on every Refresh: row i belongs to clone-0 binding i. A row's records are
// used for their texts and handles only: a name the scene does not know shows with the prefix
// "-", a centre row (an item mirrored onto itself) with "*", and a row without counterpart has
// an empty target.
#pragma once

#include "PoseClipRecords.h"

#include "../common/LiveObjects.h"

#include <lwpanel.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// The panel's controls, in the order they are built.
enum EMirrorControl : uint32_t {
  kMirrorMode,
  kMirrorAxis,
  kMirrorItemFrom,
  kMirrorItemTo,
  kMirrorChannelFrom,
  kMirrorChannelTo,
  kMirrorList,
  kMirrorBorder,
  kMirrorRemove,
  kMirrorRun,
  kMirrorControlCount
};

// Mirror modes and axes, as the Mode popup and the Axis choice number them.
enum EMirrorMode : uint32_t { kValueCopy = 0, kValueExchange = 1, kValueExchangeCentre = 2 };
enum EMirrorAxis : uint32_t { kAxisNone = 0, kAxisX = 1, kAxisY = 2, kAxisZ = 3 };

// The value as it lands on the other side: `value` times -1 where the axis flips the channel
// ("Position.X", "Rotation.H" and "Rotation.B" for X; "Position.Y", "Rotation.P", "Rotation.B"
// for Y; "Position.Z", "Rotation.H", "Rotation.P" for Z), else unchanged (every other channel
// name, axis None and any unknown axis).
double MirrorSign(const std::string &channel, uint32_t axis, double value);

class CMirrorPanel {
public:
  explicit CMirrorPanel(CPoseClipInstance *owner) : instance(owner) {}
  CMirrorPanel(const CMirrorPanel &) = delete;
  CMirrorPanel &operator=(const CMirrorPanel &) = delete;

  // Builds the panel and its controls and lays them out for 620 x 420; nothing when it exists.
  void Create();
  // Writes mode, axis and patterns into the controls and makes the rows anew from the main
  // panel's current clip set. Nothing while not built.
  void Refresh();
  // The run: reads the value of every source and target at the current time, then keys them
  // (targets from sources; in the exchange modes also sources from targets) and asks the host
  // to redraw. Rows without both envelopes are skipped.
  void Apply();

  // --- List items -----------------------------------------------------------------------------
  int RowCount() const;
  // Row -1: the column titles (column 4 null); a row: source item, source channel, target item,
  // target channel; null for anything else.
  const char *CellText(int row, int column) const;
  static int ColumnWidth(int column);

  // --- Events ---------------------------------------------------------------------------------
  void OnModeAxis(LWControl *control);
  void OnPatternEdit(LWControl *control);
  // Removes the list's selected row's binding from the clip set, at once.
  void OnRemove();
  void OnRun();
  void OnClose();
  void OnResize(int width, int height);

  std::string title;
  LWPanelID panel = nullptr; // null until first built; the instance closes and destroys it
  std::array<LWControl *, kMirrorControlCount> controls{};
  uint32_t isOpen = 0;
  CPoseClipInstance *instance; // the owner (not owned)
  BindList sources;            // one row per clone-0 binding of the current clip set
  BindList targets;            // the counterpart of each row, same position
  uint32_t mode = kValueCopy;
  uint32_t axis = kAxisX;
  std::string itemFrom = "_L", itemTo = "_R";
  std::string channelFrom = "_L", channelTo = "_R";
  // The user data of every callback of the panel is life.Ticket(): a callback that arrives after
  // the panel ended finds nothing.
  lw::CLifeMark life{this};

private:
  void MakeRow(const CBindMap &binding);
};

} // namespace lwp::poseclip
