// win_main_win32.cpp -- the game's entry point: start-up, the message loop and shut-down.
#include <windows.h>

#include "game/game_tables.h"
#include "support/app_object.h"

namespace {
const char kMainClass[] = "ZrMainFrameWinClass";

LRESULT CALLBACK MainFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kMainClass);
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    if (mutex) CloseHandle(mutex);
    return 0;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainFrameWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMainClass;
  if (!RegisterClassA(&wc) || !AllocGameData()) return 1;
  HWND frame = CreateWindowA(kMainClass, "Orvanta", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600,
                             nullptr, nullptr, instance, nullptr);
  if (!frame) return 1;
  CreateAppObject(instance, frame);
  ShowWindow(frame, show);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DeleteAppObject();
  FreeGameData();
  CloseHandle(mutex);
  return (int)msg.wParam;
}
