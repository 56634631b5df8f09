// dib_bitmap_native.h -- native build only: the stand-in for the program's bitmap resources.
//
// Natively the bitmap resources are the BITMAP lines (`NAME BITMAP "file"`, a plain number N
// giving the name "#N"; symbols are not expanded) of tavrin*.rc in resources/ and build/art/,
// their files found beside the script, in the source tree, resources/ or build/art/. Tests may
// add or replace one by name.
#pragma once

#include <cstdint>
#include <string>

// Makes `bytes` (a packed DIB or BMP file image) the resource `name`; empty bytes remove it.
void SetNativeBitmapResource(const char* name, const std::string& bytes);
