// disk_file.h -- the support library's file class: open by mode bits, read, write, seek, close.
//
// Open-mode bits (one 32-bit word):
//   0x0003 access: 0 read, 1 write, 2 read and write (3 is refused)
//   0x0070 sharing: 0x00/0x10 none, 0x20 read, 0x30 write, 0x40 read and write (0x50-0x70 refused)
//   0x1000 create: without it the file must exist
//   0x2000 keep: with 0x1000, open an existing file without truncating it, or create it;
//          0x1000 alone creates new or truncates
//   0x4000, 0x8000 accepted, no effect
// The map readers pass 0x8000 (read an existing file) and 0xB001 (write, open or create, no
// truncation: a longer file keeps its tail).
#pragma once

#include <cstdint>
#include <string>

enum {
  kDiskRead = 0x0000,
  kDiskWrite = 0x0001,
  kDiskReadWrite = 0x0002,
  kDiskShareRead = 0x0020,
  kDiskShareWrite = 0x0030,
  kDiskShareBoth = 0x0040,
  kDiskCreate = 0x1000,
  kDiskKeep = 0x2000,
  kDiskModeReadExisting = 0x8000,
  kDiskModeWriteKeep = 0xB001,
};

class DiskFile {
 public:
  // Opens through OpenDiskFileWithMode; the object is usable (closed) when the open fails.
  DiskFile(const char* path, uint32_t mode);
  DiskFile();
  virtual ~DiskFile();  // closes only when open

  // Returns 1 on success; on failure stores the system error code when `error` is given.
  int OpenDiskFileWithMode(const char* path, uint32_t mode, uint32_t* error);
  // Creates `path` as a new file open for writing (no sharing): 1 on success; 0 when anything is
  // at that name already, or the folder refuses it. An existing file is never opened, truncated
  // or written through.
  int CreateNewDiskFile(const char* path);
  // 0 for count 0; else bytes read, or -1 when the read fails or the file is closed.
  int32_t ReadDiskFile(void* buffer, uint32_t count);
  // -1 for count 0; else bytes written, or -1 on failure.
  int32_t WriteDiskFile(const void* buffer, uint32_t count);
  // origin 0 beginning, 1 current, 2 end; returns the new position or -1.
  int32_t SeekDiskFile(int32_t distance, int origin);
  void CloseDiskFile();
  int IsOpen() const { return open_; }

 private:
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  intptr_t handle_;  // system handle, -1 while closed
  int open_;
};

// Helpers over DiskFile for whole files. Both return 1 on success, 0 on failure.
// ReadWholeFile reads at most `size` bytes; `*got` receives the count read.
int ReadWholeFile(const char* path, void* buffer, uint32_t size, uint32_t* got);
// Writes a file safely: the bytes go to a staging file beside it first and replace the file only
// when the whole write succeeded, so a failed save never destroys the previous file. The staging
// file is created new under the first of the staging names (DiskStagingName) that nothing holds,
// so whatever is there already (a person's file, a folder, a staging file an interrupted save
// left) is never written, truncated, renamed or deleted. A read-only file is never replaced: 0
// before anything is written, the file kept byte for byte. 0 as well when every staging name is
// taken or the folder refuses a new file.
int WriteFileReplacing(const char* path, const void* data, uint32_t size);
enum { kDiskStagingNames = 100 };  // staging names a write tries before it gives up
// The staging name `attempt` (0 .. kDiskStagingNames - 1) of a write of `path`: the file's own
// name with ".~<attempt>.tmp" after it ("game.ozg.~0.tmp"), in the same folder.
std::string DiskStagingName(const char* path, int attempt);
// 1 when `path` names a file (not a folder) that is read-only: its read-only attribute on
// Windows; natively, no write permission for anyone (the mode Wine shows as that attribute).
// 0 for a writable or missing file.
int IsDiskFileReadOnly(const char* path);
// 1 when a file (not a folder) is at `path`, whether or not it may be read: decided from its
// folder entry, without opening it. 0 for a missing path, a folder or null.
int DiskFileExists(const char* path);
// 1 when the folder exists (a trailing separator is allowed).
int DiskFolderExists(const char* path);
// Deletes a file; 1 on success.
int DeleteDiskFile(const char* path);
// Replaces `to` by `from` in one step where the system allows; 1 on success. A read-only `to`
// is refused (0) on every platform: Windows refuses it by itself, but Wine and POSIX would
// replace it without a word, so each half checks the attribute first.
int ReplaceDiskFile(const char* from, const char* to);
// Size of the file in bytes, or -1 when it cannot be opened.
int32_t GetDiskFileSize(const char* path);
