// string_table_win32.cpp -- the Win32 string source: the running module's string table.
#include <windows.h>

#include "graphics/string_table.h"

int PlatformLoadString(int id, char* buffer, int size) {
  return LoadStringA(GetModuleHandleA(nullptr), (UINT)id, buffer, size);
}
