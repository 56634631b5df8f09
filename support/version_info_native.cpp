// version_info_native.cpp -- the native build's file reading: native programs carry no
// version resources, so every file reads as one without a block.
#include "support/version_info.h"

int ReadFileVersionBlock(const char*, std::vector<uint8_t>*) { return 0; }
