#include "../Com.h"

#include <objbase.h>

namespace plat {

CComScope::CComScope() : m_ok(SUCCEEDED(CoInitialize(nullptr))) {}

CComScope::~CComScope() {
  if (m_ok)
    CoUninitialize();
}

void SetComInitFailure(bool) {}

} // namespace plat
