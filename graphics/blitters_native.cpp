// blitters_native.cpp -- the blitters' debugger output goes to standard error.
#include <cstdio>

#include "graphics/blitters.h"

void PlatformBlitterDebugText(const char* text) { fputs(text, stderr); }
