// A whole generator run: every file of the ready-to-run folder, the same bytes on every run,
// the base folders and a settings file that the game's settings reader takes as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/program_folder.h"
#include "tests/core/datagen_test_support.h"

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
  EXPECT_EQ(CountStagingEntries(out.Path("ovwin.ini")), 0);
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
  EXPECT_EQ(first, other) << "the same files whatever the folder";
}

// The settings file names no base folder, so the game takes the ready-to-run folder it stands in
// as its base folder without any registry entry, and every folder follows from it; a copy of the
// folder elsewhere does the same from where it is.
TEST(DatagenOutput, TheSettingsFileLetsTheFolderBeItsOwnBaseWhereverItIs) {
  TempFolder out;
  std::string error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", out.Root(), &error), 1) << error;
  std::string ini = out.Read("ovwin.ini");
  EXPECT_EQ(ini.compare(0, 18, "[DI dar Udizuza]\r\n"), 0);
  EXPECT_EQ(ini.find("CDROMDrive"), std::string::npos);
  ASSERT_EQ(AllocGameData(), 1);
  // The photographs' folder is named relative, so that the editor finds it wherever the folder
  // is put; the game, whose base is the folder itself, takes every folder from that base.
  EXPECT_NE(ini.find("\r\nWeaponPath=real\\\r\n"), std::string::npos);
  TempFolder copy;
  fs::copy(out.Root(), copy.Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const TempFolder* folder : {&out, &copy}) {
    SetProgramFolder(folder->Root().c_str());
    const std::string base = GetProgramFolder();
    ASSERT_EQ(ReadSettings(), 1) << folder->Root();
    EXPECT_EQ(std::string(GetSettings()->baseFolder), base);
    EXPECT_EQ(std::string(GetFolderPath(kFolderMapFile, nullptr)), base + "map\\");
    EXPECT_EQ(std::string(GetFolderPath(kFolderWeapon, nullptr)), base + "real\\");
    EXPECT_EQ(GetEnvironmentSettings()->posStatus, 3);  // at its default
  }
  SetProgramFolder(nullptr);
  FreeGameData();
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
