// COM for the calling thread: for as long as one scope lasts, or for the rest of the thread's life
// (Windows); on POSIX a stand-in that tests can make fail.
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

// Initialises COM (apartment model) for the calling thread and never uninitialises it; true for
// a success code (also when the thread had it already).
bool InitializeThreadCom();

// POSIX only (ignored on Windows): makes every following initialisation fail, or succeed again.
void SetComInitFailure(bool fail);

} // namespace plat
