// generated_files_test.cpp -- the generators' second run over their own output: a file that
// holds its bytes already keeps its time (nothing built from it is built again), and a file
// that differs (changed by hand, cut short) is written whole again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/core/art_fixture.h"
#include "tests/core/datagen_test_support.h"
#include "tests/core/shipped_sounds.h"
#include "tests/core/test_support.h"
#include "tools/generated_file.h"
#include "tools/soundgen/sound_kit.h"

namespace fs = std::filesystem;

namespace {

// Every regular file under a folder, by relative path.
std::map<std::string, fs::file_time_type> FileTimes(const std::string& root) {
  std::map<std::string, fs::file_time_type> times;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) times[fs::relative(e.path(), root).string()] = e.last_write_time();
  return times;
}

TEST(GeneratedFiles, ASecondRunWritesOnlyTheFilesThatDiffer) {
  const struct {
    const char* generator;
    std::function<int(const std::string& out, std::string* error)> run;
  } cases[] = {
      {"tavdatagen", [](const std::string& out, std::string* error) { return RunGenerator(SourceFolder() + "/data", out, error); }},
      {"tavartgen", [](const std::string& out, std::string* error) { return WriteAllPictures(ShippedArt(), out, out + "/rc", error); }},
      {"tavsoundgen", [](const std::string& out, std::string* error) { return WriteAllSounds(ShippedSounds(), out, error); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generator);
    TempFolder out;
    std::string error;
    ASSERT_EQ(1, c.run(out.Root(), &error)) << error;
    // Every file an hour old, as after an earlier build; one changed by hand, one cut short.
    std::map<std::string, fs::file_time_type> before = FileTimes(out.Root());
    ASSERT_GE(before.size(), 3u);
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto& [path, time] : before) {
      fs::last_write_time(out.Path(path), old);
      time = old;
    }
    const std::string changed = before.begin()->first, cut = before.rbegin()->first;
    const std::string changedBytes = out.Read(changed), cutBytes = out.Read(cut);
    out.Write(changed, changedBytes.empty() ? "x" : std::string(changedBytes.size(), '\x5a'));
    fs::resize_file(out.Path(cut), cutBytes.size() / 2);
    fs::last_write_time(out.Path(changed), old);
    fs::last_write_time(out.Path(cut), old);

    ASSERT_EQ(1, c.run(out.Root(), &error)) << error;
    EXPECT_EQ(out.Read(changed), changedBytes) << changed;
    EXPECT_EQ(out.Read(cut), cutBytes) << cut;
    std::map<std::string, fs::file_time_type> after = FileTimes(out.Root());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [path, time] : after) {
      if (path == changed || path == cut)
        EXPECT_NE(time, old) << path << " was not written again";
      else
        EXPECT_EQ(time, old) << path << " was written again with the same bytes";
    }
  }
}

TEST(GeneratedFiles, FileHoldsBytesComparesSizeAndEveryByte) {
  TempFolder folder;
  folder.Write("a", "abc");
  folder.Write("empty", "");
  const struct {
    const char* file;
    const char* bytes;
    int holds;
  } cases[] = {
      {"a", "abc", 1}, {"a", "abd", 0}, {"a", "ab", 0}, {"a", "abcd", 0},
      {"empty", "", 1}, {"empty", "x", 0}, {"missing", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileHoldsBytes(folder.Path(c.file).c_str(), c.bytes, (uint32_t)strlen(c.bytes)), c.holds)
        << c.file << " against \"" << c.bytes << "\"";
}

}  // namespace
