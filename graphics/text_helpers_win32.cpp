// text_helpers_win32.cpp -- the system's order of names for the sorted lists.
#include <windows.h>

#include "graphics/text_helpers.h"

namespace {
int CompareNamesAsWindows(const char* a, const char* b) { return lstrcmpA(a, b); }
}  // namespace

void InstallSystemNameOrder() { SetNameCompareHook(CompareNamesAsWindows); }
