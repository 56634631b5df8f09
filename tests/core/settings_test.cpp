// Settings: every default, the registry fallback, write-then-read, the keys never written, the
// INI reader and writer, refused overlong folders and the overrides at game start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_tables.h"
#include "game/profile_store.h"
#include "game/settings.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/core/test_support.h"

namespace {

std::string g_registryValue;            // what the fake registry holds ("" = nothing)
std::vector<std::string> g_writtenKeys;  // keys written through the recording store
bool g_failWrites = false;

int FakeRegistry(const char* subkey, const char* name, char* out, int size) {
  if (g_registryValue.empty() || strcmp(subkey, kInstallRegistryKey) != 0 || strcmp(name, "OVTPATH") != 0) return 0;
  snprintf(out, (size_t)size, "%s", g_registryValue.c_str());
  return (int)strlen(out);
}

int RecordingWrite(const char* file, const char* section, const char* key, const char* value) {
  g_writtenKeys.push_back(key);
  return g_failWrites ? 0 : IniWriteString(file, section, key, value);
}

const ProfileStore kFakeStore = {IniReadString, RecordingWrite, FakeRegistry};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    previousFolder_ = GetProgramFolder();
    ASSERT_EQ(SetProgramFolder(dir_.Root().c_str()), 1);
    program_ = GetProgramFolder();
    g_registryValue.clear();
    g_writtenKeys.clear();
    g_failWrites = false;
    SetProfileStore(&kFakeStore);
  }
  void TearDown() override {
    SetProfileStore(nullptr);
    SetProgramFolder(previousFolder_.c_str());
    FreeGameData();
  }
  void WriteIni(const std::string& body) { dir_.Write("ovwin.ini", "[DI dar Udizuza]\r\n" + body); }
  std::string Ini() { return dir_.Read("ovwin.ini"); }
  std::string Folder(int k) { return GetFolderPath(k, nullptr); }

  TempFolder dir_;
  std::string previousFolder_, program_;
};

TEST_F(SettingsTest, EveryDefault) {
  WriteIni("CDROMDrive=D:\\data\\\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  const SettingsRecord* s = GetSettings();
  EXPECT_STREQ(s->version, "1.00 Rel2");
  EXPECT_STREQ(s->baseFolder, "D:\\data\\");
  const std::string folders[kFolderCount] = {"D:\\data\\run\\",   "D:\\data\\real\\", "D:\\data\\realbg\\",
                                             program_,            "D:\\data\\map\\",  "D:\\data\\fire\\",
                                             "D:\\data\\map\\",   program_ + "save\\", "D:\\data\\chime\\"};
  for (int k = 0; k < kFolderCount; k++) EXPECT_EQ(Folder(k), folders[k]) << k;
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(+s->sizes[i][0], kNoWindowSize);
    EXPECT_EQ(+s->sizes[i][1], kNoWindowSize);
  }
  for (const WindowPoint& p : s->points) {
    EXPECT_EQ(+p.x, -1);
    EXPECT_EQ(+p.y, -1);
    EXPECT_EQ(+p.state, 0);
  }
  const u8 switches[kEnvironmentSwitchCount] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 3, 1, 1, 1, 1, 0, 8, 0, 0, 1, 0};
  EXPECT_EQ(memcmp(&s->environment, switches, sizeof switches), 0);
  EXPECT_EQ(memcmp(GetEnvironmentSettings(), switches, sizeof switches), 0);
  EXPECT_EQ(+s->debugFlag, 0);
  EXPECT_EQ(+s->halvik, 0);
  for (int n = 0; n < 4; n++) EXPECT_EQ(+s->nationOverrides[n], 0);
  EXPECT_EQ(+s->scoutFlag, 0);
  EXPECT_EQ(reinterpret_cast<const u8*>(&s->environment) - reinterpret_cast<const u8*>(s), 2798);
}

TEST_F(SettingsTest, RegistryIsTheFallbackForTheBaseFolder) {
  g_registryValue = "C:\\inst";
  ASSERT_EQ(ReadSettings(), 1);  // no settings file at all
  EXPECT_STREQ(GetSettings()->baseFolder, "C:\\inst\\");
  EXPECT_EQ(Folder(kFolderZr), "C:\\inst\\run\\");
  EXPECT_EQ(Folder(kFolderChime), "C:\\inst\\chime\\");

  // With the base from the registry the folder keys are ignored, but for "MusicPath".
  WriteIni("ZrPath=E:\\mine\\\r\nMusicPath=E:\\tunes\\\r\nCDROMDrive=\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_EQ(Folder(kFolderZr), "C:\\inst\\run\\");
  EXPECT_EQ(Folder(kFolderMusic), "E:\\tunes\\");
}

TEST_F(SettingsTest, NoBaseFolderFailsAndNothingIsWrittenAtExit) {
  const std::string typed = "[DI dar Udizuza]\r\nZrWinSize=1,2\r\n; the person's note\r\n";
  dir_.Write("ovwin.ini", typed);
  EXPECT_EQ(ReadSettings(), 0);
  EXPECT_EQ(HaveSettingsBeenRead(), 0);
  EXPECT_EQ(WriteSettings(), 0);
  EXPECT_TRUE(g_writtenKeys.empty());
  EXPECT_EQ(Ini(), typed);
  // A base folder too long for its field is refused the same way.
  WriteIni("CDROMDrive=" + std::string(300, 'd') + "\\\r\n");
  EXPECT_EQ(ReadSettings(), 0);
  g_registryValue = std::string(255, 'r');
  EXPECT_EQ(ReadSettings(), 0);
}

// A program folder that holds the data (its "map" folder) is the base folder when neither the
// file nor the registry names one: every folder follows from it, the base is not written at exit
// (the folders are, for the editor, and are not read back), and a copy of the folder elsewhere
// takes its own place as the base. A base the file or the registry names still wins, read as
// written.
TEST_F(SettingsTest, TheProgramFolderHoldingTheDataIsTheLastBaseFolderAndMovesWithIt) {
  std::filesystem::create_directories(dir_.Path("map"));
  WriteIni("ZrPath=E:\\mine\\\r\nMusicPath=E:\\tunes\\\r\nMusicSw=0\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_EQ(std::string(GetSettings()->baseFolder), program_);
  EXPECT_EQ(Folder(kFolderZr), program_ + "run\\") << "a base the file does not name: the defaults";
  EXPECT_EQ(Folder(kFolderMusic), program_);
  EXPECT_EQ(Folder(kFolderMapFile), program_ + "map\\");
  EXPECT_EQ(Folder(kFolderGameFile), program_ + "save\\");
  ASSERT_EQ(WriteSettings(), 1);
  for (const std::string& key : g_writtenKeys) EXPECT_NE(key, "CDROMDrive");
  const std::string ini = Ini();
  EXPECT_EQ(ini.find("CDROMDrive"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WeaponPath=" + program_ + "real\\\r\n"), std::string::npos) << ini;

  TempFolder moved;  // the folder copied elsewhere, with the settings the run wrote
  std::filesystem::create_directories(moved.Path("map"));
  moved.Write("ovwin.ini", ini);
  ASSERT_EQ(SetProgramFolder(moved.Root().c_str()), 1);
  const std::string there = GetProgramFolder();
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_EQ(std::string(GetSettings()->baseFolder), there);
  EXPECT_EQ(Folder(kFolderMapFile), there + "map\\") << "the folders written at the old place are not read";
  EXPECT_EQ(Folder(kFolderWeapon), there + "real\\");
  EXPECT_EQ(Folder(kFolderMusic), there);
  EXPECT_EQ(+GetEnvironmentSettings()->musicSw, 0);
  ASSERT_EQ(SetProgramFolder(dir_.Root().c_str()), 1);

  WriteIni("CDROMDrive=D:\\data\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_STREQ(GetSettings()->baseFolder, "D:\\data\\") << "the file's base, as written";
  ASSERT_EQ(WriteSettings(), 1);
  EXPECT_NE(Ini().find("CDROMDrive=D:\\data\\\r\n"), std::string::npos);
  WriteIni("");
  g_registryValue = "C:\\inst";
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_STREQ(GetSettings()->baseFolder, "C:\\inst\\") << "the registry's before the program folder";
}

// Without any base folder the start fails, and the box says where the settings file is and what
// it lacks.
TEST_F(SettingsTest, TheBoxOfAStartWithoutABaseFolderNamesTheFile) {
  WriteIni("MusicSw=0\r\n");
  ClearRecordedMessageBoxes();
  EXPECT_EQ(ReadSettings(), 0);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty()) << "reading shows nothing itself";
  ShowMissingBaseFolderMessage();
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  const RecordedMessageBox& box = GetRecordedMessageBoxes()[0];
  EXPECT_EQ(box.caption, "Orvanta");
  EXPECT_NE(box.text.find(program_ + "ovwin.ini"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("CDROMDrive"), std::string::npos) << box.text;
  EXPECT_EQ(box.type, (unsigned)(kMbOk | kMbIconError));
  ClearRecordedMessageBoxes();
}

TEST_F(SettingsTest, WriteThenReadKeepsWhatIsWrittenAndLeavesTheRestAsTyped) {
  WriteIni(
      "CDROMDrive=D:\\data\\\r\nScrollWidth=12\r\nHexFrame=0\r\nDebugFlag=7\r\nHalvik=3\r\nBlue=2\r\n"
      "ScoutFlag=1\r\nMusicSw=1\r\n");
  dir_.Write("ovwin.ini", Ini() + "[Other]\r\nMusicSw=5\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  SettingsRecord* s = GetSettings();
  EXPECT_EQ(+s->environment.scrollWidth, 12);
  EXPECT_EQ(+s->debugFlag, 7);
  s->sizes[0][0] = 800;
  s->sizes[0][1] = 600;
  s->points[4] = {10, -20, 2};
  EnvironmentSettings* live = GetEnvironmentSettings();
  live->musicSw = 0;
  live->hexFrame = 1;     // the person turned hex frames on: never written back
  live->scrollWidth = 20;
  live->alameCount = 4;
  ASSERT_EQ(SetFolderPath(kFolderMapFile, "F:\\maps\\"), 1);
  ASSERT_EQ(WriteSettings(), 1);

  const std::vector<std::string> expected = {
      "Version",       "CDROMDrive",   "ZrPath",       "WeaponPath",    "BackgroundPath",
      "MusicPath",     "MapImagePath", "FirePath",     "MapFilePath",   "GameFilePath",
      "ChimePath",     "ZrWinSize",    "ViewWinSize",  "PartyTblSize",  "HqPoint",
      "PartyTblPoint", "ProgressPoint", "ToolPoint",   "CommandPoint",  "ViewPoint",
      "PartyInfoPoint", "TerrainInfoPoint", "NationPoint", "WeaponPoint", "TerrainPoint",
      "LabelPoint",    "ChatPoint",    "MainPoint",    "RealFightSw",   "RealFightStatus",
      "OthercountriesRealFightSw", "CntSw", "BombSw",   "PartySw",       "BuildSw",
      "WinSw",         "FontStatus",   "WindowSw",     "WindowStatus",  "PosStatus",
      "MusicSw",       "SoundEffectSw", "ChimeSw",     "ChimeCnt",      "ChimeSelect",
      "ToolStatus",    "CommandStatus", "AlameCount"};
  EXPECT_EQ(g_writtenKeys, expected);
  std::string ini = Ini();
  EXPECT_NE(ini.find("ZrWinSize=800,600"), std::string::npos);
  EXPECT_NE(ini.find("ViewWinSize=-2147483648,-2147483648"), std::string::npos);
  EXPECT_NE(ini.find("CommandPoint=10,-20,2"), std::string::npos);
  EXPECT_NE(ini.find("[Other]\r\nMusicSw=5"), std::string::npos);  // another section untouched

  memset(s, 0, sizeof *s);
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_EQ(+s->sizes[0][0], 800);
  EXPECT_EQ(+s->sizes[0][1], 600);
  EXPECT_EQ(+s->sizes[1][0], kNoWindowSize);
  EXPECT_EQ(+s->points[4].y, -20);
  EXPECT_EQ(+s->points[4].state, 2);
  EXPECT_EQ(+s->points[5].x, -1);
  EXPECT_EQ(+s->environment.musicSw, 0);
  EXPECT_EQ(+s->environment.alameCount, 4);
  EXPECT_EQ(+s->environment.hexFrame, 0);     // as typed
  EXPECT_EQ(+s->environment.scrollWidth, 12);  // as typed
  EXPECT_EQ(+s->debugFlag, 7);
  EXPECT_EQ(+s->halvik, 3);
  EXPECT_EQ(+s->nationOverrides[0], 2);
  EXPECT_EQ(+s->scoutFlag, 1);
  EXPECT_EQ(Folder(kFolderMapFile), "F:\\maps\\");

  g_failWrites = true;  // a write the system refuses is reported
  EXPECT_EQ(WriteSettings(), 0);
}

TEST_F(SettingsTest, KeysAndSectionsIgnoreCaseAndNumbersMustBeWhole) {
  dir_.Write("ovwin.ini",
             "; comment\r\n[di DAR udizuza]\r\n  cdromdrive = \"G:\\base\\\"  \r\nzrpath=G:\\pics\r\n"
             "ZRWINSIZE= 640,-480\r\nviewwinsize=abc,12x\r\nPartyTblSize=300\r\nhqpoint=5\r\n"
             "ToolPoint=1,2,3,4\r\ncntsw=0\r\nPosStatus=+2\r\nChimeCnt=\r\nRed=99999999999\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  const SettingsRecord* s = GetSettings();
  EXPECT_STREQ(s->baseFolder, "G:\\base\\");
  EXPECT_EQ(Folder(kFolderZr), "G:\\pics\\");  // a folder always ends in its separator
  EXPECT_EQ(+s->sizes[0][0], kNoWindowSize);  // a negative height: no size at all
  EXPECT_EQ(+s->sizes[0][1], kNoWindowSize);
  EXPECT_EQ(+s->sizes[1][0], kNoWindowSize);  // letters are no number, "12x" neither
  EXPECT_EQ(+s->sizes[1][1], kNoWindowSize);
  EXPECT_EQ(+s->sizes[2][0], 300);
  EXPECT_EQ(+s->sizes[2][1], kNoWindowSize);  // a number the text lacks keeps its default
  EXPECT_EQ(+s->points[0].x, 5);
  EXPECT_EQ(+s->points[0].y, -1);
  EXPECT_EQ(+s->points[0].state, 0);
  EXPECT_EQ(+s->points[3].x, -1);  // four numbers for three: the default
  EXPECT_EQ(+s->points[3].state, 0);
  EXPECT_EQ(+s->environment.cntSw, 0);
  EXPECT_EQ(+s->environment.posStatus, 2);
  EXPECT_EQ(+s->environment.chimeCnt, 1);  // empty: the default
  EXPECT_EQ(+s->nationOverrides[1], 0);    // beyond 32 bits: the default
}

// A settings file full of nonsense: every value that is no whole number or lies outside what it
// may be reads as its default, the places are held to the screen, and the file is written back
// with those sound values.
TEST_F(SettingsTest, NonsenseReadsAsTheDefaultAndIsWrittenBackSound) {
  WriteIni(
      "CDROMDrive=D:\\data\\\r\nToolPoint=-32768,-32768,1\r\nHqPoint=a,b,c\r\nMainPoint=100,100,9\r\n"
      "PartyInfoPoint=5000,10,1\r\nTerrainInfoPoint=1000,700,1\r\nViewPoint=-1023,-767,1\r\n"
      "ZrWinSize=5000,4000\r\nViewWinSize=0,300\r\nPartyTblSize=640,480\r\n"
      "PartySw=7\r\nWindowStatus=3\r\nPosStatus=-1\r\nChimeCnt=11\r\nChimeSelect=4\r\nMusicSw=1x\r\n"
      "SoundEffectSw= 0 \r\nScrollWidth=0\r\nHexFrame=2\r\nAlameCount=300\r\nScoutFlag=one\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  HoldWindowSettingsToScreen(1024, 768);
  const SettingsRecord* s = GetSettings();
  struct Point {
    int slot, x, y, state;
  } points[] = {{3, -1, -1, 1},       // -32768: no part of the window could show
                {0, -1, -1, 0},       // letters
                {13, -1, -1, 0},      // a state that does not exist
                {6, -1, -1, 1},       // beyond the right edge
                {7, 1000, 700, 1},    // on the screen: placing the window pulls it in
                {5, -1023, -767, 1}};  // less than a screen off: kept
  for (const Point& p : points) {
    EXPECT_EQ(+s->points[p.slot].x, p.x) << p.slot;
    EXPECT_EQ(+s->points[p.slot].y, p.y) << p.slot;
    EXPECT_EQ(+s->points[p.slot].state, p.state) << p.slot;
  }
  EXPECT_EQ(+s->sizes[0][0], 1024);  // the frame held to the screen
  EXPECT_EQ(+s->sizes[0][1], 768);
  EXPECT_EQ(+s->sizes[1][0], kNoWindowSize);
  EXPECT_EQ(+s->sizes[2][0], 640);
  const EnvironmentSettings* e = GetEnvironmentSettings();
  EXPECT_EQ(+e->partySw, 1);
  EXPECT_EQ(+e->windowStatus, 0);
  EXPECT_EQ(+e->posStatus, 3);
  EXPECT_EQ(+e->chimeCnt, 1);
  EXPECT_EQ(+e->chimeSelect, 4);   // in range: as typed
  EXPECT_EQ(+e->musicSw, 1);
  EXPECT_EQ(+e->soundEffectSw, 0);  // blanks around a number are fine
  EXPECT_EQ(+e->scrollWidth, 8);
  EXPECT_EQ(+e->hexFrame, 0);
  EXPECT_EQ(+e->alameCount, 1);
  EXPECT_EQ(+s->scoutFlag, 0);

  ASSERT_EQ(WriteSettings(), 1);
  const std::string ini = Ini();
  for (const char* line : {"ToolPoint=-1,-1,1\r\n", "HqPoint=-1,-1,0\r\n", "MainPoint=-1,-1,0\r\n",
                           "PartyInfoPoint=-1,-1,1\r\n", "ZrWinSize=1024,768\r\n",
                           "ViewWinSize=-2147483648,-2147483648\r\n", "PartySw=1\r\n", "WindowStatus=0\r\n",
                           "PosStatus=3\r\n", "ChimeCnt=1\r\n", "MusicSw=1\r\n", "AlameCount=1\r\n"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " not in\n" << ini;
  // What is never written stays as typed, but reads as its default.
  EXPECT_NE(ini.find("ScrollWidth=0\r\n"), std::string::npos);
  EXPECT_NE(ini.find("HexFrame=2\r\n"), std::string::npos);
}

TEST_F(SettingsTest, FoldersThatWouldOverflowAreRefused) {
  WriteIni("CDROMDrive=D:\\d\r\nFirePath=" + std::string(270, 'f') + "\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  EXPECT_STREQ(GetSettings()->baseFolder, "D:\\d\\");  // the separator is added
  EXPECT_EQ(Folder(kFolderFire), "D:\\d\\fire\\");     // the overlong key keeps the default
  EXPECT_EQ(SetFolderPath(kFolderMapFile, std::string(259, 'm').c_str()), 0);
  EXPECT_EQ(SetFolderPath(kFolderCount, "x"), 0);
  EXPECT_EQ(Folder(kFolderMapFile), "D:\\d\\map\\");
  EXPECT_EQ(GetFolderPath(-1, nullptr), nullptr);

  char path[20];
  char* out = nullptr;
  EXPECT_EQ(GetFolderPath(kFolderMapFile, &out), out);
  EXPECT_STREQ(MakeFolderFilePath(kFolderMapFile, path, sizeof path, "a.ozm"), "D:\\d\\map\\a.ozm");
  EXPECT_EQ(MakeFolderFilePath(kFolderMapFile, path, sizeof path, "a-very-long-name.ozm"), nullptr);
  EXPECT_STREQ(path, "");
}

TEST_F(SettingsTest, IniWriterKeepsOtherLines) {
  std::string file = dir_.Path("t.ini");
  ASSERT_EQ(IniWriteString(file.c_str(), "A", "k", "1"), 1);  // creates the file
  dir_.Write("t.ini", dir_.Read("t.ini") + "; note\r\n[B]\r\nk=2\r\n");
  ASSERT_EQ(IniWriteString(file.c_str(), "a", "K", "3"), 1);
  ASSERT_EQ(IniWriteString(file.c_str(), "A", "new", "4"), 1);
  ASSERT_EQ(IniWriteString(file.c_str(), "C", "z", "5"), 1);
  EXPECT_EQ(dir_.Read("t.ini"), "[A]\r\nK=3\r\nnew=4\r\n; note\r\n[B]\r\nk=2\r\n\r\n[C]\r\nz=5\r\n");
  char out[8];
  EXPECT_EQ(IniReadString(file.c_str(), "b", "K", out, sizeof out), 1);
  EXPECT_STREQ(out, "2");
  EXPECT_EQ(IniReadString(file.c_str(), "B", "missing", out, sizeof out), 0);
  EXPECT_EQ(IniReadString(dir_.Path("none.ini").c_str(), "B", "k", out, sizeof out), 0);
}

// A settings file the person made read-only keeps its settings: the writes are refused, and
// nobody is told (the settings are the program's, no work of the person's).
TEST_F(SettingsTest, AReadOnlySettingsFileIsLeftAsItIs) {
  WriteIni("CDROMDrive=D:\\\r\nMusicSw=0\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  const std::string before = Ini();
  std::filesystem::permissions(dir_.Path("ovwin.ini"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
  GetSettings()->points[0] = {5, 6, 1};
  ClearRecordedMessageBoxes();
  EXPECT_EQ(WriteSettings(), 0);
  EXPECT_EQ(Ini(), before);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_EQ(IniWriteString(dir_.Path("ovwin.ini").c_str(), "DI dar Udizuza", "MusicSw", "1"), 0);
  EXPECT_EQ(Ini(), before);
  std::filesystem::permissions(dir_.Path("ovwin.ini"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(WriteSettings(), 1);
  EXPECT_NE(Ini().find("HqPoint=5,6,1"), std::string::npos);
}

// A settings file that is there but that the person may not read (write permission only) is no
// empty file: a write of one key is refused instead of replacing every other setting with it.
// The write runs as an ordinary user, whom the system refuses.
TEST_F(SettingsTest, ASettingsFileThatCannotBeReadKeepsItsSettings) {
  WriteIni("CDROMDrive=D:\\\r\nMusicSw=0\r\n");
  const std::string file = dir_.Path("ovwin.ini"), before = Ini();
  ASSERT_EQ(chmod(dir_.Root().c_str(), 0777), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(file.c_str(), 0200), 0);
  EXPECT_EQ(RunAsOrdinaryUser([&] { return IniWriteString(file.c_str(), "DI dar Udizuza", "MusicSw", "1"); }), 0);
  ASSERT_EQ(chmod(file.c_str(), 0644), 0) << "the file is gone";
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(CountStagingEntries(file), 0);
}

TEST_F(SettingsTest, OverridesAtGameStart) {
  WriteIni("CDROMDrive=D:\\\r\nBlue=1\r\nRed=2\r\nGreen=2\r\nYellow=7\r\nScoutFlag=2\r\n");
  ASSERT_EQ(ReadSettings(), 1);
  NationRecord* nations = GetNationTable();
  const u8 before[] = {3, 2, 0, 2};
  for (int n = 0; n < 4; n++) nations[n].controller = before[n];
  GetGameHeader()->searchFlag = 1;
  ApplySettingsOverrides();
  EXPECT_EQ(+nations[0].controller, 2);
  EXPECT_EQ(+nations[1].controller, 3);
  EXPECT_EQ(+nations[2].controller, 0);  // not taking part: unchanged
  EXPECT_EQ(+nations[3].controller, 2);  // other values change nothing
  EXPECT_EQ(GetGameHeader()->searchFlag, 0);
}

}  // namespace
