#include "../Com.h"

#include <objbase.h>

namespace plat {

CComScope::CComScope() : m_ok(SUCCEEDED(CoInitialize(nullptr))) {}

CComScope::~CComScope() {
  if (m_ok)
    CoUninitialize();
}

bool InitializeThreadCom() {
  // S_FALSE (already initialised on this thread) is a success code too.
  return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void SetComInitFailure(bool) {}

} // namespace plat
