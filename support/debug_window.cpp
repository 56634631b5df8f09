// debug_window.cpp -- the log window's class name.
#include "support/debug_window.h"

#include <cstdio>

// snprintf returns the uncut length, so a 40-character name in 32 bytes is reported as 31.
int FormatDebugWindowClassName(int day, int hour, int minute, int second, char* out, int size) {
  if (!out || size <= 0) return 0;
  const int n = snprintf(out, (size_t)size, "DEBUGWIN%d%d%d%d", day, hour, minute, second);
  return n < 0 ? 0 : n < size ? n : size - 1;
}
