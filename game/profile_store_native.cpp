// profile_store_native.cpp -- the native build's settings store: the portable INI reader and
// writer, and no registry.
#include "game/profile_store.h"

namespace {
int NoRegistry(const char*, const char*, char* out, int size) {
  if (out && size > 0) out[0] = '\0';
  return 0;
}
const ProfileStore kNativeStore = {IniReadString, IniWriteString, NoRegistry};
}  // namespace

const ProfileStore* GetPlatformProfileStore() { return &kNativeStore; }
