// profile_store_win32.cpp -- the Windows settings store: private-profile files and the registry.
#include <windows.h>

#include "game/profile_store.h"
#include "support/disk_file.h"

namespace {

int ReadPrivateProfile(const char* file, const char* section, const char* key, char* out, int size) {
  if (!out || size <= 0) return 0;
  return (int)GetPrivateProfileStringA(section, key, "", out, (DWORD)size, file);
}

// A read-only file is refused, as Windows refuses it and as the portable writer does: Wine would
// rewrite it in place.
int WritePrivateProfile(const char* file, const char* section, const char* key, const char* value) {
  if (IsDiskFileReadOnly(file)) return 0;
  return WritePrivateProfileStringA(section, key, value, file) ? 1 : 0;
}

int ReadMachineRegistry(const char* subkey, const char* name, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD type = 0;
  DWORD bytes = (DWORD)size;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    out[0] = '\0';
    return 0;
  }
  // The stored value may or may not carry its zero; never read past the buffer.
  if (bytes >= (DWORD)size) bytes = (DWORD)size - 1;
  out[bytes] = '\0';
  int length = 0;
  while (length < size && out[length]) length++;
  return length;
}

const ProfileStore kWin32Store = {ReadPrivateProfile, WritePrivateProfile, ReadMachineRegistry};

}  // namespace

const ProfileStore* GetPlatformProfileStore() { return &kWin32Store; }
