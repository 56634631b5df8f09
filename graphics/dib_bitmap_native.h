// dib_bitmap_native.h -- native build only: the stand-in for the program's bitmap resources.
//
// Natively the bitmap resources are the BITMAP lines of resources/tavrin*.rc (`NAME BITMAP
// "file"`, a number N giving the name "#N"), their files looked up in resources/, the source
// tree and build/art/. Tests may add or replace one by name.
#pragma once

#include <cstdint>
#include <string>

// Makes `bytes` (a packed DIB or BMP file image) the resource `name`; empty bytes remove it.
void SetNativeBitmapResource(const char* name, const std::string& bytes);
