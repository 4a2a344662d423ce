/*
 * Plays a second plug-in that talks to the module over the host's communication ring. Each peer
 * function first logs a "peer send" line and then sends its record through the ring's function
 * table; the records live only until that send returns. The key-control query also compares the
 * record with a copy taken before the send and puts the difference into words. Three scenario
 * verbs drive these functions, and two of them share the text of the last reply.
 */
#include "RingPeer.h"

#include "Host.h"
#include "ParseInt.h"
#include "Scenario.h"

#include <memory>

namespace sim {

namespace {

// Goes through the function table and not into the ring directly, the same way a plug-in would.
void Send(Host &host, const char *topic, int eventCode, void *data) {
  LWCommRingFuncs *ring = host.Ring().Funcs();
  ring->ringMessage(topic, eventCode, data);
}

std::string Head(const std::string &topic, int eventCode) {
  return "peer send " + QuoteText(topic) + " " + std::to_string(eventCode);
}

// The master instance the reply names, or null.
const MasterInstance *Answering(Host &host, const void *instance) {
  for (const MasterInstance &m : host.Masters().Instances())
    if (m.instance == instance)
      return &m;
  return nullptr;
}

std::string DescribeReply(Host &host, const peer::KeyControlReply &sent,
                          const peer::KeyControlReply &reply) {
  // This test has to come first: an untouched record still holds its own address as the instance,
  // which would otherwise read as "instance unknown".
  if (reply.instance == sent.instance && reply.character == sent.character &&
      reply.clipSet == sent.clipSet && reply.clone == sent.clone)
    return "as sent";
  if (!reply.instance)
    return "no instance";
  const MasterInstance *master = Answering(host, reply.instance);
  // The character and clip-set pointers are followed only after the instance proved to be a known
  // master.
  if (!master)
    return "instance unknown";
  std::string text = "instance #" + std::to_string(master->id) + " character ";
  // A character with an empty name list reads "null", just like a null pointer.
  text += reply.character && !reply.character->names.empty()
              ? QuoteText(reply.character->names.front())
              : std::string("null");
  text += " clip set ";
  text += reply.clipSet ? QuoteText(reply.clipSet->name) : std::string("null");
  return text + " clone " + std::to_string(reply.clone);
}

// Base 10 keeps a leading zero decimal: "010" is 10, where base 0 would read 8, and "0x10" is
// refused.
bool ParseCode(const std::string &word, int &code) {
  return ParseWholeInt(word, code, 10);
}

} // namespace

void PeerSendSelect(Host &host, int eventCode, const std::string &character,
                    const std::string &clipSet) {
  host.Log().Add(Head(peer::kSelectTopic, eventCode) + " " + QuoteText(character) + " " +
                 QuoteText(clipSet));
  // The sender owns the record and discards it once the send returns.
  auto message = std::make_unique<peer::SelectMessage>(peer::SelectMessage{character, clipSet});
  Send(host, peer::kSelectTopic, eventCode, message.get());
}

std::string PeerQueryKeyControl(Host &host, int eventCode) {
  host.Log().Add(Head(peer::kKeyControlTopic, eventCode) + " reply record");
  peer::KeyControlReply reply{};
  // No master instance can have this address while the record exists, so a listener's answer can
  // be told from the initial value.
  reply.instance = &reply;
  reply.clone = -1;
  // The copy keeps the address of `reply`, not its own, so an unanswered record compares equal in
  // DescribeReply.
  const peer::KeyControlReply sent = reply;
  Send(host, peer::kKeyControlTopic, eventCode, &reply);
  return DescribeReply(host, sent, reply);
}

void PeerSendNull(Host &host, const std::string &topic, int eventCode) {
  host.Log().Add(Head(topic, eventCode) + " null");
  Send(host, topic.c_str(), eventCode, nullptr);
}

// The text is held by a shared pointer that both verbs capture, so it outlives this call and lasts
// as long as either verb does.
void AddRingVerbs(Scenario &s) {
  // What the last key-control reply read when its send returned.
  auto lastReply = std::make_shared<std::string>();
  s.SetVerb("ring-send", [lastReply](VerbCall &c) {
    int code = 0;
    const size_t n = c.words.size();
    // The word count is tested before the words are indexed. A code that does not parse falls
    // through to the usage text, which fails the scenario line.
    if (n >= 2 && c.words[0] == peer::kSelectTopic && n <= 4 && ParseCode(c.words[1], code)) {
      PeerSendSelect(c.host, code, n > 2 ? c.words[2] : "", n > 3 ? c.words[3] : "");
      return std::string();
    }
    if (n == 2 && c.words[0] == peer::kKeyControlTopic && ParseCode(c.words[1], code)) {
      *lastReply = PeerQueryKeyControl(c.host, code);
      return std::string();
    }
    return std::string("usage: ring-send \"KZ_ATT_POSECLIP\" <code> [\"<character>\" [\"<clip "
                       "set>\"]] / ring-send \"KZ_ATS_KEYCONTROL\" <code>");
  });
  s.SetVerb("ring-send-null", [](VerbCall &c) {
    int code = 0;
    if (c.words.size() != 2 || !ParseCode(c.words[1], code))
      return std::string("usage: ring-send-null \"<topic>\" <code>");
    PeerSendNull(c.host, c.words[0], code);
    return std::string();
  });
  s.SetVerb("show-ring-reply", [lastReply](VerbCall &c) {
    if (!c.words.empty())
      return std::string("usage: show-ring-reply");
    // DescribeReply never returns an empty text, so empty means that no query was sent yet.
    if (lastReply->empty())
      return std::string("no \"KZ_ATS_KEYCONTROL\" message has been sent");
    c.host.Log().Add("peer reply " + *lastReply);
    return std::string();
  });
}

} // namespace sim
