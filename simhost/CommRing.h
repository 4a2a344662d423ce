// "LW Communication Ring": topics on which modules send each other events. A message reaches
// every listener of its topic in attach order, before the send returns.
#pragma once

#include "Transcript.h"

#include <lwcommring.h>

#include <string>
#include <vector>

namespace sim {

class CommRing {
public:
  explicit CommRing(Transcript &log);
  CommRing(const CommRing &) = delete;
  CommRing &operator=(const CommRing &) = delete;

  // The service record; its functions reach the current host's ring.
  LWCommRingFuncs *Funcs() { return &m_funcs; }

  // Attaches (with a "ring attach" line); 0 for a null topic or listener.
  int Attach(const char *topic, void *client, LWCommRingListener *listener);
  // Detaches every listener of the client from the topic (with a "ring detach" line).
  void Detach(const char *topic, void *client);
  // A "ring message" line, then every listener of the topic attached when the send began.
  void Message(const char *topic, int eventCode, void *eventData);
  // Number of listeners attached to the topic.
  size_t ListenerCount(const std::string &topic) const;

private:
  struct Listener {
    std::string topic;
    void *client;
    LWCommRingListener *listener;
  };
  Transcript &m_log;
  LWCommRingFuncs m_funcs{};
  std::vector<Listener> m_listeners;
};

} // namespace sim
