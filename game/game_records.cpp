// game_records.cpp -- helpers for the text fields of the fixed-layout records.
#include "game/game_records.h"

#include <cstring>

#include "support/sjis_text.h"

void CopyFieldText(char* out, const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) n++;
  memcpy(out, field, n);
  out[n] = 0;
}

int SetFieldText(char* field, size_t width, const char* text) {
  size_t n = SjisFitLength(text, width);
  memset(field, 0, width);
  memcpy(field, text, n);
  return text[n] == 0;
}
