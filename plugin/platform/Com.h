// COM for the calling thread, for as long as one scope lasts (Windows); on POSIX a stand-in that
// tests can make fail.
#pragma once

namespace plat {

class CComScope {
public:
  CComScope();
  CComScope(const CComScope &) = delete;
  CComScope &operator=(const CComScope &) = delete;
  ~CComScope(); // uninitialises when the initialisation succeeded
  bool Ok() const { return m_ok; }

private:
  bool m_ok = false;
};

// POSIX only (ignored on Windows): makes every following initialisation fail, or succeed again.
void SetComInitFailure(bool fail);

} // namespace plat
