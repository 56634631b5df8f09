// disk_file.cpp -- whole-file helpers over DiskFile, the same on every platform.
#include "support/disk_file.h"

#include <string>

int ReadWholeFile(const char* path, void* buffer, uint32_t size, uint32_t* got) {
  if (got) *got = 0;
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return 0;
  int32_t n = size ? file.ReadDiskFile(buffer, size) : 0;
  file.CloseDiskFile();
  if (n < 0) return 0;
  if (got) *got = (uint32_t)n;
  return 1;
}

int32_t GetDiskFileSize(const char* path) {
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return -1;
  int32_t size = file.SeekDiskFile(0, 2);
  file.CloseDiskFile();
  return size;
}

int DiskFileExists(const char* path) { return GetDiskFileSize(path) >= 0; }

int WriteFileReplacing(const char* path, const void* data, uint32_t size) {
  std::string temp = std::string(path) + ".tmp";
  if (IsDiskFileReadOnly(path) || IsDiskFileReadOnly(temp.c_str())) return 0;
  DiskFile file;
  if (!file.OpenDiskFileWithMode(temp.c_str(), kDiskWrite | kDiskCreate, nullptr)) return 0;
  int32_t n = file.WriteDiskFile(data, size);
  file.CloseDiskFile();
  if (n != (int32_t)size) {
    DeleteDiskFile(temp.c_str());
    return 0;
  }
  if (!ReplaceDiskFile(temp.c_str(), path)) {
    DeleteDiskFile(temp.c_str());
    return 0;
  }
  return 1;
}
