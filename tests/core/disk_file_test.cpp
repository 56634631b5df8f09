// The file class: open modes, reads and writes, the safe replace.
#include <gtest/gtest.h>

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

}  // namespace
