// CPtrArray<T>: a growable array of owned element pointers whose reads never fail. The array
// deletes its elements. Add, SetSize and RemoveAt move the later elements' slots, so indices
// taken before them may name other elements afterwards; element addresses stay valid until the
// element itself is removed.
#pragma once

#include <cstdint>

template <class T> class CPtrArray {
public:
  CPtrArray() = default;
  CPtrArray(const CPtrArray &source) { *this = source; }
  ~CPtrArray() {
    RemoveAll();
    delete[] m_items;
    m_items = nullptr;
    m_capacity = 0;
  }

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }

  // The element in slot i; a shared default element (one per type and form, owned by no array)
  // when i is at or past the count or the slot is empty.
  const T &GetAt(uint32_t i) const {
    if (m_items && i < m_count && m_items[i])
      return *m_items[i];
    static const T s_default{};
    return s_default;
  }
  T &GetAt(uint32_t i) {
    if (m_items && i < m_count && m_items[i])
      return *m_items[i];
    static T s_default{};
    return s_default;
  }

  // Appends a default element, or a copy of `source`, and returns it.
  T &Add() { return Append(new T()); }
  T &Add(const T &source) {
    T *element = new T();
    *element = source;
    return Append(element);
  }

  // 0 deletes everything and frees the block; a smaller count deletes the elements past it; a
  // larger one leaves empty slots (read as the default element). No element is created.
  void SetSize(uint32_t n) {
    if (n == 0) {
      RemoveAll();
      delete[] m_items;
      m_items = nullptr;
      m_capacity = 0;
      return;
    }
    if (n <= m_capacity) {
      for (uint32_t i = n; i < m_count; ++i) {
        delete m_items[i];
        m_items[i] = nullptr;
      }
      m_count = n;
      return;
    }
    Regrow(n);
    m_count = n;
  }

  // Deletes every element; the block and capacity stay.
  void RemoveAll() {
    for (uint32_t i = 0; i < m_capacity; ++i) {
      delete m_items[i];
      m_items[i] = nullptr;
    }
    m_count = 0;
  }

  // Removes and deletes element i, moving the later ones down; an index at or past the count
  // does nothing.
  void RemoveAt(uint32_t i) {
    if (i >= m_count)
      return;
    T *element = m_items[i];
    for (uint32_t k = i + 1; k < m_count; ++k)
      m_items[k - 1] = m_items[k];
    m_items[--m_count] = nullptr;
    delete element;
  }

  // Every slot becomes a new element assigned from the source's element (an empty source slot
  // gives a default element). Assigning an array to itself keeps it as it is.
  CPtrArray &operator=(const CPtrArray &source) {
    if (&source == this)
      return *this;
    RemoveAll();
    SetSize(source.m_count);
    for (uint32_t i = 0; i < m_count; ++i) {
      m_items[i] = new T();
      *m_items[i] = source.GetAt(i);
    }
    return *this;
  }

private:
  T &Append(T *element) {
    if (!m_items)
      Regrow(32);
    else if (m_count == m_capacity)
      Regrow(m_capacity * 2 > 32 ? m_capacity * 2 : 32);
    m_items[m_count++] = element;
    return *element;
  }

  void Regrow(uint32_t capacity) {
    T **items = new T *[capacity]();
    for (uint32_t i = 0; i < m_count && i < capacity; ++i)
      items[i] = m_items[i];
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  }

  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  T **m_items = nullptr;
};
