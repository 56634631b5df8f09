// generated_file.h -- how the generators (tavdatagen, tavartgen, tavsoundgen) write their files:
// a file that already holds the bytes is left as it is, so that its time stays and nothing built
// from it (the programs' resources, a player's installed copy) is built again; any other is
// written whole through WriteFileReplacing, so a hand-changed or damaged file is put right.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/disk_file.h"

// 1 when the file at `path` holds exactly `size` bytes equal to `data`; 0 when it differs, is
// missing or cannot be read.
inline int FileHoldsBytes(const char* path, const void* data, uint32_t size) {
  if (GetDiskFileSize(path) != (int32_t)size) return 0;
  std::vector<uint8_t> have((size_t)size + 1);  // one more, so that a file grown since shows
  uint32_t got = 0;
  if (!ReadWholeFile(path, have.data(), size + 1, &got) || got != size) return 0;
  return size == 0 || memcmp(have.data(), data, size) == 0;
}

// Writes the generated file at `path` unless it holds these bytes already. 1 when the file holds
// them afterwards, 0 when it had to be written and the write failed (the old file stays).
inline int WriteGeneratedFile(const char* path, const void* data, uint32_t size) {
  return FileHoldsBytes(path, data, size) || WriteFileReplacing(path, data, size);
}
