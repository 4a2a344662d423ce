// Helpers of the bind operations (the operations themselves are members of CClipSet) and the
// value texts of bound channels.
#pragma once

#include <lwrender.h>

#include <string>

namespace lwp::poseclip {

class CBindMap;

// The channel's value at the scene time; 0.0 for a binding without item or channel handle.
double SceneValue(const CBindMap &map);
// The host's name of the item; "" for a null handle (the host is not asked).
std::string ItemName(LWItemID item);
// For a bone, its first ancestor that is no bone; null for other items and for a bone whose
// ancestors are all bones.
LWItemID BoneObject(LWItemID item);
// Whether the toggles choose a channel of this path for removal: its kind's toggle, or, for a
// channel of another kind, all four toggles.
bool KindChosen(const std::string &channel, bool position, bool rotation, bool scale, bool morph);
// The value text of the edit panel's channel list: "%.3f m", degrees from radians "%.3f deg", a
// plain "%.3f", percent "%.3f %", or "Not Found" for a channel of another kind.
std::string FormatChannelValue(const std::string &channel, double value);

} // namespace lwp::poseclip
