// The pose clip library's two Communication Ring topics, through which other plug-ins of the
// same process select a character and clip set, and ask what the library is working on.
//
// Both records travel as the event data of a ring message and hold C++ library types: a module
// that sends or reads them must be built with the same compiler and standard library as this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lwp::poseclip {

class CPoseClipInstance;
class CPoseCharacter;
class CClipSet;

// Selects a character and clip set in every instance's main panel. The library's own Open
// command sends it; other plug-ins may too.
inline constexpr char kSelectTopic[] = "KZ_ATT_POSECLIP";
inline constexpr int kSelectEvent = 0;

// Asks for the current character, clip set and clone. The library never sends it.
inline constexpr char kKeyControlTopic[] = "KZ_ATS_KEYCONTROL";
inline constexpr int kKeyControlQuery = 0;
inline constexpr int kKeyControlQueryAlso = 1; // answered exactly like kKeyControlQuery

// Event data of kSelectEvent; the sender owns it and may discard it once the send returns.
struct CSelectMessage {
  std::string character; // compared with a character's name; empty: select nothing
  std::string clipSet;   // a clip set of that character; empty: not given
};

// Event data of the key-control queries: the sender's record, filled by every listener in turn.
// The pointers point into the answering instance's library and stay valid until the library is
// next edited or the instance ends; read them right after the send returns.
struct CKeyControlReply {
  CPoseClipInstance *instance; // null: no answer
  CPoseCharacter *character;   // the main panel's current character
  CClipSet *clipSet;           // the main panel's current clip set
  int32_t clone;               // the current clone (0 the character itself, k clone k)
  // The fields after `instance` are written only together with a non-null `instance`.
};

// Peers rely on this layout.
static_assert(sizeof(void *) == 8, "the ring records are laid out for 64-bit modules");
static_assert(offsetof(CKeyControlReply, instance) == 0);
static_assert(offsetof(CKeyControlReply, character) == 8);
static_assert(offsetof(CKeyControlReply, clipSet) == 16);
static_assert(offsetof(CKeyControlReply, clone) == 24);
static_assert(sizeof(CKeyControlReply) == 32);

// The listeners; the client data is the instance. Both ignore other event codes and null event
// data.
//
// OnSelectRingEvent: for a non-empty character name, selects the first character of that name
// (clone 0; its clip set of the given name, else its first) in the main panel, open or not, and
// refreshes the instance's open panels even when no character has that name.
void OnSelectRingEvent(void *instance, void *portData, int eventCode, void *eventData);
// OnKeyControlRingEvent: clears the reply's instance, then, while the main panel is open on a
// valid character and clip set, answers with them and the clone.
void OnKeyControlRingEvent(void *instance, void *portData, int eventCode, void *eventData);

} // namespace lwp::poseclip
