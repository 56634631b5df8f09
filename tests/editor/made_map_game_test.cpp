// A map made from nothing with the editor's tools (the palette, the draw kinds, road mode, the
// sites of two nations), checked and written by 生成して保存: the game's own loader takes the
// 42,270-byte file, and a game between computer nations on it runs to its decision with the
// table invariants kept at every step.
#include <cstdio>
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_map_check.h"
#include "editor/edit_map_settings.h"
#include "editor/edit_tool_windows.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"
#include "tests/core/headless_game.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class MadeMapTest : public EditorTest {
 protected:
  void Drag(int x0, int y0, int x1, int y1) {
    EditViewLeftDown(World().view, ClientPointOfHex(x0, y0));
    EditViewMouseMove(World().view, ClientPointOfHex(x1, y1), 1);
    EditViewLeftUp(World().view, ClientPointOfHex(x1, y1));
  }
  void Click(int x, int y) { Drag(x, y, x, y); }
  void Kind(int kind) { EditorCommand(main_, kCmdDrawKindFirst + kind, 0); }
  void Palette(int id) { ASSERT_EQ(OnPaletteCommand(id), 1); }
  int Terrain(int x, int y) { return MapData::GetImageHex(x, y)->terrain; }

  // The map a person would make: an island of several terrains with a river, a road between
  // the capitals, each nation's capital, city and bases, a neutral city between them.
  void MakeTwoNationMap() {
    NewDocument();
    Kind(kDrawBox);
    Palette(2001);  // plain
    Drag(6, 6, 41, 41);
    Palette(2004);  // forest
    Drag(14, 30, 19, 36);
    Palette(2002);  // desert
    Drag(28, 8, 34, 12);
    Palette(2003);  // rough land
    Drag(30, 30, 34, 34);
    Kind(kDrawPen);
    EditorCommand(main_, kCmdPenMega, 0);
    Palette(2005);  // hills
    Click(20, 12);
    Palette(2006);  // mountains
    Click(28, 36);
    EditorCommand(main_, kCmdPenSingle, 0);
    Kind(kDrawLine);
    Palette(2007);  // a river from the north coast to the south coast
    Drag(24, 6, 24, 41);
    Palette(2009);  // shallows along the west coast
    Drag(6, 10, 6, 38);
    Kind(kDrawPen);
    struct Site {
      int button, x, y;
    };
    const Site kSites[] = {
        {2011, 12, 24}, {2012, 14, 16}, {2013, 10, 30}, {2014, 16, 26}, {2015, 7, 20},   // BLUE
        {2016, 36, 24}, {2017, 34, 16}, {2018, 38, 30}, {2019, 32, 26}, {2020, 40, 20},  // RED
        {2032, 24, 24},                                                                   // neutral
    };
    for (const Site& s : kSites) {
      Palette(s.button);
      Click(s.x, s.y);
    }
    Palette(kPaletteRoadButton);
    Drag(12, 24, 36, 24);
    Drag(14, 16, 34, 16);
    Palette(2001);  // leaves road mode
    // The nations as the map settings dialog writes them on OK: BLUE a person, RED the
    // computer, each with a budget and a production type the players may change.
    MapSettingsBuffer settings;
    FillMapSettingsBuffer(&settings);
    for (int n = 0; n < 2; n++) {
      MapSettingsNation& nation = settings.nations[n];
      snprintf(nation.name, sizeof nation.name, "%s", n == 0 ? "アオバ国" : "アカネ国");
      nation.playerKind = n == 0 ? 1 : 2;
      nation.budget = 8000;
      nation.productionType = 4;
    }
    settings.typeChangeable = 1;
    snprintf(settings.name, sizeof settings.name, "%s", "手作りの島");
    WriteMapSettingsBuffer(&settings);
    MapData::SetTurnLimit(40);
  }
};

TEST_F(MadeMapTest, AMapMadeInTheEditorIsLoadedByTheGameAndPlayedToItsDecision) {
  MakeTwoNationMap();
  // What the tools made.
  EXPECT_EQ(Terrain(8, 8), kTerrainPlain);
  EXPECT_EQ(Terrain(16, 33), kTerrainForest);
  EXPECT_EQ(Terrain(20, 12), kTerrainHill);
  EXPECT_EQ(Terrain(24, 20), kTerrainRiver);
  EXPECT_EQ(Terrain(2, 2), kTerrainSea);
  EXPECT_EQ(Terrain(12, 24), kSiteCapital);
  // The road along row 24 from capital to capital: E and W bits (1, 4) between its ends.
  EXPECT_EQ(MapData::GetImageHex(12, 24)->roads, 0x02);
  EXPECT_EQ(MapData::GetImageHex(20, 24)->roads, 0x02 | 0x10);
  EXPECT_EQ(MapData::GetImageHex(36, 24)->roads, 0x10);
  EXPECT_EQ(MapData::GetImageHex(20, 23)->roads | MapData::GetImageHex(20, 25)->roads, 0);
  EditSiteCounts counts;
  CountEditorSites(&counts);
  EXPECT_EQ(counts.ownerCount[0], 5);
  EXPECT_EQ(counts.ownerCount[1], 5);
  EXPECT_EQ(counts.ownerCount[4], 1);
  std::string problems;
  ASSERT_EQ(CheckEditorMap(main_, &problems), 1) << problems;

  // 生成して保存 behind the real map check writes the map file.
  GetEditorPartHooks()->mapCheckAuto = [](WindowRef) {
    std::string text;
    return CheckEditorMap(nullptr, &text);
  };
  const std::string path = dir_.Path("made.ozm");
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdGenerateAndSave, 0);
  ASSERT_EQ(GetDiskFileSize(path.c_str()), 42270);

  // The game's loader and a whole computer game on it.
  const std::string editorFolder = GetProgramFolder();
  ASSERT_TRUE(BeginHeadlessGames());
  ASSERT_TRUE(StartHeadlessGame(path, 0, 0));
  EXPECT_EQ(GetGameHeader()->turnLimit, 40);
  EXPECT_EQ((int)GetNation(1)->funds, 8000);  // a packed field: read by value
  int capitals = 0;
  for (int i = 0; i < kSiteCount; i++) capitals += GetSite(i)->kind == kSiteCapital;
  EXPECT_EQ(capitals, 2);
  EXPECT_EQ(GetHexCell(20, 24)->roads, 0x02 | 0x10) << "the road as the editor drew it";
  EXPECT_EQ(GetHexCell(36, 24)->roads, 0x10);
  const HeadlessGameSummary s = PlayHeadlessGame(3000000, "made.ozm");
  EXPECT_EQ(s.broken, 0);
  EXPECT_FALSE(GetGameInProgress()) << "the game ended";
  EXPECT_TRUE(IsGameOverDeclared());
  EXPECT_GT(s.capturedSites, 0);
  EXPECT_GT(s.produced[1] + s.produced[2], 0);
  EXPECT_EQ(s.decided, 1) << s.turns << " turns, " << s.fallen << " fallen";
  printf("[ made map ] %d turns, %d steps, %d orders, produced %d/%d, %d fallen, %d sites changed hands\n", s.turns,
         s.steps, s.orders, s.produced[1], s.produced[2], s.fallen, s.capturedSites);
  EndHeadlessGames();
  SetProgramFolder(editorFolder.c_str());
}

}  // namespace
}  // namespace edittest
