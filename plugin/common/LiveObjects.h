// Objects whose life a modal call may end, and the test that code returning from one makes.
//
// A master-handler instance (and the panels and views it owns) ends when the scene is cleared or
// the instance is removed, also while one of its blocking dialogs, menus or requesters is open.
// Such an object holds a CLifeMark while it lives: the mark registers the object under a serial
// number that no later object is given, so a new object at the same address is never taken for
// the old one. Code that calls a modal function takes a CLiveGuard of the mark before the call
// and asks it, before it touches the object or anything the object owns again; after the call
// nothing reached through a pointer or reference taken before it is used (records are looked up
// again by index).
//
// Host callbacks whose user data is the ticket of a mark (CLifeMark::Ticket) find the object with
// FindLive: null once the object has ended, without reading the ended object's memory.
#pragma once

#include <cstdint>

namespace lw {

class CLifeMark {
public:
  // Registers `object` under a new serial number.
  explicit CLifeMark(void *object);
  // Unregisters: from now on the serial names nothing.
  ~CLifeMark();
  CLifeMark(const CLifeMark &) = delete;
  CLifeMark &operator=(const CLifeMark &) = delete;

  uint64_t Serial() const { return m_serial; }
  // The serial as the user data of host callbacks (never null).
  void *Ticket() const { return reinterpret_cast<void *>(static_cast<uintptr_t>(m_serial)); }

private:
  uint64_t m_serial;
};

// The object registered under the serial, or null when it has ended (or never lived).
void *FindLiveObject(uint64_t serial);

// The object behind a ticket that a mark of a T gave; null for an ended object or a null ticket.
template <class T> T *FindLive(const void *ticket) {
  return static_cast<T *>(FindLiveObject(reinterpret_cast<uintptr_t>(ticket)));
}

// Taken before a modal call; true while the marked object still lives.
class CLiveGuard {
public:
  explicit CLiveGuard(const CLifeMark &mark) : m_serial(mark.Serial()) {}
  // A guard of nothing: never alive.
  CLiveGuard() = default;

  bool Alive() const { return FindLiveObject(m_serial) != nullptr; }
  explicit operator bool() const { return Alive(); }

private:
  uint64_t m_serial = 0;
};

} // namespace lw
