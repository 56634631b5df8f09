// app_object_win32.cpp -- the application object and the computer-name helper.
#include "support/app_object.h"

#include <cstring>

#include "support/resource_library.h"

namespace {
// Keeps one application object behind this pointer, filled by CreateAppObject through
// BindAppObject and dropped by DeleteAppObject. The getters accept its absence and give null, but
// BindAppObject writes through the pointer and so needs the object to exist.
AppObject* g_appObject = nullptr;
}

AppObject::~AppObject() {
  mainWindow = nullptr;
  instance = nullptr;
}

int CreateAppObject(HINSTANCE instance, HWND mainWindow) {
  g_appObject = new AppObject();
  g_appObject->mainWindow = nullptr;
  g_appObject->instance = nullptr;
  g_appObject->programPath[0] = 0;
  g_appObject->resourceLibrary = nullptr;
  return BindAppObject(instance, mainWindow);
}

int BindAppObject(HINSTANCE instance, HWND mainWindow) {
  g_appObject->instance = instance;
  g_appObject->mainWindow = mainWindow;
  GetModuleFileNameA(instance, g_appObject->programPath, sizeof g_appObject->programPath);
  g_appObject->resourceLibrary = GetLibRHandle();
  return 1;
}

HINSTANCE GetResourceLibraryInstance() { return g_appObject ? g_appObject->resourceLibrary : nullptr; }
AppObject* GetAppObject() { return g_appObject; }

void DeleteAppObject() {
  delete g_appObject;
  g_appObject = nullptr;  // whatever asks afterwards (a notice at exit) finds no object
}

const char* GetComputerNameText() {
  static char name[17];
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return nullptr;
  // The buffer is static, so the text stays valid after the return, but the next call overwrites
  // it and threads share it.
  name[16] = 0;
  return name;
}
