/*
 * Passes events between listeners by topic, synchronously. The C functions of the service record
 * carry no ring pointer, so they look up the current host and forward to its ring; without a host,
 * attaching answers 0 and the other two do nothing. Attach, Detach and Message share one listener
 * list and log to the transcript.
 */
#include "CommRing.h"

#include "Host.h"

#include <algorithm>

namespace sim {

namespace {

std::string Quoted(const char *topic) {
  return "\"" + std::string(topic ? topic : "") + "\"";
}

CommRing *Ring() {
  Host *host = Host::Current();
  return host ? &host->Ring() : nullptr;
}

extern "C" int SimRingAttach(const char *topic, void *client, LWCommRingListener *listener) {
  CommRing *ring = Ring();
  return ring ? ring->Attach(topic, client, listener) : 0;
}

extern "C" void SimRingDetach(const char *topic, void *client) {
  if (CommRing *ring = Ring())
    ring->Detach(topic, client);
}

extern "C" void SimRingMessage(const char *topic, int eventCode, void *eventData) {
  if (CommRing *ring = Ring())
    ring->Message(topic, eventCode, eventData);
}

} // namespace

CommRing::CommRing(Transcript &log) : m_log(log) {
  m_funcs = {SimRingAttach, SimRingDetach, SimRingMessage};
}

int CommRing::Attach(const char *topic, void *client, LWCommRingListener *listener) {
  if (!topic || !listener)
    return 0;
  // Duplicates are kept: a client attached twice to a topic is called twice per message, and one
  // Detach removes both entries.
  m_listeners.push_back({topic, client, listener});
  m_log.Add("ring attach " + Quoted(topic));
  return 1;
}

void CommRing::Detach(const char *topic, void *client) {
  const std::string name = topic ? topic : "";
  std::erase_if(m_listeners,
                [&](const Listener &l) { return l.topic == name && l.client == client; });
  m_log.Add("ring detach " + Quoted(topic));
}

void CommRing::Message(const char *topic, int eventCode, void *eventData) {
  const std::string name = topic ? topic : "";
  // The send works on a copy because a listener may attach or detach while it runs, which would
  // invalidate iterators into m_listeners. A listener detached during the send is therefore still
  // called for this message.
  std::vector<Listener> listeners;
  std::copy_if(m_listeners.begin(), m_listeners.end(), std::back_inserter(listeners),
               [&](const Listener &l) { return l.topic == name; });
  m_log.Add("ring message " + Quoted(topic) + " " + std::to_string(eventCode) + " to " +
            std::to_string(listeners.size()) + " listeners");
  for (const Listener &l : listeners)
    l.listener(l.client, nullptr, eventCode, eventData);
}

size_t CommRing::ListenerCount(const std::string &topic) const {
  return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                           [&](const Listener &l) { return l.topic == topic; }));
}

} // namespace sim
