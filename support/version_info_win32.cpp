// version_info_win32.cpp -- reads a file's version block through the platform's version
// services; the running program is the program path of the application object.
#include <windows.h>

#include "support/app_object.h"
#include "support/version_info.h"

int ReadFileVersionBlock(const char* path, std::vector<uint8_t>* out) {
  char own[MAX_PATH];
  if (!path) {
    const AppObject* app = GetAppObject();
    if (app && app->programPath[0]) {
      lstrcpynA(own, app->programPath, sizeof own);
    } else if (!GetModuleFileNameA(nullptr, own, sizeof own)) {
      return 0;
    }
    path = own;
  }
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return 0;
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return 0;
  out->swap(block);
  return 1;
}
