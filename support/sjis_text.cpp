// sjis_text.cpp -- Shift-JIS byte rules.
#include "support/sjis_text.h"

// Walks whole characters from the start, since a trail byte can look like a lead byte or ASCII.
size_t SjisFitLength(const char* text, size_t limit) {
  size_t i = 0;
  while (i < limit && text[i] != 0) {
    size_t step = IsSjisLeadByte((unsigned char)text[i]) && text[i + 1] != 0 ? 2 : 1;
    // With limit 3, a two-byte character at i = 2 is dropped and 2 returned.
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

int SjisCopy(char* out, size_t size, const char* text) {
  if (size == 0) return 0;
  size_t n = SjisFitLength(text, size - 1);
  for (size_t i = 0; i < n; i++) out[i] = text[i];
  out[n] = 0;
  return text[n] == 0;
}
