// disk_file_win32.cpp -- DiskFile over the Win32 file API.
#include <windows.h>

#include "support/disk_file.h"

// Implements the same file class and path helpers over the Win32 ANSI calls. An open maps the mode
// word to access, sharing and disposition for CreateFileA and keeps the handle as an integer, with
// -1 for closed, until the close resets it. Existence, folder and read-only checks go by file
// attributes alone, without opening anything.
DiskFile::DiskFile() : handle_(-1), open_(0) {}

DiskFile::DiskFile(const char* path, uint32_t mode) : handle_(-1), open_(0) {
  OpenDiskFileWithMode(path, mode, nullptr);
}

DiskFile::~DiskFile() {
  if (handle_ != -1 && open_) CloseDiskFile();
}

int DiskFile::OpenDiskFileWithMode(const char* path, uint32_t mode, uint32_t* error) {
  handle_ = -1;
  open_ = 0;
  mode &= ~0x8000u;
  uint32_t access = mode & 3;
  uint32_t sharing = mode & 0x70;
  if (access == 3 || sharing > 0x40 || !path) {
    if (error) *error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  DWORD desired = access == 0 ? GENERIC_READ : access == 1 ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
  DWORD share = sharing == 0x20   ? FILE_SHARE_READ
                : sharing == 0x30 ? FILE_SHARE_WRITE
                : sharing == 0x40 ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                  : 0;
  // Mode 0xB001 has become 0x3001 here, so it selects GENERIC_WRITE, no sharing and OPEN_ALWAYS,
  // which keeps existing content. 0x1001 would select CREATE_ALWAYS and empty the file; 0x8000 has
  // become 0 and selects OPEN_EXISTING for reading.
  DWORD disposition = !(mode & 0x1000) ? OPEN_EXISTING : (mode & 0x2000) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE h = CreateFileA(path, desired, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return 0;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  open_ = 1;
  return 1;
}

int DiskFile::CreateNewDiskFile(const char* path) {
  CloseDiskFile();
  if (!path) return 0;
  // CREATE_NEW fails if the name exists, so testing and creating are a single step; share mode 0
  // keeps others from opening the file while it is written.
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  handle_ = reinterpret_cast<intptr_t>(h);
  open_ = 1;
  return 1;
}

int32_t DiskFile::ReadDiskFile(void* buffer, uint32_t count) {
  if (count == 0) return 0;
  if (handle_ == -1) return -1;
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with a count of 0, so 0 means no more data and -1
  // means a failure.
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, count, &got, nullptr)) return -1;
  return (int32_t)got;
}

int32_t DiskFile::WriteDiskFile(const void* buffer, uint32_t count) {
  if (count == 0 || handle_ == -1) return -1;
  DWORD put = 0;
  if (!WriteFile(reinterpret_cast<HANDLE>(handle_), buffer, count, &put, nullptr)) return -1;
  return (int32_t)put;
}

int32_t DiskFile::SeekDiskFile(int32_t distance, int origin) {
  if (handle_ == -1 || origin < 0 || origin > 2) return -1;
  // Origins 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so after the range check the
  // value can be passed straight on.
  DWORD pos = SetFilePointer(reinterpret_cast<HANDLE>(handle_), distance, nullptr, (DWORD)origin);
  return pos == INVALID_SET_FILE_POINTER ? -1 : (int32_t)pos;
}

void DiskFile::CloseDiskFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  open_ = 0;
}

int DeleteDiskFile(const char* path) { return DeleteFileA(path) ? 1 : 0; }

int DiskFileExists(const char* path) {
  const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int DiskFolderExists(const char* path) {
  const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
  // comparison a missing path would count as a folder. A null path is given the same value and
  // takes the same way out.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int IsDiskFileReadOnly(const char* path) {
  const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                 (attributes & FILE_ATTRIBUTE_READONLY)
             ? 1
             : 0;
}

int ReplaceDiskFile(const char* from, const char* to) {
  if (IsDiskFileReadOnly(to)) return 0;  // Windows refuses the move by itself; Wine replaces the file
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
  // and write-through holds the return until the move has reached the disk.
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}
