// string_table.h -- the string-table loaders with their shared buffers.
//
// The texts live in the programs' string-table resources (Shift-JIS at run time). The Win32
// build reads them from the running module; the native build reads the same resource scripts
// from the source tree, so core code and its tests see the very texts the program shows.
#pragma once

#include <cstddef>

// Each returns a shared buffer that the next call of the same loader overwrites; a missing
// string gives an empty text.
const char* LoadStringShort(int id);   // at most 79 bytes
const char* LoadStringMedium(int id);  // at most 254 bytes
const char* LoadStringLong(int id);    // at most 511 bytes
// Into the caller's buffer, cut on a character boundary; returns the length.
int LoadStringInto(int id, char* buffer, int size);

// Weapon class (0-18), maker nation (0-10) and movement type (0-4) names.
void LoadWeaponClassName(int weaponClass, char out[9]);
void LoadMakerName(int maker, char out[17]);
void LoadMoveTypeName(int type, char out[14]);

// Where the texts come from: filled per platform, replaceable by tests. Writes the zero-
// terminated string into buffer (cut to size - 1 bytes) and returns its length, 0 if missing.
typedef int (*StringSource)(int id, char* buffer, int size);
void SetStringSource(StringSource source);  // null restores the platform's source
int PlatformLoadString(int id, char* buffer, int size);
// The string-table script that the native build reads, relative to the source tree: each
// program's build variant names its own ("resources/tavrin_strings.rc" in the game's,
// "resources/tavedit_strings.rc" in the editor's).
extern const char kStringTableScript[];
