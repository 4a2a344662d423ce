// The language choice of both tools' texts.
#pragma once

#include <lwglobal.h>
#include <lwservices.h>

#include <cstdint>

namespace lw {

// True when the low 16 bits of the host's "Locale Info" value (asked for transiently) are 1041;
// false for any other value, a refusal or a null global function.
inline bool IsJapaneseLocale(GlobalFunc *global) {
  const uint32_t locale = global ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
                                       global(LWLOCALEINFO_GLOBAL, GFUSE_TRANSIENT)))
                                 : 0;
  return (locale & 0xFFFF) == LWLOCALEID_JAPANESE;
}

} // namespace lw
