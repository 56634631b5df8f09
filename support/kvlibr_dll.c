/* kvlibr_dll.c -- the resource library: a DLL that carries the support library's dialog
   templates 106 (text input), 107 (timed notice) and 108 (lobby connection) and tells its own
   module handle. */
#include <windows.h>

static HINSTANCE g_module;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

__declspec(dllexport) HINSTANCE GetLibRHandle(void) { return g_module; }
