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

std::string DiskStagingName(const char* path, int attempt) {
  return std::string(path ? path : "") + ".~" + std::to_string(attempt) + ".tmp";
}

int WriteFileReplacing(const char* path, const void* data, uint32_t size) {
  if (!path || IsDiskFileReadOnly(path)) return 0;
  // The staging file is made new: a name something holds is passed over, so nothing of anyone
  // else's is written or, after a failure, deleted. Only a file made here is deleted again.
  DiskFile file;
  std::string temp;
  for (int attempt = 0; attempt < kDiskStagingNames; attempt++) {
    temp = DiskStagingName(path, attempt);
    if (file.CreateNewDiskFile(temp.c_str())) break;
    if (!DiskFileExists(temp.c_str()) && !DiskFolderExists(temp.c_str())) return 0;  // the folder refuses it
  }
  if (!file.IsOpen()) return 0;
  int32_t n = file.WriteDiskFile(data, size);
  file.CloseDiskFile();
  if (n != (int32_t)size || !ReplaceDiskFile(temp.c_str(), path)) {
    DeleteDiskFile(temp.c_str());
    return 0;
  }
  return 1;
}
