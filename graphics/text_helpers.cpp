// text_helpers.cpp -- spaces removed from typed names, on Shift-JIS character boundaries; the
// order of names in the sorted lists.
#include "graphics/text_helpers.h"

#include <cstring>

#include "support/sjis_text.h"

namespace {
// Cleans typed names and orders them for sorted lists. RemoveSpaces walks the text by whole
// Shift-JIS characters, while CompareNames hands over to the installed hook or falls back to
// strcmp. Both accept null as an empty text.
bool IsHalfWidthSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int (*g_compareNames)(const char*, const char*) = nullptr;
}  // namespace

int CompareNames(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  return g_compareNames ? g_compareNames(a, b) : std::strcmp(a, b);
}

void SetNameCompareHook(int (*compare)(const char* a, const char* b)) { g_compareNames = compare; }

const char* RemoveSpaces(const char* text) {
  static char buffer[256];
  int n = 0;
  if (text) {
    size_t length = SjisFitLength(text, 255);
    for (size_t i = 0; i < length;) {
      unsigned char c = (unsigned char)text[i];
      if (IsSjisLeadByte(c) && i + 1 < length) {
        // Tested only at a character's start: the bytes 83 81 40 are a two-byte character followed
        // by '@', although 81 40 stands inside them.
        bool fullWidthSpace = c == 0x81 && (unsigned char)text[i + 1] == 0x40;
        if (!fullWidthSpace) {
          buffer[n++] = text[i];
          buffer[n++] = text[i + 1];
        }
        i += 2;
        continue;
      }
      if (!IsHalfWidthSpace(c)) buffer[n++] = (char)c;
      i++;
    }
  }
  buffer[n] = 0;
  return buffer;
}
