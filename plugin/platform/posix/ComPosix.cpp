/*
 * Simulates COM start-up with one process-wide flag that decides whether later initialisations
 * succeed.
 */
#include "../Com.h"

namespace plat {

namespace {
bool g_comInitFails = false;
}

CComScope::CComScope() : m_ok(!g_comInitFails) {}

CComScope::~CComScope() = default;

bool InitializeThreadCom() {
  return !g_comInitFails;
}

void SetComInitFailure(bool fail) {
  g_comInitFails = fail;
}

} // namespace plat
