// text_helpers.h -- small text routines for names typed into dialogs, and the order in which
// the sorted lists put names. Portable.
#pragma once

// The text (at most 255 bytes are read) without any half-width white space and without the
// full-width space "　" where it stands at a character position, trailing white space removed.
// Returns a shared 256-byte buffer that the next call overwrites; "" for null.
const char* RemoveSpaces(const char* text);

// Compares two names as the lists that sort by name order them: <0 when a comes first, 0 when
// equal, >0 when b does. The Win32 side installs the system's comparison (lstrcmpA, which orders
// as the person's Windows does) with SetNameCompareHook; without a hook, byte order (strcmp).
// Null reads as "".
int CompareNames(const char* a, const char* b);
// Installs the comparison CompareNames uses; null restores byte order.
void SetNameCompareHook(int (*compare)(const char* a, const char* b));
// Win32 only (text_helpers_win32.cpp): installs lstrcmpA as the comparison.
void InstallSystemNameOrder();
