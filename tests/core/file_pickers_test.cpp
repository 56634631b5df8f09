// The file pickers' decisions with a scripted dialog: which names are taken, the last path and
// its parts, the folders remembered, the filter, the pending hook; and the preview panel's
// comment lines and level names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/message_boxes.h"
#include "tests/core/new_game_fixture.h"

namespace {

// Fixture for the tests that run whole pickers. The last path, the remembered folders, the pending
// hook and the recorded message boxes outlive a single test, so SetUp puts known values in them
// and a test can tell a change made by its picker from what an earlier test left. Each test fills
// script.picks with the answers the dialog will give, then reads back what the picker asked for
// from the script's request lists.
class FilePickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    SetLastFilePath(nullptr);
    SetFolderPath(kFolderMapFile, "C:\\ovt\\map\\");
    SetFolderPath(kFolderGameFile, "C:\\ovt\\save\\");
    // The runner is handed the address of this fixture's script, so TearDown must uninstall it
    // before the fixture is destroyed.
    InstallScriptedRunner(&script);
  }
  void TearDown() override {
    UninstallScriptedRunner();
    SetFileDialogHook(nullptr, 0);
    FreeGameData();
  }
  ScriptedRunner script;
};

TEST(FilePickerNames, ClassifiedByExtensionWithoutCase) {
  struct Case {
    const char* path;
    int kind;
  } cases[] = {
      {"C:\\map\\duel.ozm", kPickedMapFile},   {"C:\\map\\DUEL.OZM", kPickedMapFile},
      {"C:\\save\\a.Ozg", kPickedGameFile},    {"/tmp/x/b.ozg", kPickedGameFile},
      {"C:\\map\\duel.tmt", kPickedOther},     {"C:\\map\\duel", kPickedOther},
      {"C:\\map.ozm\\duel", kPickedOther},     {"C:\\map\\duel.ozm.txt", kPickedOther},
      {"C:\\map\\duel.ozmx", kPickedOther},    {"", kPickedOther},
  };
  // Only the ending of the last path component decides: "C:\map.ozm\duel" has a map extension in a
  // folder name and still counts as another file.
  for (const Case& c : cases) EXPECT_EQ(ClassifyPickedFile(c.path), c.kind) << c.path;
}

TEST(FilePickerNames, PathsSplitOnCharacterBoundaries) {
  struct Case {
    const char* path;
    const char* drive;
    const char* folder;
    const char* title;
    const char* extension;
  } cases[] = {
      {"C:\\ovt\\map\\duel.ozm", "C:", "\\ovt\\map\\", "duel", ".ozm"},
      {"/tmp/a.b/c", "", "/tmp/a.b/", "c", ""},
      {"duel.ozm", "", "", "duel", ".ozm"},
      // 表 and ソ end in the byte of a backslash: neither is a separator.
      {"D:\\表\\ソ連.ozg", "D:", "\\表\\", "ソ連", ".ozg"},
      {"D:\\地図表", "D:", "\\", "地図表", ""},
  };
  for (const Case& c : cases) {
    char drive[kLastDriveSize], folder[kLastFolderSize], title[kLastTitleSize], extension[kLastExtensionSize];
    SplitFilePath(c.path, drive, sizeof drive, folder, sizeof folder, title, sizeof title, extension,
                  sizeof extension);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(folder, c.folder) << c.path;
    EXPECT_STREQ(title, c.title) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
  }
  // The remembered folder is drive and folder joined, "D:" + "\表\", while the title drops the
  // extension.
  ASSERT_EQ(SetLastFilePath("D:\\表\\ソ連.ozg"), 1);
  EXPECT_STREQ(GetLastFileTitle(), "ソ連");
  EXPECT_STREQ(GetLastFileFolder(), "D:\\表\\");
  // A path of 300 characters is too long to keep. The call returns 0 and also clears the path set
  // just above, so no stale name stays behind a failed call.
  EXPECT_EQ(SetLastFilePath(std::string(300, 'a').c_str()), 0);
  EXPECT_STREQ(GetLastFilePath(), "");
  EXPECT_STREQ(GetLastFileTitle(), "");
}

TEST(FilePickerNames, FilterTextAndDefaultExtension) {
  char filter[kFileFilterSize];
  int used = BuildFileFilter("マップファイル", "*.ozm", filter, sizeof filter);
  const std::string expected = std::string("マップファイル(*.ozm)") + '\0' + "*.ozm" + '\0' + '\0';
  // The filter holds zeros inside it, and the returned length counts them with the final pair. The
  // string is therefore built from pointer and length; a plain C string comparison would stop
  // after the label.
  EXPECT_EQ(std::string(filter, (size_t)used), expected);
  used = BuildFileFilter(nullptr, nullptr, filter, sizeof filter);
  EXPECT_EQ(std::string(filter, (size_t)used), std::string("すべてのファイル(*.*)") + '\0' + "*.*" + '\0' + '\0');
  // "x(*.ozm)" and its zero take 9 bytes, "*.ozm" and its zero 6, the closing zero 1: 16 bytes do
  // not fit in 10, and the result is 0.
  EXPECT_EQ(BuildFileFilter("x", "*.ozm", filter, 10), 0);
  EXPECT_EQ(GetPatternExtension("*.ozg"), "ozg");
  EXPECT_EQ(GetPatternExtension("*.*"), "");
  EXPECT_EQ(GetPatternExtension(nullptr), "");
}

TEST_F(FilePickersTest, MapPickerTakesMapsAndSavedGamesAndRemembersTheFolder) {
  script.picks = {"E:\\maps\\trio.OZM"};
  ASSERT_EQ(ChooseMapFile(nullptr), 1);
  EXPECT_STREQ(GetLastFilePath(), "E:\\maps\\trio.OZM");
  EXPECT_STREQ(GetFolderPath(kFolderMapFile, nullptr), "E:\\maps\\");
  EXPECT_STREQ(GetFolderPath(kFolderGameFile, nullptr), "C:\\ovt\\save\\");
  // The dialog opened in the folder remembered before the pick; the pick's own folder replaced it
  // only afterwards.
  EXPECT_EQ(script.requestFolders[0], "C:\\ovt\\map\\");
  EXPECT_EQ(script.requestExtensions[0], "ozm");
  EXPECT_EQ(script.requests[0].save, 0);
  EXPECT_EQ(script.requests[0].templateId, kPreviewTemplate);
  EXPECT_EQ(GetPreviewSavedGameFlag(), 0);
  EXPECT_EQ(GetFileDialogTemplate(), 0) << "the pending template is cleared";
  // A saved game is taken by the map picker (the loader refuses it later).
  script.picks = {"E:\\save\\one.ozg"};
  EXPECT_EQ(ChooseMapFile(nullptr), 1);
  EXPECT_STREQ(GetLastFilePath(), "E:\\save\\one.ozg");
}

TEST_F(FilePickersTest, SavedGamePickerRemembersTheGameFolder) {
  script.picks = {"F:\\games\\g.ozg"};
  ASSERT_EQ(ChooseSavedGameFile(nullptr), 1);
  EXPECT_STREQ(GetFolderPath(kFolderGameFile, nullptr), "F:\\games\\");
  EXPECT_STREQ(GetFolderPath(kFolderMapFile, nullptr), "C:\\ovt\\map\\");
  EXPECT_EQ(script.requestFolders[0], "C:\\ovt\\save\\");
  EXPECT_EQ(GetPreviewSavedGameFlag(), 1);
}

// Another name never reaches a file routine: it is refused with a message and the dialog comes
// back in its folder, until a game file is chosen or the dialog cancelled.
TEST_F(FilePickersTest, OtherNamesAreRefusedAndTheDialogComesBack) {
  // Three answers for one call: two refused names, each costing one message box and another pass,
  // then the map that ends the loop.
  script.picks = {"G:\\work\\island.tmt", "G:\\work\\notes.txt", "G:\\work\\island.ozm"};
  ASSERT_EQ(ChooseMapFile(nullptr), 1);
  ASSERT_EQ(script.requests.size(), 3u);
  // The second pass opens where the refused file was, not in the remembered map folder.
  EXPECT_EQ(script.requestFolders[1], "G:\\work\\");
  EXPECT_EQ(script.requests[2].templateId, kPreviewTemplate) << "the panel stays for every pass";
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 2u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_STREQ(GetLastFilePath(), "G:\\work\\island.ozm");

  // An empty pick is the scripted cancel. Here it follows a refusal, so neither the refused name
  // nor its folder may have been stored.
  script.picks = {"G:\\work\\island.tmt", ""};
  SetLastFilePath("G:\\before.ozm");
  EXPECT_EQ(ChooseSaveGameFile(nullptr), 0);
  EXPECT_STREQ(GetLastFilePath(), "G:\\before.ozm") << "a cancelled picker changes nothing";
  EXPECT_STREQ(GetFolderPath(kFolderGameFile, nullptr), "C:\\ovt\\save\\");
}

TEST_F(FilePickersTest, CancelledPickerChangesNothing) {
  SetLastFilePath("C:\\ovt\\map\\duel.ozm");
  script.picks = {""};
  // The address is a marker that the test only compares, to show that the hook and template reach
  // the request unchanged.
  SetFileDialogHook(reinterpret_cast<void*>(0x1234), 10006);
  EXPECT_EQ(ShowMapFileDialog(nullptr, "マップファイル", "*.ozm", "C:\\x\\", kPickOpenMap), 0);
  EXPECT_EQ(script.requests[0].hook, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(script.requests[0].templateId, 10006);
  // The hook serves one dialog: it is cleared even when that dialog is cancelled.
  EXPECT_EQ(GetFileDialogHook(), nullptr);
  EXPECT_STREQ(GetLastFilePath(), "C:\\ovt\\map\\duel.ozm");
  EXPECT_STREQ(GetFolderPath(kFolderMapFile, nullptr), "C:\\ovt\\map\\");
}

TEST_F(FilePickersTest, ThePlainPickerTakesAnyName) {
  SetPickerMapFlags(1, 1, 1);
  script.picks = {"H:\\pictures\\under.bmp"};
  ASSERT_EQ(ChooseUnderlayBitmap(nullptr), 1);
  // The recorded filter shows a bar where the filter text has a zero.
  EXPECT_EQ(script.requestFilters[0], "下絵ファイル(*.bmp)|*.bmp|");
  EXPECT_STREQ(GetFolderPath(kFolderMapFile, nullptr), "H:\\pictures\\");
  EXPECT_EQ(IsPickerMapModified(), 1) << "an open leaves the editor's flags";
  script.picks = {"H:\\out\\x.bin"};
  // The last argument makes this a save. It accepts null texts, remembers the game folder instead
  // of the map folder, and clears the modified and untitled flags while the map stays open.
  ASSERT_EQ(ShowPlainFileDialog(nullptr, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_STREQ(GetFolderPath(kFolderGameFile, nullptr), "H:\\out\\");
  EXPECT_EQ(IsPickerMapModified(), 0);
  EXPECT_EQ(IsPickerMapUntitled(), 0);
  EXPECT_EQ(IsPickerMapOpen(), 1);
}

TEST(MapComment, LinesOfTwentyTwoBytes) {
  std::string text(512, 'a');
  std::vector<std::string> lines = SplitMapComment(text.c_str(), (int)text.size());
  ASSERT_EQ(lines.size(), 24u);
  for (size_t i = 0; i < 23; i++) EXPECT_EQ(lines[i].size(), 22u);
  // 23 full lines take 506 of the 512 bytes, which leaves 6 for the last.
  EXPECT_EQ(lines[23].size(), 512u - 23 * 22);
}

TEST(MapComment, DoubleByteCharactersAreNeverSplit) {
  // 21 single bytes, then あ (two bytes) would end at byte 23: it starts the next line.
  std::string text = std::string(21, 'b') + "あいう";
  std::vector<std::string> lines = SplitMapComment(text.c_str(), (int)text.size());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(21, 'b'));
  EXPECT_EQ(lines[1], "あいう");
  // 512 bytes of double-byte characters: 11 to a line.
  std::string wide;
  while (wide.size() < 512) wide += "海";
  // 256 characters of two bytes give 23 lines of 11 and a last one of 3. An odd line length would
  // mean a character cut in half.
  lines = SplitMapComment(wide.c_str(), (int)wide.size());
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0].size(), 22u);
  for (const std::string& line : lines) EXPECT_EQ(line.size() % 2, 0u);
}

TEST(MapComment, LineFeedsAndTheEnd) {
  const char text[] = "一行目\n\n\n二行目\nxxxxxxxxxxxxxxxxxxxxxx\nend\0hidden";
  // The size passed covers "hidden" too, so it is the zero after "end" that stops the split.
  // Repeated line feeds give no empty lines, nor does the feed after the full row of x's.
  std::vector<std::string> lines = SplitMapComment(text, (int)sizeof text);
  const std::vector<std::string> expected = {"一行目", "二行目", "xxxxxxxxxxxxxxxxxxxxxx", "end"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(SplitMapComment("\n\n", 2).empty());
  EXPECT_TRUE(SplitMapComment(nullptr, 10).empty());
  // A comment without its zero ends at the size it was given.
  char full[30];
  memset(full, 'z', sizeof full);
  // Only 25 of the 30 bytes are offered and none is zero: one line of 22, then 3.
  lines = SplitMapComment(full, 25);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "zzz");
}

TEST(MapLevel, NamesOfTheTenLevels) {
  char name[kLevelNameSize];
  GetMapLevelName(0, name);
  EXPECT_STREQ(name, "少尉級");
  GetMapLevelName(9, name);
  EXPECT_STREQ(name, "元帥級");
  // The buffer still holds the name of level 9 here, so the check also shows that a level out of
  // range overwrites it with blanks instead of leaving it alone.
  for (int level : {-1, 10, 255}) {
    GetMapLevelName(level, name);
    EXPECT_STREQ(name, "      ");
  }
}

}  // namespace
