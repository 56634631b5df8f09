// profile_store.h -- where the settings come from: a profile (INI) file and one registry value.
//
// The settings code reads and writes plain strings through this small table of operations and
// does all parsing itself, so it behaves alike on every platform. The Win32 build's platform
// store uses the private-profile functions and the registry (profile_store_win32.cpp); the
// native build's uses the portable INI reader and writer below and has no registry. Tests
// install their own store (SetProfileStore) to fake the registry or make writes fail.
#pragma once

struct ProfileStore {
  // Copies the value of `key` in `section` of `file` into `out` (at most size - 1 bytes, always
  // zero-terminated) and returns its length; 0 when the key is missing or empty.
  int (*readString)(const char* file, const char* section, const char* key, char* out, int size);
  // Sets `key` in `section` of `file` to `value`, creating the file, section or key as needed;
  // 1/0. A read-only file is never written (0): the settings are no work of the person's, so
  // nobody is told, and a file the person made read-only keeps its settings.
  int (*writeString)(const char* file, const char* section, const char* key, const char* value);
  // Copies the string value `name` of the key `subkey` under HKEY_LOCAL_MACHINE into `out`
  // (at most size - 1 bytes); returns its length, 0 when it cannot be read.
  int (*readRegistryString)(const char* subkey, const char* name, char* out, int size);
};

// Installs a store; entries left null fall back to the platform's. Null restores the platform's.
void SetProfileStore(const ProfileStore* store);

int ReadProfileString(const char* file, const char* section, const char* key, char* out, int size);
int WriteProfileString(const char* file, const char* section, const char* key, const char* value);
int ReadRegistryString(const char* subkey, const char* name, char* out, int size);

// The platform's store (one definition per build).
const ProfileStore* GetPlatformProfileStore();

// The portable INI file reader and writer. Sections and keys compare without regard to ASCII
// letter case; values are trimmed of blanks and of one pair of enclosing quotes; lines starting
// with ';' are comments. A write keeps every other line of the file and replaces the file in one
// step (WriteFileReplacing); a file that is there but cannot be read is not written (0).
int IniReadString(const char* file, const char* section, const char* key, char* out, int size);
int IniWriteString(const char* file, const char* section, const char* key, const char* value);
