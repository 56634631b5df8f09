// disk_file_native.cpp -- DiskFile over POSIX files for the native build.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "support/disk_file.h"
#include "support/native_paths.h"

// Implements the file class and its path helpers with POSIX calls, passing each path through
// ResolveNativePath before the system sees it. An open turns the mode word into open() flags and
// keeps the descriptor in handle_, which the reads, writes and seeks then use until the close puts
// it back to -1. The sharing bits are checked for range but do not affect the flags.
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
    if (error) *error = EINVAL;
    return 0;
  }
  int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
  // Mode 0xB001 arrives here as 0x3001: write access, create and keep, giving O_WRONLY | O_CREAT,
  // so existing bytes survive. 0x1001 has no keep bit and adds O_TRUNC, which empties the file.
  if (mode & 0x1000) flags |= (mode & 0x2000) ? O_CREAT : (O_CREAT | O_TRUNC);
  std::string native = ResolveNativePath(path);
  int fd = open(native.c_str(), flags, 0644);
  if (fd < 0) {
    if (error) *error = (uint32_t)errno;
    return 0;
  }
  handle_ = fd;
  open_ = 1;
  return 1;
}

int DiskFile::CreateNewDiskFile(const char* path) {
  CloseDiskFile();
  if (!path) return 0;
  // O_EXCL makes the existence test and the creation one step, so two writers cannot both get the
  // same staging name.
  int fd = open(ResolveNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return 0;
  handle_ = fd;
  open_ = 1;
  return 1;
}

int32_t DiskFile::ReadDiskFile(void* buffer, uint32_t count) {
  if (count == 0) return 0;
  if (handle_ == -1) return -1;
  uint32_t done = 0;
  while (done < count) {
    // read() may deliver less than asked, so the loop goes on until the count is reached or 0
    // marks the end of the file. An error gives -1 even after some bytes have arrived.
    ssize_t n = read((int)handle_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) return -1;
    if (n == 0) break;
    done += (uint32_t)n;
  }
  return (int32_t)done;
}

int32_t DiskFile::WriteDiskFile(const void* buffer, uint32_t count) {
  if (count == 0 || handle_ == -1) return -1;
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = write((int)handle_, static_cast<const char*>(buffer) + done, count - done);
    // Unlike the read, a failure after some progress reports the bytes written so far;
    // WriteFileReplacing compares that count with the full size and so treats it as a failed save.
    if (n <= 0) return done ? (int32_t)done : -1;
    done += (uint32_t)n;
  }
  return (int32_t)done;
}

int32_t DiskFile::SeekDiskFile(int32_t distance, int origin) {
  if (handle_ == -1 || origin < 0 || origin > 2) return -1;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t pos = lseek((int)handle_, distance, whence);
  return pos < 0 ? -1 : (int32_t)pos;
}

void DiskFile::CloseDiskFile() {
  if (handle_ != -1) close((int)handle_);
  // Resetting the handle makes a second close do nothing; otherwise it could close a descriptor
  // number the system has since given to another file.
  handle_ = -1;
  open_ = 0;
}

int DeleteDiskFile(const char* path) { return unlink(ResolveNativePath(path).c_str()) == 0; }

int DiskFileExists(const char* path) {
  struct stat info;
  return path && stat(ResolveNativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int DiskFolderExists(const char* path) {
  struct stat info;
  return path && stat(ResolveNativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int IsDiskFileReadOnly(const char* path) {
  struct stat info;
  return path && stat(ResolveNativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
         !(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

int ReplaceDiskFile(const char* from, const char* to) {
  if (IsDiskFileReadOnly(to)) return 0;  // rename() asks only the folder for permission
  std::string dest = ResolveNativePath(to);
  // rename() swaps the name in one step but cannot cross file systems, which is why it matters
  // that the staging file lies in the folder of its target.
  return rename(ResolveNativePath(from).c_str(), dest.c_str()) == 0;
}
