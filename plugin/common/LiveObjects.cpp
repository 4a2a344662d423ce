#include "LiveObjects.h"

#include <unordered_map>

namespace lw {

namespace {

// Never destroyed: marks of static objects may end after every other static.
std::unordered_map<uint64_t, void *> &Registry() {
  static auto *registry = new std::unordered_map<uint64_t, void *>();
  return *registry;
}

uint64_t g_lastSerial = 0;

} // namespace

CLifeMark::CLifeMark(void *object) : m_serial(++g_lastSerial) {
  Registry().emplace(m_serial, object);
}

CLifeMark::~CLifeMark() {
  Registry().erase(m_serial);
}

void *FindLiveObject(uint64_t serial) {
  if (!serial)
    return nullptr;
  const auto found = Registry().find(serial);
  return found == Registry().end() ? nullptr : found->second;
}

} // namespace lw
