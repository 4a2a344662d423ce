// CArray<T>: a growable array of plain values, copied bitwise; used for index lists and the
// character select instance list. Add and SetSize may move the block, so element addresses do
// not survive them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// What an element read at or past the count gives.
template <class T> inline const T g_arrayDefaultZero{};

template <class T> class CArray {
  static_assert(std::is_trivially_copyable_v<T>, "CArray holds plain values");

public:
  CArray() = default;
  CArray(const CArray &source) { *this = source; }
  ~CArray() {
    std::free(m_items);
    m_items = nullptr;
    m_count = m_capacity = 0;
  }

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  T *GetData() { return m_items; }

  // The element, or 0 at or past the count.
  const T &GetAt(uint32_t i) const { return i < m_count ? m_items[i] : g_arrayDefaultZero<T>; }
  // Writes element i; an index at or past the count does nothing.
  void SetAt(uint32_t i, const T &value) {
    if (i < m_count)
      m_items[i] = value;
  }

  // 0 frees the block; a count within the capacity just changes the count; a larger one makes a
  // block of exactly n elements. Added elements hold no defined value until written.
  void SetSize(uint32_t n) {
    if (n == 0) {
      std::free(m_items);
      m_items = nullptr;
      m_count = m_capacity = 0;
      return;
    }
    if (n > m_capacity)
      Regrow(n);
    m_count = n;
  }

  void Add(const T &value) {
    if (!m_items)
      Regrow(32);
    else if (m_count == m_capacity)
      Regrow(m_capacity * 2 > 32 ? m_capacity * 2 : 32);
    m_items[m_count++] = value;
  }

  // Assigning an array to itself keeps it as it is.
  CArray &operator=(const CArray &source) {
    if (&source == this)
      return *this;
    m_count = 0;
    if (source.m_count == 0) {
      SetSize(0);
      return *this;
    }
    if (m_capacity < source.m_count)
      Regrow(source.m_count);
    std::memcpy(static_cast<void *>(m_items), source.m_items, sizeof(T) * source.m_count);
    m_count = source.m_count;
    return *this;
  }

private:
  void Regrow(uint32_t capacity) {
    T *items = static_cast<T *>(std::malloc(sizeof(T) * capacity));
    if (!items)
      std::abort();
    const uint32_t keep = m_count < capacity ? m_count : capacity;
    if (keep)
      std::memcpy(static_cast<void *>(items), m_items, sizeof(T) * keep);
    std::free(m_items);
    m_items = items;
    m_capacity = capacity;
  }

  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  T *m_items = nullptr;
};

namespace lw {
// qsort comparison that orders u32 values from the largest to the smallest: b − a in 32-bit
// arithmetic (the values are indices far below 2^31).
int CompareUIntDescending(const void *a, const void *b);
} // namespace lw
