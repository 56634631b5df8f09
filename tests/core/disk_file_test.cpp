// The file class: open modes, reads and writes, the safe replace, which never replaces a
// read-only file and never touches a file beside it, and the existence test, which reads no file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// The files of a folder, sorted, with their bytes ("name=bytes"; a folder as "name/").
std::vector<std::string> Listing(const TempFolder& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) {
    const std::string name = entry.path().filename().string();
    out.push_back(entry.is_directory() ? name + "/" : name + "=" + dir.Read(name));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A save onto a read-only file fails and leaves it as it was: the same bytes, still read-only.
// A read-only file at the staging name is somebody's: it is passed over and kept as it was, and
// the save goes through without passing its attribute on.
TEST(DiskFile, AReadOnlyFileIsNeverReplaced) {
  const struct {
    const char* name;
    int targetReadOnly, stagingReadOnly;
    int saves;
  } cases[] = {{"the file is read-only", 1, 0, 0}, {"a read-only file is at the staging name", 0, 1, 1}};
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string path = dir.Path("game.ozg"), staging = DiskStagingName(path.c_str(), 0);
    const std::string stagingName = staging.substr(dir.Root().size() + 1);
    dir.Write("game.ozg", "previous");
    if (c.stagingReadOnly) dir.Write(stagingName, "left");
    if (c.targetReadOnly) chmod(path.c_str(), 0444);
    if (c.stagingReadOnly) chmod(staging.c_str(), 0444);
    EXPECT_EQ(WriteFileReplacing(path.c_str(), "next", 4), c.saves) << c.name;
    EXPECT_EQ(dir.Read("game.ozg"), c.saves ? "next" : "previous") << c.name;
    EXPECT_EQ(IsDiskFileReadOnly(path.c_str()), c.targetReadOnly) << c.name;
    std::vector<std::string> expected = {std::string("game.ozg=") + (c.saves ? "next" : "previous")};
    if (c.stagingReadOnly) {
      expected.push_back(stagingName + "=left");
      EXPECT_EQ(IsDiskFileReadOnly(staging.c_str()), 1) << c.name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir), expected) << c.name << ": no staging file of ours is left";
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

// Whatever is beside the file keeps every byte: a person's own "<name>.tmp", files and folders
// at staging names (an interrupted save's, or anyone's). The save takes the first free staging
// name and leaves none behind; when every staging name is taken it fails and changes nothing.
TEST(DiskFile, ASaveKeepsEveryFileBesideIt) {
  TempFolder dir;
  const std::string path = dir.Path("game.ozg");
  const std::string name0 = DiskStagingName("game.ozg", 0), name1 = DiskStagingName("game.ozg", 1);
  dir.Write("game.ozg", "previous");
  dir.Write("game.ozg.tmp", "the person's notes");
  dir.Write(name0, "left by a save that was cut off");
  dir.Write(name1 + "/inside", "a folder");
  const std::vector<std::string> others = {"game.ozg.tmp=the person's notes",
                                           name0 + "=left by a save that was cut off", name1 + "/"};
  ASSERT_EQ(WriteFileReplacing(path.c_str(), "next", 4), 1);
  std::vector<std::string> expected = others;
  expected.push_back("game.ozg=next");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(dir), expected);
  EXPECT_EQ(dir.Read(name1 + "/inside"), "a folder");

  for (int attempt = 2; attempt < kDiskStagingNames; attempt++) dir.Write(DiskStagingName("game.ozg", attempt), "");
  const std::vector<std::string> full = Listing(dir);
  EXPECT_EQ(WriteFileReplacing(path.c_str(), "after", 5), 0) << "every staging name is taken";
  EXPECT_EQ(Listing(dir), full);
  EXPECT_NE(DiskStagingName("a.ozg", 0), "a.ozg.tmp") << "the staging name is no name a person uses";
}

// Whether a file is there is read from its folder entry: a file an ordinary user may not read
// is there all the same for that user; a folder is no file.
TEST(DiskFile, AFileExistsWhetherOrNotItMayBeRead) {
  TempFolder dir;
  ASSERT_EQ(chmod(dir.Root().c_str(), 0777), 0);
  dir.Write("mine.ozg", "abc");
  dir.Write("sub/x", "");
  const std::string path = dir.Path("mine.ozg");
  const struct {
    const char* name;
    mode_t mode;
  } cases[] = {{"readable", 0644}, {"write-only", 0200}, {"no permission at all", 0000}};
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const int seen = RunAsOrdinaryUser([&] {
      return DiskFileExists(path.c_str()) * 4 + DiskFileExists(dir.Path("sub").c_str()) * 2 +
             DiskFileExists(dir.Path("none").c_str());
    });
    EXPECT_EQ(seen, 4) << c.name << ": the file and nothing else exists";
  }
  EXPECT_EQ(DiskFileExists(nullptr), 0);
}

}  // namespace
