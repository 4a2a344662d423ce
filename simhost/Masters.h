// Master handlers in the simulated scene: instances created when a handler is applied and
// destroyed when it is removed or the scene is cleared, their description, flags and event
// callbacks, their master interface, and their state saved into and loaded from a scene file.
#pragma once

#include "Transcript.h"

#include <lwmaster.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class Host;

struct MasterInstance {
  int id = 0; // 1, 2, ... in creation order over the host's life
  std::string server;
  LWMasterHandler handler{}; // as the activation filled it
  LWInstance instance = nullptr;
  void *interfacePanel = nullptr; // the XPanel its master interface returned last
  unsigned flags = 0;             // what its flags callback answered after create
};

// How the next load-state call goes wrong (each switch applies to one load).
struct StateFaults {
  int failingRead = 0;  // the n-th read call (from 1) fails; 0 none
  long truncateAt = -1; // the state holds only its first n bytes; -1 all
};

class Masters {
public:
  Masters(Host &host, Transcript &log) : m_host(host), m_log(log) {}
  Masters(const Masters &) = delete;
  Masters &operator=(const Masters &) = delete;

  // "ApplyServer MasterHandler <server>": activates the handler, creates an instance and adds it
  // to the scene; then asks its description and flags. 1 when an instance was added, else 0.
  int Apply(const std::string &server);
  // Destroys one instance; false when no instance has that id.
  bool Remove(int id);
  // Destroys every instance, newest first.
  void Clear();
  const std::vector<MasterInstance> &Instances() const { return m_instances; }
  MasterInstance *Find(int id);

  // Calls every instance's event callback with a command event for the line.
  void CommandEvent(const std::string &line);
  // Sends a scene notification (event code and data) to every instance whose flags ask for
  // them; `what` names the data in the transcript ("" for none).
  void Notify(int code, void *data, const std::string &what = "");

  // Activates the server's MasterInterface for the instance (id 0: a null instance). Returns the
  // activation result, or -1 for an unknown id.
  int OpenInterface(int id);

  // The instance's saved state; empty when it has no save callback.
  std::vector<uint8_t> SaveState(const MasterInstance &master);
  // Loads the bytes into the instance through its load callback, with the faults set by Faults().
  void LoadState(const MasterInstance &master, const std::vector<uint8_t> &bytes);
  StateFaults &Faults() { return m_faults; }

  // Writes every instance's server and state to a scene file; false when it cannot be written.
  bool SaveScene(const std::string &path);
  // Clears the scene, then applies each stored server and loads its state. False, with the
  // reason in `error` and nothing changed, when the file cannot be read or is not a scene file.
  bool LoadScene(const std::string &path, std::string *error = nullptr);

private:
  std::string Name(const MasterInstance &m) const;

  Host &m_host;
  Transcript &m_log;
  std::vector<MasterInstance> m_instances;
  int m_nextId = 1;
  StateFaults m_faults;
};

} // namespace sim
