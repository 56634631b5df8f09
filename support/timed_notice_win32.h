// timed_notice_win32.h -- the support library's timed notice: a small modeless, topmost dialog
// (template 107 of the resource library) that shows one line centred, closes itself after a
// given time or on OK, and then may call a function (Win32). Several notices may be open at
// once; each keeps its own text, timer and callback.
#pragma once

#include <windows.h>

typedef void (*TimedNoticeCallback)();

enum { kTimedNoticeTextSize = 64 };  // the text is cut to 63 bytes
// The hidden static control that holds the painted line as its text, for the tools that read
// a window's controls (a screen reader, the test scripts' window driver).
enum { kTimedNoticeTextControl = 1100 };

// Copies the text and creates the notice over `parent`: null title keeps the template's, time
// 0 keeps it until OK (the callback then never runs). Returns 1.
int ShowTimedNotice(HWND parent, const char* text, const char* title, TimedNoticeCallback callback, int milliseconds);
INT_PTR CALLBACK TimedNoticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The notice shown last while it is open, null when none (tests).
HWND GetTimedNoticeWindow();
// The text an open notice shows (each notice keeps its own), null for another window.
const char* GetTimedNoticeText(HWND notice);
