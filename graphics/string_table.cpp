// string_table.cpp -- string-table loaders over the platform's string source.
#include "graphics/string_table.h"

#include <cstring>

namespace {
// Fetches numbered texts into fixed-size buffers. Each loader goes through LoadStringInto, which
// asks the source set by SetStringSource, or the platform's when none is set. Range checks on the
// name loaders keep one block of ids from reading into another.
StringSource g_source = nullptr;
}

void SetStringSource(StringSource source) { g_source = source; }

int LoadStringInto(int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so a source that writes nothing still leaves a valid text.
  buffer[0] = 0;
  int n = g_source ? g_source(id, buffer, size) : PlatformLoadString(id, buffer, size);
  if (n < 0) n = 0;
  // Keeps the ending zero inside the buffer: with size 9, a reported length of 12 becomes 8.
  if (n >= size) n = size - 1;
  buffer[n] = 0;
  return n;
}

const char* LoadStringShort(int id) {
  static char buffer[80];
  LoadStringInto(id, buffer, sizeof buffer);
  return buffer;
}

const char* LoadStringMedium(int id) {
  static char buffer[255];
  LoadStringInto(id, buffer, sizeof buffer);
  return buffer;
}

const char* LoadStringLong(int id) {
  static char buffer[512];
  memset(buffer, 0, sizeof buffer);
  LoadStringInto(id, buffer, sizeof buffer);
  return buffer;
}

void LoadWeaponClassName(int weaponClass, char out[9]) {
  out[0] = 0;
  if (weaponClass >= 0 && weaponClass <= 18) LoadStringInto(22400 + weaponClass, out, 9);
}

void LoadMakerName(int maker, char out[17]) {
  out[0] = 0;
  if (maker >= 0 && maker <= 10) LoadStringInto(22200 + maker, out, 17);
}

void LoadMoveTypeName(int type, char out[14]) {
  out[0] = 0;
  if (type >= 0 && type <= 4) LoadStringInto(22600 + type, out, 13);
}
