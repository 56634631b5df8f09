// The editor's settings file: the view keys and the tool-window layout a document opens with,
// the layout written when a document closes, the pickers' folders and the weapon-photograph
// folder of the game's settings file.
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_settings.h"
#include "game/profile_store.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

const int kToolSlots[] = {kEditHqWindow, kEditSiteCounts, kEditToolWindow, kEditPalette, kEditTerrainInfo};

class SettingsTest : public EditorTest {
 protected:
  void WriteIni(const std::string& text) {
    dir_.Write("OVEDIT.INI", std::vector<u8>(text.begin(), text.end()));
  }
  // Closes the untitled document without saving it.
  int Close() {
    World().boxAnswers = {kIdNo};
    return CloseEditorDocument(main_);
  }
  std::string ReadKey(const char* section, const char* key) {
    char value[80] = "";
    IniReadString(GetEditorIniPath(), section, key, value, sizeof value);
    return value;
  }
};

TEST_F(SettingsTest, AMissingFileOpensWithLargeFramedHexesThePenAndAllToolWindowsHiddenAtTheCorner) {
  MapData::SetDrawKind(3);
  // The windows stand elsewhere before the document opens, so only a move puts them at (0, 0).
  for (int slot : kToolSlots) World().origins[slot] = {40 + slot, 70 + slot};
  NewDocument();
  EXPECT_EQ(World().view->hexSize, 32);
  EXPECT_EQ(MapData::GetHexFrame(), 1);
  EXPECT_EQ(MapData::GetDrawKind(), 0);
  EXPECT_EQ(MapData::GetNeighbourPen(), 0);
  for (int slot : kToolSlots) {
    EXPECT_EQ(World().visible.count(slot), 0u) << slot;
    const auto at = World().origins.find(slot);
    ASSERT_NE(at, World().origins.end()) << slot;
    EXPECT_EQ(at->second, std::make_pair(0, 0)) << slot;
  }
}

struct EnvironCase {
  const char* line;
  int hexSize, frame, drawKind, megaPen;
};

TEST_F(SettingsTest, TheViewKeysChooseHexSizeFrameDrawKindAndPen) {
  const EnvironCase cases[] = {
      {"HexSize=1", 16, 1, 2, 0},  {"HexSize=0", 32, 1, 2, 0}, {"HexSize=7", 16, 1, 2, 0},
      {"HexFrame=1", 32, 0, 2, 0}, {"DrawKind=5", 32, 1, 5, 0}, {"DrawKind=9", 32, 1, 2, 0},
      {"DrawKind=-1", 32, 1, 2, 0}, {"PenKind=1", 32, 1, 2, 1}, {"PenKind=x", 32, 1, 2, 0},
  };
  for (const EnvironCase& c : cases) {
    // A draw kind the file does not change stays at 2, the last one written.
    const bool drawKindLine = std::string(c.line).rfind("DrawKind", 0) == 0;
    WriteIni(std::string("[Environ]\n") + (drawKindLine ? "" : "DrawKind=2\n") + c.line + "\n");
    MapData::SetDrawKind(2);
    NewDocument();
    EXPECT_EQ(World().view->hexSize, c.hexSize) << c.line;
    EXPECT_EQ(MapData::GetHexFrame(), c.frame) << c.line;
    EXPECT_EQ(MapData::GetDrawKind(), c.drawKind) << c.line;
    EXPECT_EQ(MapData::GetNeighbourPen(), c.megaPen) << c.line;
    ASSERT_EQ(Close(), 1);
  }
}

TEST_F(SettingsTest, AnUnknownDrawKindLeavesTheDrawKindAsItWas) {
  WriteIni("[Environ]\nDrawKind=9\n");
  MapData::SetDrawKind(4);
  NewDocument();
  EXPECT_EQ(MapData::GetDrawKind(), 4);
}

TEST_F(SettingsTest, ToolWindowsAreRestoredWhereTheyWereLeftEvenOffTheScreen) {
  WriteIni("[Windows]\nHqWnd=1,-20,-30,0\nToolWnd=0,100,50,0\nMaskWnd=1,300,40,0\n");
  NewDocument();
  EXPECT_EQ(World().visible.count(kEditHqWindow), 1u);
  EXPECT_EQ(World().origins[kEditHqWindow], std::make_pair(-20, -30));
  EXPECT_EQ(World().visible.count(kEditToolWindow), 0u);
  EXPECT_EQ(World().origins[kEditToolWindow], std::make_pair(100, 50));
  EXPECT_EQ(World().visible.count(kEditPalette), 1u);
  EXPECT_EQ(World().menuChecked[kCmdTogglePalette], 1);
  EXPECT_EQ(World().buttonChecked[std::make_pair((int)kEditToolWindow, (int)kToolShowPalette)], 1);
  EXPECT_EQ(World().visible.count(kEditSiteCounts), 0u);
}

TEST_F(SettingsTest, ClosingADocumentWritesEachToolWindowsVisibilityAndCorner) {
  NewDocument();
  ToggleEditorWindow(kEditHqWindow);
  World().origins[kEditHqWindow] = {-5, 70};
  World().origins[kEditToolWindow] = {70000, 12};  // kept as a 16-bit value
  ASSERT_EQ(Close(), 1);
  EXPECT_EQ(ReadKey("Windows", "HqWnd"), "1,-5,70,0");
  EXPECT_EQ(ReadKey("Windows", "ToolWnd"), "0,4464,12,0");
  EXPECT_EQ(ReadKey("Windows", "SiteWnd"), "0,0,0,0");
  EXPECT_EQ(ReadKey("Windows", "MaskWnd"), "0,0,0,0");
  EXPECT_EQ(ReadKey("Windows", "TerrainWnd"), "0,0,0,0");
  // The next document opens with the HQ shown where it was.
  World().origins.clear();
  NewDocument();
  EXPECT_EQ(World().visible.count(kEditHqWindow), 1u);
  EXPECT_EQ(World().origins[kEditHqWindow], std::make_pair(-5, 70));
}

TEST_F(SettingsTest, AWindowThatDoesNotExistIsSavedAsFourZeros) {
  NewDocument();
  ToggleEditorWindow(kEditSiteCounts);
  SetEditorWindow(kEditSiteCounts, nullptr);
  ASSERT_EQ(Close(), 1);
  EXPECT_EQ(ReadKey("Windows", "SiteWnd"), "0,0,0,0");
}

TEST_F(SettingsTest, ClosingWithTheViewHiddenWritesNoWindowKeys) {
  ASSERT_EQ(Close(), 1);
  for (const char* key : {"HqWnd", "SiteWnd", "ToolWnd", "MaskWnd", "TerrainWnd"}) EXPECT_EQ(ReadKey("Windows", key), "") << key;
}

TEST_F(SettingsTest, ViewChangesAreWrittenAsTheyHappen) {
  NewDocument();
  EditorCommand(main_, kCmdHexSize16, 0);
  EditorCommand(main_, kCmdHexFrame, 2);
  EditorCommand(main_, kCmdDrawKindFirst + 4, 0);
  EditorCommand(main_, kCmdPenMega, 0);
  EXPECT_EQ(ReadKey("Environ", "HexSize"), "1");
  EXPECT_EQ(ReadKey("Environ", "HexFrame"), "1");
  EXPECT_EQ(ReadKey("Environ", "DrawKind"), "4");
  EXPECT_EQ(ReadKey("Environ", "PenKind"), "1");
  EXPECT_EQ(ReadEditorEnvironInt("HexSize", 0), 1);
  EXPECT_EQ(ReadEditorEnvironInt("Missing", 77), 77);
}

TEST_F(SettingsTest, PickerFoldersAreKeptInTheFileAndDefaultToTheProgramFolder) {
  EXPECT_STREQ(GetEditorLoadPath(), dir_.Path("").c_str());
  EXPECT_STREQ(GetEditorSavePath(), dir_.Path("").c_str());
  SetEditorLoadPath("C:\\maps\\");
  SetEditorSavePath("D:\\out\\");
  EXPECT_EQ(ReadKey("FILE", "LoadPath"), "C:\\maps\\");
  EXPECT_EQ(ReadKey("FILE", "SavePath"), "D:\\out\\");
  EXPECT_STREQ(GetEditorLoadPath(), "C:\\maps\\");
  EXPECT_STREQ(GetEditorSavePath(), "D:\\out\\");
}

TEST_F(SettingsTest, TheWeaponPhotographFolderComesFromTheGamesSettingsFile) {
  EXPECT_STREQ(GetEditorWeaponPath(), dir_.Path("").c_str());
  const std::string text = "[Di dar Udizuza]\nWeaponPath=E:\\real\\\n";
  dir_.Write("OVWIN.INI", std::vector<u8>(text.begin(), text.end()));
  EXPECT_STREQ(GetEditorWeaponPath(), "E:\\real\\");
}

struct EntryCase {
  const char* text;
  int count;
  int values[4];
};

TEST(EditorWindowEntry, ParsesUpToFourCommaSeparatedNumbers) {
  const EntryCase cases[] = {
      {"1,10,20,0", 4, {1, 10, 20, 0}},  {"0,-5,-7,0", 4, {0, -5, -7, 0}}, {"1,30", 2, {1, 30, 0, 0}},
      {"", 1, {0, 0, 0, 0}},             {"x,4,y,2", 4, {0, 4, 0, 2}},     {"1,2,3,4,5", 4, {1, 2, 3, 4}},
      {" 1, 2 ,3,0", 4, {1, 2, 3, 0}},
  };
  for (const EntryCase& c : cases) {
    int values[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseEditorWindowEntry(c.text, values), c.count) << c.text;
    for (int i = 0; i < 4; i++) EXPECT_EQ(values[i], c.values[i]) << c.text << " " << i;
  }
}

}  // namespace
}  // namespace edittest
