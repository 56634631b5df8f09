// The editor's settings file: the view keys and the tool-window layout a document opens with,
// the layout written when a document closes, the pickers' folders and the weapon-photograph
// folder of the game's settings file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_settings.h"
#include "game/profile_store.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Each test sets up OVEDIT.INI or the game's OVWIN.INI in the test's own folder, drives the editor
// through fake windows, then checks either the fakes or the raw keys. The file has to be in place
// before NewDocument, because opening a document is what turns its keys into view settings and
// window places. Window origins have to be set before Close, which writes them back. MapData and
// the fake world outlive a document, so tests plant odd values first to tell a fresh setting from
// a leftover.
const int kToolSlots[] = {kEditHqWindow, kEditSiteCounts, kEditToolWindow, kEditPalette, kEditTerrainInfo};

class SettingsTest : public EditorTest {
 protected:
  void WriteIni(const std::string& text) {
    dir_.Write("OVEDIT.INI", std::vector<u8>(text.begin(), text.end()));
  }
  // Closes the untitled document without saving it.
  int Close() {
    // The answer is queued before the close asks about saving. No lets the close go through and
    // return 1, and the window layout is still written although the map is not.
    World().boxAnswers = {kIdNo};
    return CloseEditorDocument(main_);
  }
  std::string ReadKey(const char* section, const char* key) {
    // A key that is not in the file comes back as an empty string, which the tests use to show
    // that nothing was written.
    char value[80] = "";
    IniReadString(GetEditorIniPath(), section, key, value, sizeof value);
    return value;
  }
};

// The outer rectangle of a tool window where the fakes put it.
PixelRect OuterRect(int slot) {
  const auto at = World().origins[slot];
  const auto size = World().sizes[slot];
  return PixelRect(at.first, at.second, at.first + size.first, at.second + size.second);
}

// Overlap with an area, edges not counted.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
  // The comparisons are strict because the first layout stacks the tool window directly under the
  // palette: with a shared edge at y 213, 213 < 213 is false and the two count as apart.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(SettingsTest, AFirstStartOpensThePaletteAndTheToolWindowBesideTheViewTheOthersHidden) {
  std::remove(GetEditorIniPath());
  // Kind 3 is planted so that the 0 expected below can come only from opening the document.
  MapData::SetDrawKind(3);
  // The windows stand elsewhere before the document opens, so only a move puts them anywhere.
  for (int slot : kToolSlots) World().origins[slot] = {40 + slot, 70 + slot};
  NewDocument();
  EXPECT_EQ(World().view->hexSize, 32);
  EXPECT_EQ(MapData::GetHexFrame(), 1);
  EXPECT_EQ(MapData::GetDrawKind(), 0);
  EXPECT_EQ(MapData::GetNeighbourPen(), 0);
  // The hidden windows are moved as well: each leaves its planted origin for the corner (0, 0).
  for (int slot : {kEditHqWindow, kEditSiteCounts, kEditTerrainInfo}) {
    EXPECT_EQ(World().visible.count(slot), 0u) << slot;
    EXPECT_EQ(World().origins[slot], std::make_pair(0, 0)) << slot;
  }
  const PixelRect palette = OuterRect(kEditPalette), tool = OuterRect(kEditToolWindow);
  EXPECT_EQ(World().visible.count(kEditPalette), 1u);
  EXPECT_EQ(World().visible.count(kEditToolWindow), 1u);
  EXPECT_EQ(World().menuChecked[kCmdTogglePalette], 1);
  EXPECT_EQ(World().menuChecked[kCmdToggleTool], 1);
  EXPECT_EQ(World().buttonChecked[std::make_pair((int)kEditToolWindow, (int)kToolShowPalette)], 1);
  // Beside the view (the screen has room right of it), on the screen, apart from each other.
  for (const PixelRect& r : {palette, tool}) {
    EXPECT_TRUE(r.IsInside(World().workArea));
    EXPECT_FALSE(Overlaps(r, World().mainClient));
    EXPECT_GE(r.left, World().mainClient.right);
    EXPECT_GE(r.top, World().mainClient.top) << "over the menu bar";
  }
  EXPECT_FALSE(Overlaps(palette, tool));
  // Each of the two is moved once, to its place: a move to the corner first races that place
  // under Wine, which may apply the older move last.
  for (int slot : {kEditPalette, kEditToolWindow})
    EXPECT_EQ(std::count(World().moved.begin(), World().moved.end(), slot), 1) << slot;
  // The two form one column: the palette starts level with the view's top and the tool window
  // follows directly below it.
  EXPECT_EQ(palette.top, World().mainClient.top);
  EXPECT_EQ(tool.top, palette.bottom);
}

TEST_F(SettingsTest, AfterAFirstStartTheSavedPlacesHold) {
  std::remove(GetEditorIniPath());
  NewDocument();
  ToggleEditorWindow(kEditPalette);  // the person closes the palette and moves the tool window
  World().origins[kEditToolWindow] = {300, 200};
  ASSERT_EQ(Close(), 1);
  // The fakes forget every place, so (300, 200) can return only from the file written by Close.
  World().origins.clear();
  NewDocument();
  EXPECT_EQ(World().visible.count(kEditPalette), 0u);
  EXPECT_EQ(World().visible.count(kEditToolWindow), 1u);
  EXPECT_EQ(World().origins[kEditToolWindow], std::make_pair(300, 200));
}

// One screen layout for the placement routine; the view is given in the same coordinates as the
// screen.
struct FirstPlaceCase {
  const char* what;
  PixelRect view;
  int side;  // 1 right of the view, -1 left of it, 0 over it
};

TEST(EditorFirstPlaces, ThePaletteAndTheToolWindowGoBesideTheViewWhereTheScreenAllowsElseOverItApart) {
  const PixelRect screen(0, 0, 1024, 768);
  const int sizes[2][2] = {{198, 171}, {200, 205}};
  // Stacked, the two windows need 200 by 376 pixels. The first view leaves 1024 - 772 = 252 on its
  // right, and 42 + 376 = 418 fits the height. The second leaves 4 on the right but 300 on the
  // left. The last has 324 free on the right, yet 500 + 376 = 876 passes the screen's 768, so the
  // windows go over the view. That view is only 260 high, so there they must stand side by side,
  // 398 wide.
  const FirstPlaceCase cases[] = {
      {"room on the right", PixelRect(4, 42, 772, 580), 1},
      {"room on the left only", PixelRect(300, 60, 1020, 700), -1},
      {"the view fills the screen", PixelRect(0, 40, 1024, 768), 0},
      {"a column too short for both", PixelRect(4, 500, 700, 760), 0},
  };
  for (const FirstPlaceCase& c : cases) {
    int places[2][2] = {};
    ComputeFirstUseToolPlaces(c.view, screen, sizes, 2, places);
    PixelRect r[2];
    for (int i = 0; i < 2; i++)
      r[i] = PixelRect(places[i][0], places[i][1], places[i][0] + sizes[i][0], places[i][1] + sizes[i][1]);
    for (int i = 0; i < 2; i++) {
      EXPECT_TRUE(r[i].IsInside(screen)) << c.what << " " << i;
      // This holds for all the cases, so that a window placed beside the view does not rise above
      // its top edge either.
      EXPECT_GE(r[i].top, c.view.top) << c.what << " " << i;
      if (c.side == 1) {
        EXPECT_GE(r[i].left, c.view.right) << c.what;
      }
      if (c.side == -1) {
        EXPECT_LE(r[i].right, c.view.left) << c.what;
      }
      if (c.side == 0) {
        EXPECT_TRUE(r[i].IsInside(c.view)) << c.what << " " << i;
      }
    }
    EXPECT_FALSE(Overlaps(r[0], r[1])) << c.what;
  }
}

struct EnvironCase {
  const char* line;
  int hexSize, frame, drawKind, megaPen;
};

TEST_F(SettingsTest, TheViewKeysChooseHexSizeFrameDrawKindAndPen) {
  // HexSize picks between two sizes: 0 gives 32, while 1 and 7 both give 16. HexFrame is stored
  // the other way round, so 1 in the file means a frame of 0. Draw kinds 9 and -1 are refused, and
  // a PenKind that is no number reads as 0.
  const EnvironCase cases[] = {
      {"HexSize=1", 16, 1, 2, 0},  {"HexSize=0", 32, 1, 2, 0}, {"HexSize=7", 16, 1, 2, 0},
      {"HexFrame=1", 32, 0, 2, 0}, {"DrawKind=5", 32, 1, 5, 0}, {"DrawKind=9", 32, 1, 2, 0},
      {"DrawKind=-1", 32, 1, 2, 0}, {"PenKind=1", 32, 1, 2, 1}, {"PenKind=x", 32, 1, 2, 0},
  };
  for (const EnvironCase& c : cases) {
    // A draw kind the file does not change stays at 2, the last one written.
    const bool drawKindLine = std::string(c.line).rfind("DrawKind", 0) == 0;
    // A DrawKind row leaves out the default line, since two equal keys in one section would make
    // the result depend on which one the reader takes.
    WriteIni(std::string("[Environ]\n") + (drawKindLine ? "" : "DrawKind=2\n") + c.line + "\n");
    // Without this reset the DrawKind=9 row would find the 5 left by the row before it.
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
  // 4 is neither the refused 9 nor the first-start 0, so it can only be the kind that was set
  // before.
  MapData::SetDrawKind(4);
  NewDocument();
  EXPECT_EQ(MapData::GetDrawKind(), 4);
}

TEST_F(SettingsTest, ToolWindowsAreRestoredWhereTheyWereLeftEvenOffTheScreen) {
  // An entry starts with visible, left and top. ToolWnd is hidden but still gets its place, so it
  // would reappear at (100, 50). SiteWnd has no entry and stays hidden.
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
  // Only the low 16 bits survive, read as signed: 70000 - 65536 = 4464, while -5 stays -5.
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
  // The window was shown a moment ago, so a leading 1 in its entry would mean that the close
  // trusted the old state instead of the missing window.
  SetEditorWindow(kEditSiteCounts, nullptr);
  ASSERT_EQ(Close(), 1);
  EXPECT_EQ(ReadKey("Windows", "SiteWnd"), "0,0,0,0");
}

TEST_F(SettingsTest, ClosingWithTheViewHiddenWritesNoWindowKeys) {
  std::remove(GetEditorIniPath());
  // No document was opened, so the view is not showing. The file was removed first, so an empty
  // answer below means that this close wrote no such key.
  ASSERT_EQ(Close(), 1);
  for (const char* key : {"HqWnd", "SiteWnd", "ToolWnd", "MaskWnd", "TerrainWnd"}) EXPECT_EQ(ReadKey("Windows", key), "") << key;
}

TEST_F(SettingsTest, ViewChangesAreWrittenAsTheyHappen) {
  NewDocument();
  // Nothing is closed before the keys are read, so each command has to write its own key at once.
  EditorCommand(main_, kCmdHexSize16, 0);
  EditorCommand(main_, kCmdHexFrame, 2);
  EditorCommand(main_, kCmdDrawKindFirst + 4, 0);
  EditorCommand(main_, kCmdPenMega, 0);
  EXPECT_EQ(ReadKey("Environ", "HexSize"), "1");
  // The command turned the frame off, and the file notes that as 1.
  EXPECT_EQ(ReadKey("Environ", "HexFrame"), "1");
  EXPECT_EQ(ReadKey("Environ", "DrawKind"), "4");
  EXPECT_EQ(ReadKey("Environ", "PenKind"), "1");
  EXPECT_EQ(ReadEditorEnvironInt("HexSize", 0), 1);
  EXPECT_EQ(ReadEditorEnvironInt("Missing", 77), 77);
}

TEST_F(SettingsTest, PickerFoldersAreKeptInTheFileAndDefaultToTheProgramFolder) {
  // The defaults have to be checked before the setters run, as these store their folders in the
  // file.
  EXPECT_STREQ(GetEditorLoadPath(), dir_.Path("").c_str());
  EXPECT_STREQ(GetEditorSavePath(), dir_.Path("").c_str());
  SetEditorLoadPath("C:\\maps\\");
  SetEditorSavePath("D:\\out\\");
  EXPECT_EQ(ReadKey("FILE", "LoadPath"), "C:\\maps\\");
  EXPECT_EQ(ReadKey("FILE", "SavePath"), "D:\\out\\");
  EXPECT_STREQ(GetEditorLoadPath(), "C:\\maps\\");
  EXPECT_STREQ(GetEditorSavePath(), "D:\\out\\");
}

struct GameFolderCase {
  const char* settings;  // the lines of the game's settings file
  const char* weapons;   // GetEditorWeaponPath, "@" for the program folder
  const char* maps;      // GetEditorGameMapFolder
};

TEST_F(SettingsTest, ThePhotographsAndTheGamesMapFolderComeFromTheGamesSettingsFile) {
  const GameFolderCase cases[] = {
      {nullptr, "@", "@map\\"},
      {"WeaponPath=E:\\real\\", "E:\\real\\", "@map\\"},
      {"WeaponPath=real\\", "@real\\", "@map\\"},  // the shipped settings: wherever the folder is
      {"WeaponPath=\\\\server\\real\\", "\\\\server\\real\\", "@map\\"},
      {"CDROMDrive=D:\\base\\", "@", "D:\\base\\map\\"},
      {"CDROMDrive=D:\\base", "@", "D:\\base\\map\\"},
      {"CDROMDrive=D:\\base\\\nMapFilePath=E:\\my maps\\", "@", "E:\\my maps\\"},
      {"MapFilePath=maps", "@", "@maps\\"},
  };
  for (const GameFolderCase& c : cases) {
    // The row without settings writes an empty file, which clears the lines of an earlier round.
    // The getters have to follow the file as it changes, with no document opened in between.
    const std::string text = c.settings ? std::string("[Di dar Udizuza]\n") + c.settings + "\n" : "";
    dir_.Write("OVWIN.INI", std::vector<u8>(text.begin(), text.end()));
    auto expand = [this](const char* v) { return v[0] == '@' ? dir_.Path("") + (v + 1) : std::string(v); };
    EXPECT_EQ(std::string(GetEditorWeaponPath()), expand(c.weapons)) << (c.settings ? c.settings : "none");
    EXPECT_EQ(std::string(GetEditorGameMapFolder()), expand(c.maps)) << (c.settings ? c.settings : "none");
  }
}

TEST_F(SettingsTest, GenerateAndSaveOpensItsDialogWhereTheGameLooksForMaps) {
  // The section name differs in case from the one in the test above and the lines end in CR LF;
  // both still have to be read.
  const std::string text = "[DI dar Udizuza]\r\nCDROMDrive=Z:\\game\\\r\n";
  dir_.Write("OVWIN.INI", std::vector<u8>(text.begin(), text.end()));
  // The save folder differs from the game's map folder, so the folder recorded for each dialog
  // shows which of the two it used.
  SetEditorSavePath("Z:\\elsewhere\\");
  NewDocument();
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  ASSERT_EQ(World().fileFolders.size(), 1u);
  EXPECT_EQ(World().fileFolders[0], "Z:\\game\\map\\");
  EditorCommand(main_, kCmdSaveAs, 0);  // a working map still goes where the last save went
  ASSERT_EQ(World().fileFolders.size(), 2u);
  EXPECT_EQ(World().fileFolders[1], "Z:\\elsewhere\\");
}

struct EntryCase {
  const char* text;
  int count;
  int values[4];
};

TEST(EditorWindowEntry, ParsesUpToFourCommaSeparatedNumbers) {
  // The count is the number of fields, not of valid numbers: an empty text is one field of value
  // 0, and x counts but reads as 0. A fifth number is ignored, and spaces around a number do no
  // harm.
  const EntryCase cases[] = {
      {"1,10,20,0", 4, {1, 10, 20, 0}},  {"0,-5,-7,0", 4, {0, -5, -7, 0}}, {"1,30", 2, {1, 30, 0, 0}},
      {"", 1, {0, 0, 0, 0}},             {"x,4,y,2", 4, {0, 4, 0, 2}},     {"1,2,3,4,5", 4, {1, 2, 3, 4}},
      {" 1, 2 ,3,0", 4, {1, 2, 3, 0}},
  };
  for (const EntryCase& c : cases) {
    // The nines show that all four places are written: "1,30" returns 2 and still sets the last
    // two to 0.
    int values[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseEditorWindowEntry(c.text, values), c.count) << c.text;
    for (int i = 0; i < 4; i++) EXPECT_EQ(values[i], c.values[i]) << c.text << " " << i;
  }
}

}  // namespace
}  // namespace edittest
