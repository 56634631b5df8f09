// A whole generator run: every file of the ready-to-run folder, the same bytes on every run,
// the base folders and a settings file that the game's settings reader takes as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/program_folder.h"
#include "tests/core/datagen_test_support.h"
#include "tools/datagen/settings_file.h"

namespace fs = std::filesystem;

namespace {

// Every file under a folder, by relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder.Root()))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder.Root()).string()] = folder.Read(fs::relative(e.path(), folder.Root()).string());
  return files;
}

TEST(DatagenOutput, OneRunWritesEveryFileAndFolder) {
  TempFolder out;
  std::string error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", out.Root(), &error), 1) << error;
  const struct {
    const char* name;
    size_t size;
  } files[] = {
      {"WEAPON.PRM", 16591},       {"product.zrp", 1232},      {"map/duel.ozm", 41870},
      {"map/trio.ozm", 41870},     {"map/continent.ozm", 41870}, {"map/islands.ozm", 41870},
      {"map/small.ozm", 41870},
  };
  for (const auto& f : files) EXPECT_EQ(out.Read(f.name).size(), f.size) << f.name;
  for (const char* folder : {"run", "real", "realbg", "map", "fire", "chime", "save"})
    EXPECT_TRUE(fs::is_directory(out.Path(folder))) << folder;
  EXPECT_FALSE(fs::exists(out.Path("ovwin.ini.tmp")));
}

TEST(DatagenOutput, RunsAreDeterministic) {
  TempFolder a, b;
  std::string error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", a.Root(), &error), 1) << error;
  std::map<std::string, std::string> first = ReadTree(a);
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", a.Root(), &error), 1) << error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", b.Root(), &error), 1) << error;
  std::map<std::string, std::string> second = ReadTree(a), other = ReadTree(b);
  EXPECT_EQ(first, second);
  ASSERT_EQ(first.size(), other.size());
  for (const auto& f : first) {
    if (f.first == "ovwin.ini") continue;  // names its own folder
    EXPECT_EQ(f.second, other[f.first]) << f.first;
  }
}

// The settings file names the ready-to-run folder as the base folder, so the game starts
// without a registry entry, and every folder follows from it.
TEST(DatagenOutput, SettingsFileGivesTheBaseFolder) {
  TempFolder out;
  std::string error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", out.Root(), &error), 1) << error;
  std::string base;
  ASSERT_EQ(MakeBaseFolderPath(out.Root(), &base, &error), 1);
  std::string ini = out.Read("ovwin.ini");
  EXPECT_EQ(ini.compare(0, 18, "[DI dar Udizuza]\r\n"), 0);
  EXPECT_NE(ini.find("\r\nCDROMDrive=" + base + "\r\n"), std::string::npos);
  ASSERT_EQ(AllocGameData(), 1);
  SetProgramFolder(out.Root().c_str());
  ASSERT_EQ(ReadSettings(), 1);
  char* folder = GetFolderPath(kFolderMapFile, nullptr);
  EXPECT_EQ(std::string(folder), base + "map\\");
  // The photographs' folder is named relative, so that the editor finds it wherever the
  // folder is put; the game reads it as it is written.
  EXPECT_NE(ini.find("\r\nWeaponPath=real\\\r\n"), std::string::npos);
  EXPECT_EQ(std::string(GetFolderPath(kFolderWeapon, nullptr)), "real\\");
  EXPECT_EQ(GetEnvironmentSettings()->posStatus, 3);  // at its default
  SetProgramFolder(nullptr);
  FreeGameData();
}

TEST(DatagenOutput, BaseFolderForms) {
  const struct {
    const char* out;
    const char* base;  // null: refused
  } cases[] = {
      {"/work/main/build/dist", "Z:\\work\\main\\build\\dist\\"},
      {"/work/main/build/dist/", "Z:\\work\\main\\build\\dist\\"},
      {"C:\\Games\\tavrin", "C:\\Games\\tavrin\\"},
      {"d:/games/tavrin/", "d:\\games\\tavrin\\"},
      {"build/dist", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string base, error;
    int ok = MakeBaseFolderPath(c.out, &base, &error);
    EXPECT_EQ(ok, c.base != nullptr) << c.out;
    if (c.base) {
      EXPECT_EQ(base, c.base);
    }
  }
  std::string base, error;
  EXPECT_EQ(MakeBaseFolderPath("/" + std::string(240, 'a'), &base, &error), 0) << "too long for the folder fields";
  EXPECT_NE(error.find("longer"), std::string::npos);
}

TEST(DatagenOutput, AMissingSourceIsReportedByItsModule) {
  TempFolder data, out;
  data.Write("weapons.tsv", ReadShippedSource("weapons.tsv"));
  std::string error;
  EXPECT_EQ(RunGenerator(data.Root(), out.Root(), &error), 0);
  EXPECT_NE(error.find("production types: "), std::string::npos) << error;
  EXPECT_NE(error.find("production_types.txt"), std::string::npos) << error;
}

}  // namespace
