// class_up.h -- the class-up notice "昇　進" (ClassUpDialogBox), which no command opens: the
// picture "classup.bmp" of the "bmp" folder beside the program's files, and under it the unit
// and its new rank. Portable: the picture's path and the line; the dialog is class_up_win32.h.
#pragma once

#include <cstddef>

enum { kClassUpLineBytes = 64 };

// The program folder + "bmp\classup.bmp" into `out`; returns out, or null (empty) when it does
// not fit.
char* GetClassUpPicturePath(char* out, size_t size);
// "<unit name>　<rank letter>" of party 0-159 into `out`; an empty line for another index or a
// free row.
char* FormatClassUpLine(int party, char out[kClassUpLineBytes]);
