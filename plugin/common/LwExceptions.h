// The toolkit's exception types. Every host callback catches CBaseEx (see CallbackGuard.h).
#pragma once

#include <cstdint>
#include <string>

namespace lw::ex {

class CBaseEx {
public:
  explicit CBaseEx(std::string message) : m_message(std::move(message)) {}
  CBaseEx(const CBaseEx &) = default;
  CBaseEx &operator=(const CBaseEx &) = default;
  virtual ~CBaseEx() = default;

  uint32_t Code() const { return m_code; }
  const std::string &Message() const { return m_message; }

private:
  uint32_t m_code = 0; // 0 in every exception this module throws
  std::string m_message;
};

// Thrown by command evaluation.
class CEvalEx : public CBaseEx {
public:
  using CBaseEx::CBaseEx;
};

} // namespace lw::ex
