// The file class: open modes, reads and writes, the safe replace, which never replaces a
// read-only file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/disk_file.h"
#include "tests/core/test_support.h"

namespace {

TEST(DiskFile, ModesReadWriteAndEdges) {
  TempFolder dir;
  std::string path = dir.Path("a.bin");
  DiskFile missing(path.c_str(), kDiskModeReadExisting);
  EXPECT_FALSE(missing.IsOpen());
  char byte = 0;
  EXPECT_EQ(missing.ReadDiskFile(&byte, 1), -1);

  std::vector<char> hundred(100, 'x');
  DiskFile create(path.c_str(), kDiskModeWriteKeep);  // creates the missing file
  ASSERT_TRUE(create.IsOpen());
  EXPECT_EQ(create.WriteDiskFile(hundred.data(), 100), 100);
  EXPECT_EQ(create.WriteDiskFile(hundred.data(), 0), -1);
  create.CloseDiskFile();
  create.CloseDiskFile();  // closing twice is harmless

  DiskFile keep(path.c_str(), kDiskModeWriteKeep);  // no truncation: the tail stays
  EXPECT_EQ(keep.WriteDiskFile("0123456789", 10), 10);
  keep.CloseDiskFile();
  EXPECT_EQ(GetDiskFileSize(path.c_str()), 100);

  DiskFile read(path.c_str(), kDiskModeReadExisting);
  char buf[12] = {};
  EXPECT_EQ(read.ReadDiskFile(buf, 0), 0);
  EXPECT_EQ(read.ReadDiskFile(buf, 11), 11);
  EXPECT_EQ(std::string(buf, 11), "0123456789x");
  EXPECT_EQ(read.SeekDiskFile(-5, 2), 95);
  EXPECT_EQ(read.SeekDiskFile(0, 7), -1);

  DiskFile bad;
  uint32_t err = 0;
  EXPECT_EQ(bad.OpenDiskFileWithMode(path.c_str(), 3, &err), 0);
  EXPECT_EQ(bad.OpenDiskFileWithMode(path.c_str(), 0x50, &err), 0);
}

TEST(DiskFile, NamesMatchWithoutRegardToCaseAndSeparators) {
  TempFolder dir;
  dir.Write("Sub/WEAPON.PRM", "abc");
  std::string mixed = dir.Path("sub\\weapon.prm");
  EXPECT_EQ(GetDiskFileSize(mixed.c_str()), 3);
}

TEST(DiskFile, FailedReplaceKeepsThePreviousFile) {
  TempFolder dir;
  std::string path = dir.Path("game.ozg");
  ASSERT_EQ(WriteFileReplacing(path.c_str(), "old", 3), 1);
  ASSERT_EQ(WriteFileReplacing(path.c_str(), "newer", 5), 1);
  EXPECT_EQ(dir.Read("game.ozg"), "newer");
  // A write into a folder that does not exist fails and touches nothing.
  std::string nowhere = dir.Path("missing/folder/game.ozg");
  EXPECT_EQ(WriteFileReplacing(nowhere.c_str(), "x", 1), 0);
  EXPECT_EQ(dir.Read("game.ozg"), "newer");
}

// Natively a file is read-only when nobody may write it (chmod a-w), as Wine shows the
// attribute; the check must hold for root too, whom the system lets write anything.
TEST(DiskFile, ReadOnlyIsAFileNobodyMayWrite) {
  TempFolder dir;
  dir.Write("a.bin", "abc");
  dir.Write("sub/b.bin", "");
  const std::string path = dir.Path("a.bin");
  const struct {
    mode_t mode;
    int readOnly;
  } cases[] = {{0644, 0}, {0444, 1}, {0400, 1}, {0000, 1}, {0464, 0}, {0446, 0}, {0244, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), c.readOnly) << std::oct << c.mode;
  }
  EXPECT_EQ(IsDiskFileReadOnly(dir.Path("missing.bin").c_str()), 0);
  ASSERT_EQ(chmod(dir.Path("sub").c_str(), 0555), 0);
  EXPECT_EQ(IsDiskFileReadOnly(dir.Path("sub").c_str()), 0) << "a folder is no read-only file";
  chmod(dir.Path("sub").c_str(), 0755);
  EXPECT_EQ(IsDiskFileReadOnly(nullptr), 0);
}

// A save onto a read-only file, or through a read-only staging file left behind, fails and
// leaves both as they were: the same bytes, still read-only.
TEST(DiskFile, AReadOnlyFileIsNeverReplaced) {
  const struct {
    const char* name;
    int targetReadOnly, stagingReadOnly;
  } cases[] = {{"the file is read-only", 1, 0}, {"a read-only staging file is left", 0, 1}};
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string path = dir.Path("game.ozg"), staging = dir.Path("game.ozg.tmp");
    dir.Write("game.ozg", "previous");
    if (c.stagingReadOnly) dir.Write("game.ozg.tmp", "left");
    if (c.targetReadOnly) chmod(path.c_str(), 0444);
    if (c.stagingReadOnly) chmod(staging.c_str(), 0444);
    EXPECT_EQ(WriteFileReplacing(path.c_str(), "next", 4), 0) << c.name;
    EXPECT_EQ(dir.Read("game.ozg"), "previous") << c.name;
    EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), c.targetReadOnly) << c.name;
    EXPECT_EQ(DiskFileExists(staging.c_str()), c.stagingReadOnly) << c.name << ": no staging file of ours is left";
    if (c.stagingReadOnly) {
      EXPECT_EQ(dir.Read("game.ozg.tmp"), "left") << c.name;
    }
  }
  // The replace itself refuses a read-only target; once writable again the save goes through.
  TempFolder dir;
  const std::string path = dir.Path("map.ozm"), from = dir.Path("new.bin");
  dir.Write("map.ozm", "previous");
  dir.Write("new.bin", "next");
  chmod(path.c_str(), 0444);
  EXPECT_EQ(ReplaceDiskFile(from.c_str(), path.c_str()), 0);
  EXPECT_EQ(dir.Read("map.ozm"), "previous");
  EXPECT_EQ(dir.Read("new.bin"), "next");
  chmod(path.c_str(), 0644);
  EXPECT_EQ(WriteFileReplacing(path.c_str(), "next", 4), 1);
  EXPECT_EQ(dir.Read("map.ozm"), "next");
}

}  // namespace
