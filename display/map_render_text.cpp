// map_render_text.cpp -- cutting Shift-JIS texts to a pixel width or a byte index.
#include <cstring>

#include "display/map_render.h"
#include "support/sjis_text.h"

namespace {

// Bytes of the character at text[i] (a lead byte followed by its zero counts as one byte).
int CharBytes(const char* text, int i) {
  return IsSjisLeadByte((unsigned char)text[i]) && text[i + 1] ? 2 : 1;
}

}  // namespace

int TruncateSjisToWidth(char* text, int width, int fontHeight) {
  if (!text) return 0;
  int running = 0, i = 0;
  while (text[i]) {
    const int bytes = CharBytes(text, i);
    running += bytes == 2 ? fontHeight : fontHeight / 2;
    if (running > width) break;
    i += bytes;
  }
  text[i] = 0;
  return i;
}

int FindSjisLineBreak(const char* text, int width, int fullWidth) {
  if (!text) return 0;
  int running = 0;
  for (int i = 0; text[i];) {
    const int bytes = CharBytes(text, i);
    running += bytes == 2 ? fullWidth : fullWidth / 2;
    if (running > width) return i;
    i += bytes;
  }
  return 0;
}

int TruncateSjisToBytes(char* text, int lastIndex) {
  if (!text) return 0;
  int i = 0;
  while (text[i]) {
    const int bytes = CharBytes(text, i);
    if (i + bytes - 1 > lastIndex) break;
    i += bytes;
  }
  text[i] = 0;
  return i;
}
