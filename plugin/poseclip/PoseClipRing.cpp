/*
 * Serves the two ring topics through the main panel's current positions. A selection looks the
 * names up in the instance's characters, stores the positions found in the panel and notifies the
 * instance; a query turns the stored positions back into pointers for the sender. Each listener
 * checks instance, event code and event data before passing them on.
 */
#include "PoseClipRing.h"

#include "PoseClipInstance.h"
#include "PoseClipPanel.h"

#include "../common/CallbackGuard.h"

namespace lwp::poseclip {

namespace {

void Select(CPoseClipInstance &self, const CSelectMessage &message) {
  CPoseClipPanel &panel = *self.mainPanel;
  const size_t c = FindCharacter(self.characters, message.character);
  if (c < self.characters.size()) {
    panel.character = static_cast<uint32_t>(c);
    // The old clone and clip set positions belonged to the previous character. An unknown clip set
    // name leaves position 0.
    panel.clone = 0;
    panel.clipSet = 0;
    if (!message.clipSet.empty()) {
      const std::vector<CClipSet> &sets = self.characters[c].clipSets;
      const size_t s = FindClipSet(sets, message.clipSet);
      if (s < sets.size())
        panel.clipSet = static_cast<uint32_t>(s);
    }
  }
  // The instance is none of its panels: every open one refreshes.
  self.NotifyChanged(&self);
}

void Answer(CPoseClipInstance &self, CKeyControlReply &reply) {
  // Cleared before the checks, so that each early return reads as no answer.
  reply.instance = nullptr;
  const CPoseClipPanel &panel = *self.mainPanel;
  // Stored positions can outlast an edit of the library, so both are compared with the current
  // list sizes before indexing.
  if (!panel.isOpen || panel.character >= self.characters.size())
    return;
  CPoseCharacter &character = self.characters[panel.character];
  if (panel.clipSet >= character.clipSets.size())
    return;
  reply.instance = &self;
  reply.character = &character;
  reply.clipSet = &character.clipSets[panel.clipSet];
  reply.clone = static_cast<int32_t>(panel.clone);
}

} // namespace

void OnSelectRingEvent(void *instance, void *, int eventCode, void *eventData) {
  lw::GuardCallback([&] {
    const auto *message = static_cast<const CSelectMessage *>(eventData);
    if (instance && eventCode == kSelectEvent && message && !message->character.empty())
      Select(*static_cast<CPoseClipInstance *>(instance), *message);
  });
}

void OnKeyControlRingEvent(void *instance, void *, int eventCode, void *eventData) {
  lw::GuardCallback([&] {
    auto *reply = static_cast<CKeyControlReply *>(eventData);
    if (instance && reply && (eventCode == kKeyControlQuery || eventCode == kKeyControlQueryAlso))
      Answer(*static_cast<CPoseClipInstance *>(instance), *reply);
  });
}

} // namespace lwp::poseclip
