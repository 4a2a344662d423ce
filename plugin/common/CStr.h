// CStr: the toolkit's own C string with an explicit length and capacity. It owns its buffer;
// the bytes are never interpreted as any character set.
#pragma once

#include <cstdint>

class CStr {
public:
  CStr() = default;
  explicit CStr(const char *text) { Assign(text); }
  CStr(const CStr &other) { Assign(other.Text()); }
  CStr &operator=(const CStr &other) {
    Assign(other.Text());
    return *this;
  }
  ~CStr();

  // The text, or "" when there is no buffer.
  const char *Text() const { return m_text ? m_text : ""; }
  uint32_t Length() const { return m_length; }
  // Buffer size in bytes with the terminating zero; 0 when there is no buffer.
  uint32_t Capacity() const { return m_capacity; }
  bool IsEmpty() const { return m_length == 0; }

  // Copies s. Null or "" empties the string and keeps the buffer; a buffer that is large enough
  // is reused, so the capacity never shrinks; otherwise it becomes exactly length + 1. `s` may
  // point into this string's own buffer.
  void Assign(const char *s);
  // a followed by b, in a new buffer of exactly the needed size; an empty result empties the
  // string as Assign("") does.
  void AssignConcat(const char *a, const char *b);
  // A copy with the first occurrence of `pattern` replaced; an empty pattern matches at 0 of a
  // non-empty text; no occurrence, or an empty source, gives an equal copy.
  CStr ReplaceFirst(const char *pattern, const char *replacement) const;

private:
  void Empty();

  uint32_t m_length = 0;
  uint32_t m_capacity = 0;
  char *m_text = nullptr;
};
