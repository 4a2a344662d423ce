#include "CStr.h"

#include "TextFunctions.h"

#include <cstring>

CStr::~CStr() {
  delete[] m_text;
  m_text = nullptr;
  m_length = 0;
  m_capacity = 0;
}

void CStr::Empty() {
  if (m_text)
    m_text[0] = 0;
  m_length = 0;
}

void CStr::Assign(const char *s) {
  if (s == m_text && s)
    return;
  if (!s || !*s) {
    Empty();
    return;
  }
  const size_t n = std::strlen(s);
  if (m_capacity < n + 1) {
    // s cannot lie inside a buffer too small to hold it, so freeing first is safe.
    char *buffer = new char[n + 1];
    std::memcpy(buffer, s, n + 1);
    delete[] m_text;
    m_text = buffer;
    m_capacity = static_cast<uint32_t>(n + 1);
  } else {
    // s may start inside our own buffer: the regions can overlap.
    std::memmove(m_text, s, n + 1);
  }
  m_length = static_cast<uint32_t>(n);
}

void CStr::AssignConcat(const char *a, const char *b) {
  const size_t la = a ? std::strlen(a) : 0;
  const size_t lb = b ? std::strlen(b) : 0;
  if (la + lb == 0) {
    Empty();
    return;
  }
  char *buffer = new char[la + lb + 1];
  if (la)
    std::memcpy(buffer, a, la);
  if (lb)
    std::memcpy(buffer + la, b, lb);
  buffer[la + lb] = 0;
  // Freed only after both copies, since a or b may point into the old buffer.
  delete[] m_text;
  m_text = buffer;
  m_capacity = static_cast<uint32_t>(la + lb + 1);
  m_length = static_cast<uint32_t>(la + lb);
}

CStr CStr::ReplaceFirst(const char *pattern, const char *replacement) const {
  CStr result;
  if (m_length == 0) {
    result.Assign(Text());
    return result;
  }
  const char *p = pattern ? pattern : "";
  const char *r = replacement ? replacement : "";
  const size_t pl = std::strlen(p);
  const size_t rl = std::strlen(r);
  // A match begins a character: the second byte of a two-byte character is no letter of its own.
  const std::string_view text(m_text, m_length);
  if (const size_t i = lw::FindText(text, {p, pl}); i != std::string_view::npos) {
    const size_t tail = m_length - i - pl;
    char *buffer = new char[i + rl + tail + 1];
    std::memcpy(buffer, m_text, i);
    std::memcpy(buffer + i, r, rl);
    std::memcpy(buffer + i + rl, m_text + i + pl, tail + 1);
    result.Assign(buffer);
    delete[] buffer;
    return result;
  }
  result.Assign(Text());
  return result;
}
