/*
 * Runs the master handlers of the simulated scene: it activates a server, creates an instance from
 * the handler that the activation fills in, passes events to the instances and stores their state
 * as hex text in the scene's JSON. Callbacks may run commands that change the instance list, so
 * Apply, Remove and the event methods work on copies, and results are written back through a new
 * lookup by id. Saving collects the state of one instance after another. Loading decodes the whole
 * list of stored masters before it clears the scene, then applies each server and loads its state
 * in file order.
 */
#include "Masters.h"

#include "Host.h"
#include "Requesters.h"
#include "Scene.h"
#include "StateStream.h"

#include <lwmodule.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// Writes two lower-case digits a byte, the high half first: 0x3a becomes "3a". FromHex accepts
// only this form.
std::string Hex(const std::vector<uint8_t> &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Upper-case digits and odd lengths are refused, while an empty text gives an empty list and true.
// After a bad digit `bytes` keeps what was decoded before it, so callers must drop it on false.
// "3a" is read as 3 * 16 + 10 = 58.
bool FromHex(const std::string &text, std::vector<uint8_t> &bytes) {
  if (text.size() % 2)
    return false;
  const auto nibble = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

} // namespace

std::string Masters::Name(const MasterInstance &m) const {
  return QuoteText(m.server) + " #" + std::to_string(m.id);
}

// The pointer goes into the vector, so adding or removing an instance can invalidate it. Look the
// id up again after any callback instead of keeping the pointer.
MasterInstance *Masters::Find(int id) {
  for (auto &m : m_instances)
    if (m.id == id)
      return &m;
  return nullptr;
}

int Masters::Apply(const std::string &server) {
  MasterInstance m;
  m.server = server;
  if (m_host.Activate(LWMASTER_HCLASS, server, LWMASTER_VERSION, &m.handler) != AFUNC_OK)
    return 0;
  if (!m.handler.inst || !m.handler.inst->create) {
    m_log.Add("instance create " + QuoteText(server) + " failed: no instance callbacks");
    return 0;
  }
  LWError error = nullptr;
  // The error text is looked at only when create returns no instance; it may still be null then.
  m.instance = m.handler.inst->create(m.handler.inst->priv, nullptr, &error);
  if (!m.instance) {
    m_log.Add("instance create " + QuoteText(server) +
              " failed: " + EscapeText(error ? error : "null"));
    return 0;
  }
  // The id is taken only after create has succeeded, so a failed apply uses up no number, and the
  // id of a removed instance does not come back.
  m.id = m_nextId++;
  m_instances.push_back(m);
  m_log.Add("instance create " + Name(m));
  // A copy: the callbacks may run commands that add or remove instances.
  const MasterInstance added = m_instances.back();
  if (added.handler.inst->descln)
    m_log.Add("instance " + Name(added) + " describes " +
              QuoteText(added.handler.inst->descln(added.instance)));
  // Until this answer is stored the instance counts as having flags 0, so Notify passes it by. The
  // new lookup is needed because the callback may have removed the instance or moved the vector's
  // storage.
  if (added.handler.flags) {
    const unsigned flags = added.handler.flags(added.instance);
    m_log.Add("instance " + Name(added) + " flags " + std::to_string(flags));
    if (MasterInstance *still = Find(added.id))
      still->flags = flags;
  }
  return 1;
}

bool Masters::Remove(int id) {
  for (size_t i = 0; i < m_instances.size(); ++i) {
    if (m_instances[i].id != id)
      continue;
    // The entry leaves the list before its destroy callback runs, so commands run from that
    // callback cannot find or destroy it a second time. The copy keeps the handler and the
    // instance for the calls below.
    const MasterInstance m = m_instances[i];
    m_instances.erase(m_instances.begin() + static_cast<long>(i));
    if (m.handler.inst && m.handler.inst->destroy)
      m.handler.inst->destroy(m.instance);
    m_log.Add("instance destroy " + Name(m));
    return true;
  }
  return false;
}

void Masters::Clear() {
  // Remove erases the entry before it calls out, so each pass makes progress. Instances that a
  // destroy callback adds are destroyed here too, since the list is tested again each time.
  while (!m_instances.empty())
    Remove(m_instances.back().id);
}

void Masters::CommandEvent(const std::string &line) {
  // The size is read again on each pass and the entry is copied, as the callback may change the
  // list; an instance added at its end during the loop gets the event too. Unlike Notify, this
  // does not look at the instance's flags.
  for (size_t i = 0; i < m_instances.size(); ++i) {
    const MasterInstance m = m_instances[i];
    if (!m.handler.event)
      continue;
    LWMasterAccess access{LWEVNT_COMMAND, const_cast<char *>(line.c_str()), nullptr,
                          Host::CommandFunction()};
    const double result = m.handler.event(m.instance, &access);
    // A stream prints a whole result without decimals, "1" where std::to_string would give
    // "1.000000".
    std::ostringstream text;
    text << result;
    m_log.Add("instance " + Name(m) + " event command -> " + text.str());
  }
}

void Masters::Notify(int code, void *data, const std::string &what) {
  // A copy: the callbacks may run commands that add or remove instances.
  const std::vector<MasterInstance> instances = m_instances;
  for (const MasterInstance &m : instances) {
    // The lookup skips instances that an earlier callback of this round removed. Those added
    // during the round are not in the copy and get nothing.
    if (!m.handler.event || !(m.flags & LWMASTF_RECEIVE_NOTIFICATIONS) || !Find(m.id))
      continue;
    LWMasterAccess access{code, data, nullptr, Host::CommandFunction()};
    const double result = m.handler.event(m.instance, &access);
    std::ostringstream text;
    text << result;
    m_log.Add("instance " + Name(m) + " event " + std::to_string(code) +
              (what.empty() ? "" : " " + what) + " -> " + text.str());
  }
}

int Masters::OpenInterface(int id) {
  MasterInstance *m = id ? Find(id) : nullptr;
  if (id && !m)
    return -1;
  // Server and name are copied before the activation, because `m` may no longer be valid after it.
  // Without an instance there is no server to take, so a fixed one is asked.
  const std::string server = m ? m->server : "KZ:CharSelectManager";
  const std::string name = m ? Name(*m) : "null instance";
  LWInterface local{m ? m->instance : nullptr, nullptr, nullptr, nullptr};
  const int result = m_host.Activate(LWMASTER_ICLASS, server, LWMASTER_VERSION, &local);
  m_log.Add("interface " + name + (local.panel ? " panel" : " no panel"));
  if (MasterInstance *still = id ? Find(id) : nullptr) // the activation may have removed it
    still->interfacePanel = local.panel;
  return result;
}

std::vector<uint8_t> Masters::SaveState(const MasterInstance &m) {
  StateWriter out;
  if (!m.handler.inst || !m.handler.inst->save)
    return out.bytes;
  // The callback writes through `state` and the bytes gather in `out`, which therefore has to
  // outlive the call. An error is only logged: the bytes written up to then are still returned.
  const LWSaveState state = out.State();
  const LWError error = m.handler.inst->save(m.instance, &state);
  m_log.Add("instance save " + Name(m) + " " + std::to_string(out.bytes.size()) + " bytes" +
            (error ? std::string(" error ") + QuoteText(error) : std::string()));
  return out.bytes;
}

void Masters::LoadState(const MasterInstance &m, const std::vector<uint8_t> &bytes) {
  StateReader in;
  in.bytes = bytes;
  // The cut only shortens: with truncateAt 10 a state of 25 bytes keeps 10, and one of 8 bytes
  // keeps all 8.
  if (m_faults.truncateAt >= 0 && static_cast<size_t>(m_faults.truncateAt) < in.bytes.size())
    in.bytes.resize(static_cast<size_t>(m_faults.truncateAt));
  in.failingRead = m_faults.failingRead;
  // The faults are used up before the callback is looked for, so an instance without a load
  // callback spends them as well and they cannot reach a later load.
  m_faults = {};
  if (!m.handler.inst || !m.handler.inst->load)
    return;
  m_log.Add("instance load " + Name(m) + " " + std::to_string(in.bytes.size()) + " bytes");
  const LWLoadState state = in.State();
  const LWError error = m.handler.inst->load(m.instance, &state);
  if (error)
    m_log.Add("instance load " + Name(m) + " error " + QuoteText(error));
}

bool Masters::SaveScene(const std::string &path) {
  nlohmann::json masters = nlohmann::json::array();
  for (size_t i = 0; i < m_instances.size(); ++i) {
    MasterInstance m = m_instances[i];
    masters.push_back({{"server", m.server}, {"state", Hex(SaveState(m))}});
  }
  // The scene is written as text and parsed again so that the masters can be added to the same
  // object. Parsing without exceptions gives a discarded value on failure, which is then replaced
  // by an empty object.
  nlohmann::json scene = nlohmann::json::parse(SaveSceneJson(m_host.GetScene()), nullptr, false);
  if (!scene.is_object())
    scene = nlohmann::json::object();
  scene["masters"] = masters;
  std::ofstream out(path, std::ios::binary);
  out << scene.dump(2) << "\n";
  m_log.Add("scene saved " + QuoteText(path.c_str()));
  return static_cast<bool>(out);
}

namespace {

// One decoded entry of the list. Entries are collected here first, so that a bad one is found
// before any instance is destroyed.
struct StoredMaster {
  std::string server;
  std::vector<uint8_t> state;
};

// The "masters" list of a scene file (none when the key is missing); "" or what is wrong.
std::string ReadMasters(const nlohmann::json &scene, std::vector<StoredMaster> &out) {
  if (!scene.contains("masters"))
    return "";
  const nlohmann::json &masters = scene["masters"];
  if (!masters.is_array())
    return "\"masters\" is not a list";
  for (size_t i = 0; i < masters.size(); ++i) {
    const nlohmann::json &entry = masters[i];
    // Messages count from 1: the entry at index 0 is "master 1".
    const std::string where = "master " + std::to_string(i + 1) + ": ";
    if (!entry.is_object() || !entry.contains("server") || !entry["server"].is_string())
      return where + "no server name";
    // The state may be missing, which leaves it empty; the load callback is then still called,
    // with zero bytes.
    StoredMaster stored{entry["server"].get<std::string>(), {}};
    if (entry.contains("state") &&
        (!entry["state"].is_string() || !FromHex(entry["state"].get<std::string>(), stored.state)))
      return where + "the state is no text of hex digit pairs";
    out.push_back(std::move(stored));
  }
  return "";
}

} // namespace

bool Masters::LoadScene(const std::string &path, std::string *error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
  std::vector<StoredMaster> masters;
  std::string problem;
  // The open test comes first, because an unreadable file gives empty text and would otherwise be
  // reported as not being a JSON object.
  if (!in.is_open())
    problem = "cannot read it";
  else if (scene.is_discarded() || !scene.is_object())
    problem = "not a JSON object";
  else
    problem = ReadMasters(scene, masters);
  // The host's scene is handed over only after the list of masters has decoded, so a bad entry
  // there leaves the scene alone.
  if (problem.empty())
    problem = LoadSceneJson(m_host.GetScene(), text.str());
  if (!problem.empty()) {
    m_log.Add("scene load failed " + QuoteText(path));
    if (error)
      *error = problem;
    return false;
  }
  m_host.SceneChanged();
  Clear();
  m_log.Add("scene load " + QuoteText(path));
  // From here on the load no longer fails as a whole: a stored server that cannot be applied is
  // skipped and the others are still loaded.
  for (const StoredMaster &stored : masters)
    if (Apply(stored.server))
      LoadState(m_instances.back(), stored.state);
  // Sent after the last state is loaded, so that the handlers meet the complete scene.
  Notify(LWEVNT_NOTIFY_SCENE_READY, nullptr);
  return true;
}

} // namespace sim
