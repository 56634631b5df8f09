// The file class over the Win32 file API, under Wine: every load and save of the game goes
// through it. The open-mode table (missing and existing files, create, truncate against keep,
// sharing), reading and seeking, a save whose temporary file cannot be made or cannot replace
// the file, which leaves the previous file whole, a save that keeps every file beside it, a
// read-only file, which is never replaced (Wine's own move would replace it), and a file that
// exists while nobody may read it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/disk_file.h"

namespace {

HANDLE g_held = INVALID_HANDLE_VALUE;  // a handle that keeps a file from being replaced

class DiskFileWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tavdiskfile" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
  void TearDown() override {
    std::vector<std::string> names = {"a.bin", "game.ozg", "game.ozg.tmp"};
    for (int attempt = 0; attempt < kDiskStagingNames; attempt++) names.push_back(DiskStagingName("game.ozg", attempt));
    for (const std::string& name : names) {
      std::string path = Path(name);
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
      RemoveDirectoryA(path.c_str());
    }
    RemoveDirectoryA(folder_.c_str());
  }
  std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
  // How many staging names of `path` hold a file or a folder.
  static int StagingLeft(const std::string& path) {
    int left = 0;
    for (int attempt = 0; attempt < kDiskStagingNames; attempt++)
      left += GetFileAttributesA(DiskStagingName(path.c_str(), attempt).c_str()) != INVALID_FILE_ATTRIBUTES;
    return left;
  }

  // Writes `bytes` as the whole file with the system's own calls.
  static void Put(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
    CloseHandle(h);
  }
  // The whole file, or "<missing>".
  static std::string Get(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
    CloseHandle(h);
    return out;
  }

  std::string folder_;
};

TEST_F(DiskFileWin32, TheModeTableOpensCreatesTruncatesAndKeeps) {
  const std::string hundred(100, 'x');
  const struct {
    const char* name;
    int exists;       // the file is there (100 bytes) before the open
    uint32_t mode;
    int opens;
    DWORD error;      // the system error of a refused open
    int sizeAfter;    // the file's size once closed again, -1 missing
  } cases[] = {
      {"missing, read", 0, kDiskModeReadExisting, 0, ERROR_FILE_NOT_FOUND, -1},
      {"missing, write without create", 0, kDiskWrite, 0, ERROR_FILE_NOT_FOUND, -1},
      {"missing, read and write without create", 0, kDiskReadWrite, 0, ERROR_FILE_NOT_FOUND, -1},
      {"missing, create", 0, kDiskWrite | kDiskCreate, 1, 0, 0},
      {"missing, create and keep", 0, kDiskModeWriteKeep, 1, 0, 0},
      {"existing, read", 1, kDiskModeReadExisting, 1, 0, 100},
      {"existing, write without create", 1, kDiskWrite, 1, 0, 100},
      {"existing, create truncates", 1, kDiskWrite | kDiskCreate, 1, 0, 0},
      {"existing, create and keep", 1, kDiskModeWriteKeep, 1, 0, 100},
      {"access 3", 1, 3, 0, ERROR_INVALID_PARAMETER, 100},
      {"sharing 0x50", 1, 0x50, 0, ERROR_INVALID_PARAMETER, 100},
  };
  const std::string path = Path("a.bin");
  for (const auto& c : cases) {
    DeleteFileA(path.c_str());
    if (c.exists) Put(path, hundred);
    DiskFile file;
    uint32_t error = 0;
    EXPECT_EQ(file.OpenDiskFileWithMode(path.c_str(), c.mode, &error), c.opens) << c.name;
    EXPECT_EQ(file.IsOpen(), c.opens) << c.name;
    if (!c.opens) {
      EXPECT_EQ(error, c.error) << c.name;
    }
    file.CloseDiskFile();
    EXPECT_EQ(GetDiskFileSize(path.c_str()), c.sizeAfter) << c.name;
    EXPECT_EQ(DiskFileExists(path.c_str()), c.sizeAfter >= 0) << c.name;
  }

  // Keep writes over the start and leaves the tail; a file open without sharing refuses a
  // second open, one shared for reading lets a reader in.
  Put(path, hundred);
  DiskFile keep(path.c_str(), kDiskModeWriteKeep);
  EXPECT_EQ(keep.WriteDiskFile("0123456789", 10), 10);
  keep.CloseDiskFile();
  EXPECT_EQ(Get(path), "0123456789" + std::string(90, 'x'));
  DiskFile alone(path.c_str(), kDiskWrite | 0x10);
  ASSERT_TRUE(alone.IsOpen());
  DiskFile second;
  uint32_t error = 0;
  EXPECT_EQ(second.OpenDiskFileWithMode(path.c_str(), kDiskModeReadExisting, &error), 0);
  EXPECT_EQ(error, (uint32_t)ERROR_SHARING_VIOLATION);
  alone.CloseDiskFile();
  DiskFile shared(path.c_str(), kDiskRead | kDiskShareRead);
  DiskFile reader(path.c_str(), kDiskRead | kDiskShareRead);
  EXPECT_TRUE(shared.IsOpen());
  EXPECT_TRUE(reader.IsOpen());
}

TEST_F(DiskFileWin32, ReadsAndSeeksFromEachOrigin) {
  std::string bytes;
  for (int i = 0; i < 256; i++) bytes += (char)i;
  const std::string path = Path("a.bin");
  Put(path, bytes);
  DiskFile file(path.c_str(), kDiskModeReadExisting);
  ASSERT_TRUE(file.IsOpen());
  unsigned char buffer[16] = {};
  EXPECT_EQ(file.ReadDiskFile(buffer, 0), 0);
  EXPECT_EQ(file.ReadDiskFile(buffer, 10), 10);
  EXPECT_EQ(buffer[9], 9);
  const struct {
    int32_t distance;
    int origin;
    int32_t position;   // -1 refused
    int next;           // the byte read there, -1 none
  } seeks[] = {
      {-5, 1, 5, 5},      // from the current position (10)
      {200, 0, 200, 200},  // from the beginning
      {-1, 2, 255, 255},   // from the end
      {0, 2, 256, -1},     // at the end a read gives nothing
      {300, 0, 300, -1},   // beyond the end
      {0, 3, -1, -1},      // no such origin
  };
  for (const auto& s : seeks) {
    EXPECT_EQ(file.SeekDiskFile(s.distance, s.origin), s.position) << s.distance << " from " << s.origin;
    if (s.position < 0) continue;
    unsigned char one = 0;
    EXPECT_EQ(file.ReadDiskFile(&one, 1), s.next < 0 ? 0 : 1) << s.distance << " from " << s.origin;
    if (s.next >= 0) {
      EXPECT_EQ(one, s.next);
    }
  }
  EXPECT_EQ(file.SeekDiskFile(0, 0), 0);
  std::vector<char> all(400);
  EXPECT_EQ(file.ReadDiskFile(all.data(), 400), 256) << "a read stops at the end";
  EXPECT_EQ(file.WriteDiskFile("x", 1), -1) << "a file open for reading takes no write";
  file.CloseDiskFile();
  EXPECT_EQ(file.ReadDiskFile(buffer, 1), -1);
  EXPECT_EQ(file.SeekDiskFile(0, 0), -1);
  EXPECT_EQ(file.WriteDiskFile("x", 1), -1);

  uint32_t got = 0;
  std::vector<char> whole(300);
  EXPECT_EQ(ReadWholeFile(path.c_str(), whole.data(), 300, &got), 1);
  EXPECT_EQ(got, 256u);
  EXPECT_EQ(ReadWholeFile(Path("none.bin").c_str(), whole.data(), 300, &got), 0);
  EXPECT_EQ(got, 0u);
}

TEST_F(DiskFileWin32, AFailedReplaceLeavesThePreviousFileWhole) {
  const std::string path = Path("game.ozg");
  const std::string previous(64778, 'p'), next(64778, 'n');
  ASSERT_EQ(WriteFileReplacing(path.c_str(), previous.data(), (uint32_t)previous.size()), 1);
  EXPECT_TRUE(Get(path) == previous);
  EXPECT_EQ(StagingLeft(path), 0);
  // What stands in the way of the replace, set up and taken away again.
  const struct {
    const char* name;
    void (*block)(const std::string& path);
    void (*unblock)(const std::string& path);
  } cases[] = {
      {"folders hold every temporary file's name",
       [](const std::string& p) {
         for (int a = 0; a < kDiskStagingNames; a++) CreateDirectoryA(DiskStagingName(p.c_str(), a).c_str(), nullptr);
       },
       [](const std::string& p) {
         for (int a = 0; a < kDiskStagingNames; a++) RemoveDirectoryA(DiskStagingName(p.c_str(), a).c_str());
       }},
      {"another handle holds the file without sharing it",
       [](const std::string& p) { g_held = CreateFileA(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
       [](const std::string&) { CloseHandle(g_held); }},
  };
  for (const auto& c : cases) {
    c.block(path);
    EXPECT_EQ(WriteFileReplacing(path.c_str(), next.data(), (uint32_t)next.size()), 0) << c.name;
    c.unblock(path);
    EXPECT_TRUE(Get(path) == previous) << c.name << ": the previous file is whole";
    EXPECT_EQ(StagingLeft(path), 0) << c.name << ": no temporary file is left";
  }
  // Once nothing stands in the way the replace goes through.
  EXPECT_EQ(WriteFileReplacing(path.c_str(), next.data(), (uint32_t)next.size()), 1);
  EXPECT_TRUE(Get(path) == next);
  EXPECT_EQ(StagingLeft(path), 0);
}

// A person's own "game.ozg.tmp" and whatever an interrupted save left at a staging name keep
// every byte: the save stages under the first name nothing holds and leaves nothing behind.
TEST_F(DiskFileWin32, ASaveKeepsEveryFileBesideIt) {
  const std::string path = Path("game.ozg"), own = Path("game.ozg.tmp"), left = DiskStagingName(path.c_str(), 0);
  Put(path, "previous");
  Put(own, "the person's notes");
  Put(left, "left by a save that was cut off");
  EXPECT_EQ(WriteFileReplacing(path.c_str(), "next", 4), 1);
  EXPECT_EQ(Get(path), "next");
  EXPECT_EQ(Get(own), "the person's notes");
  EXPECT_EQ(Get(left), "left by a save that was cut off");
  EXPECT_EQ(StagingLeft(path), 1) << "only the file that was there before";
}

// Whether a file is there is read from its attributes: a file another program holds open
// without letting anyone read it is there all the same.
TEST_F(DiskFileWin32, AFileExistsWhileNobodyMayReadIt) {
  const std::string path = Path("a.bin");
  Put(path, "abc");
  HANDLE held = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetDiskFileSize(path.c_str()), -1) << "the file can be read";
  EXPECT_EQ(DiskFileExists(path.c_str()), 1);
  CloseHandle(held);
  CreateDirectoryA(Path("game.ozg").c_str(), nullptr);
  EXPECT_EQ(DiskFileExists(Path("game.ozg").c_str()), 0) << "a folder is no file";
  RemoveDirectoryA(Path("game.ozg").c_str());
  EXPECT_EQ(DiskFileExists(Path("none.bin").c_str()), 0);
}

TEST_F(DiskFileWin32, AReadOnlyFileIsNeverReplaced) {
  const std::string path = Path("game.ozg"), temp = DiskStagingName(path.c_str(), 0), other = Path("a.bin");
  EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), 0) << "missing";
  Put(path, "previous");
  EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), 0) << "writable";
  CreateDirectoryA(other.c_str(), nullptr);
  SetFileAttributesA(other.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(IsDiskFileReadOnly(other.c_str()), 0) << "a folder is no read-only file";
  SetFileAttributesA(other.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(other.c_str());
  // A read-only file at the staging name is somebody's: it is passed over and kept, and the save
  // goes through without passing its attribute on.
  const struct {
    const char* name;
    int target, staging;  // which of them is read-only
  } cases[] = {{"the file is read-only", 1, 0}, {"a read-only file is at the staging name", 0, 1}};
  for (const auto& c : cases) {
    Put(path, "previous");
    if (c.staging) Put(temp, "left");
    if (c.target) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    if (c.staging) SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), c.target) << c.name;
    EXPECT_EQ(WriteFileReplacing(path.c_str(), "next", 4), c.staging) << c.name;
    EXPECT_EQ(Get(path), c.staging ? "next" : "previous") << c.name;
    EXPECT_EQ(Get(temp), c.staging ? "left" : "<missing>") << c.name;
    EXPECT_EQ(StagingLeft(path), c.staging) << c.name;
    EXPECT_EQ((GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0, c.target != 0) << c.name;
    if (c.staging) {
      EXPECT_NE(GetFileAttributesA(temp.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << c.name;
    }
    for (const std::string& p : {path, temp}) {
      SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(p.c_str());
    }
  }
  // The replace itself refuses a read-only target.
  Put(path, "previous");
  Put(other, "next");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReplaceDiskFile(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(Get(path), "previous");
  EXPECT_EQ(Get(other), "next");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReplaceDiskFile(other.c_str(), path.c_str()), 1);
  EXPECT_EQ(Get(path), "next");
}

}  // namespace
