/*
 * Orders qsort values from large to small: 3 against 7 gives 4, so 7 goes first.
 */
#include "CArray.h"

int lw::CompareUIntDescending(const void *a, const void *b) {
  return static_cast<int>(*static_cast<const uint32_t *>(b) - *static_cast<const uint32_t *>(a));
}
