// sjis_text.h -- Shift-JIS (code page 932) byte rules shared by every text routine.
#pragma once

#include <cstddef>

// 1 when `c` begins a two-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
inline int IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length of the longest prefix of `text` (at most `limit` bytes, stopping at its zero) that
// ends on a character boundary.
size_t SjisFitLength(const char* text, size_t limit);

// Copies `text` into `out` of `size` bytes (size >= 1), cut on a character boundary and always
// zero-terminated. Returns 1 when the whole text fitted, 0 when it was cut.
int SjisCopy(char* out, size_t size, const char* text);
