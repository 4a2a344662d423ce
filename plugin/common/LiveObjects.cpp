#include "LiveObjects.h"

#include <unordered_map>

namespace lw {

namespace {

uint64_t g_lastSerial = 0;
bool g_registryGone = false;

// Destroyed with the module's statics (an unloaded module leaves nothing behind); a mark or a
// guard used after that finds nothing.
struct CRegistry {
  std::unordered_map<uint64_t, void *> objects;
  ~CRegistry() { g_registryGone = true; }
};

std::unordered_map<uint64_t, void *> *Registry() {
  static CRegistry registry;
  return g_registryGone ? nullptr : &registry.objects;
}

} // namespace

CLifeMark::CLifeMark(void *object) : m_serial(++g_lastSerial) {
  if (auto *objects = Registry())
    objects->emplace(m_serial, object);
}

CLifeMark::~CLifeMark() {
  if (auto *objects = Registry())
    objects->erase(m_serial);
}

void *FindLiveObject(uint64_t serial) {
  auto *objects = serial ? Registry() : nullptr;
  if (!objects)
    return nullptr;
  const auto found = objects->find(serial);
  return found == objects->end() ? nullptr : found->second;
}

} // namespace lw
