// resource_library.h -- the resource library "KVLibR.dll" that holds the support library's
// dialog templates: 106 text input (128 characters), 107 timed notice (button 1 closes it),
// 108 lobby connection (button 2 cancels the wait).
#pragma once

#include <windows.h>

enum {
  kLibTemplateTextInput = 106,
  kLibTemplateTimedNotice = 107,
  kLibTemplateLobbyConnect = 108,
  kLibTextInputEdit = 1001,  // the edit control of template 106
};

extern "C" __declspec(dllimport) HINSTANCE GetLibRHandle(void);
