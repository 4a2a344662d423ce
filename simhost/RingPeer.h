// Another plug-in of the host's process, as scenarios play it on the pose clip library's two
// ring topics (docs/ring-topics.md). It knows the library only as such a peer does: it builds
// the topics' records from their published layout, sends them through the "LW Communication
// Ring" service and reads the reply record right after the send returns. The records hold C++
// library types, so this works only because the host and the module are built with the same
// compiler and standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class Host;

namespace peer {

inline constexpr char kSelectTopic[] = "KZ_ATT_POSECLIP";
inline constexpr char kKeyControlTopic[] = "KZ_ATS_KEYCONTROL";

// Event data of "KZ_ATT_POSECLIP".
struct SelectMessage {
  std::string character;
  std::string clipSet;
};

// The leading fields of the library's character and clip-set records, which a peer may read.
struct Character {
  std::vector<std::string> names; // entry 0 the character's name, entry k clone k's
};
struct ClipSet {
  std::string name;
};

// Event data of "KZ_ATS_KEYCONTROL": 32 bytes, filled by the listeners.
struct KeyControlReply {
  const void *instance;
  const Character *character;
  const ClipSet *clipSet;
  int32_t clone;
};
static_assert(sizeof(KeyControlReply) == 32);

} // namespace peer

// Sends "KZ_ATT_POSECLIP" with a select record of the two names, after a "peer send" line.
void PeerSendSelect(Host &host, int eventCode, const std::string &character,
                    const std::string &clipSet);
// Sends "KZ_ATS_KEYCONTROL" with a reply record made as a sender makes it (its instance field
// pointing at the record itself, which no module's instance is; null pointers; clone -1), after
// a "peer send" line. Returns how the record read once the send returned, as the text of the
// "peer reply" line.
std::string PeerQueryKeyControl(Host &host, int eventCode);
// Sends any topic with null event data, after a "peer send" line.
void PeerSendNull(Host &host, const std::string &topic, int eventCode);

} // namespace sim
