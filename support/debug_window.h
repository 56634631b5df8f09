// debug_window.h -- the support library's log window DebugWindow: what its portable half
// computes (the window class name). The window is debug_window_win32.h; no program creates one.
#pragma once

enum { kDebugWindowClassNameSize = 32 };

// "DEBUGWIN" followed by the day, hour, minute and second as "%d%d%d%d", into `out` of `size`
// bytes (cut to fit, always terminated). Returns the length written.
int FormatDebugWindowClassName(int day, int hour, int minute, int second, char* out, int size);
