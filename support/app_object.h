// app_object.h -- the support library's application object: the program's instance, main
// window, program path and the resource library's module handle. Win32 only.
#pragma once

#include <windows.h>

struct AppObject {
  virtual ~AppObject();
  HWND mainWindow;
  HINSTANCE instance;
  char programPath[260];
  HINSTANCE resourceLibrary;
};

// Allocates the object, stores it in the library-wide pointer and binds it. Returns 1.
int CreateAppObject(HINSTANCE instance, HWND mainWindow);
// Stores the instance and window, the program path and the resource library's handle.
int BindAppObject(HINSTANCE instance, HWND mainWindow);
HINSTANCE GetResourceLibraryInstance();
AppObject* GetAppObject();
// Deletes the object and forgets it: GetAppObject is null afterwards.
void DeleteAppObject();

// An object without behaviour that WinMain creates and deletes beside the application object.
struct PlaceholderObject {
  virtual ~PlaceholderObject() {}
};

// The machine's computer name in a shared 17-byte buffer, or null on failure.
const char* GetComputerNameText();
