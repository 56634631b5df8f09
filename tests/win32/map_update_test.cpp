// Local updates of the map view under Wine, with the real text of the labels: on the bundled
// map with its place names and units carrying labels, a walk step or another change of a few
// hexes followed by the update that names them leaves the back buffer as a full rebuild makes
// it, byte for byte; the labels drawn again are clipped by the device context to the areas
// redrawn.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "tests/core/map_view_frames.h"

namespace {

using namespace mapview;

class MapUpdateWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetLocalGame(1);
    saved_ = *GetEnvironmentSettings();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "tavmapupdate" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    const char* dist = getenv("TAV_DIST_DIR");
    if (!ReadyFrameMap(dist && *dist ? dist : ".", folder_)) return;
    ASSERT_EQ(BuildBackBufferColourTable(), 1) << "BuildBackBufferColourTable() failed";
    InstallMapViewHooks();  // the labels' text through the back buffer's device context
  }
  void TearDown() override {
    SetViewGeometry(kMapSize, 32);  // the zoom of a new game, which later suites expect
    FreeBackBuffer();
    FreeMapLabelFonts();
    FreeMapGraphics();
    SetDisplayHooks(nullptr);
    SetMapViewHooks(nullptr);
    *GetEnvironmentSettings() = saved_;
    FreeGameData();
    SetProgramFolder(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Party p moves to (x, y) as a walk moves it.
  static void MoveParty(int p, int x, int y) {
    PartyRecord* party = GetParty(p);
    if (GetHexCell(party->x, party->y)->party == p) GetHexCell(party->x, party->y)->party = kNoIndex;
    party->x = (u8)x;
    party->y = (u8)y;
    GetHexCell(x, y)->party = (u8)p;
  }

  std::string folder_;
  EnvironmentSettings saved_;
};

TEST_F(MapUpdateWin32, WalkStepsAndLocalChangesGiveTheFullRebuildsBytes) {
  for (int w : {32, 16}) {
    int width, height;
    SetFrameGeometry(w, &width, &height);
    ASSERT_NE(CreateBackBuffer(width, height), nullptr);
    ASSERT_EQ(RenderWholeMapImage(), 1);
    BuildScene();
    EnvironmentSettings* env = GetEnvironmentSettings();
    env->partySw = env->buildSw = env->winSw = 1;
    for (int slot = 0; slot < 4; slot++) {  // BLUE's first parties carry unit labels
      LabelRecord* row = GetLabelTable() + slot;
      SetFieldText(row->name, sizeof row->name, slot % 2 ? "戦車隊" : "第一機甲師団");
      row->target = (u8)slot;
      GetParty(slot)->labelSlots[0] = (u8)slot;
    }
    // Long names on the rows of the walks: labels cut short before their neighbours, whose
    // shadows reach into the next one.
    for (int i = 0; i < kGamePlaceLabelCount; i++) {
      PlaceLabel* l = GetPlaceLabelTable() + i;
      if (l->y <= 7 && l->x < 20) SetFieldText(l->name, sizeof l->name, i % 2 ? "北の長い谷間の街道" : "WWWWWWWWWWWWWWWW");
    }
    for (int y = 1; y <= 7; y += 2)
      for (int x = 0; x < 20; x += 3) {
        PlaceLabel* l = GetPlaceLabelTable() + (kGamePlaceLabelCount - 1 - y * 7 - x / 3);
        SetFieldText(l->name, sizeof l->name, (x + y) % 2 ? "北の長い谷間の街道" : "WWWWWWWWWWWWWWWW");
        l->x = (u8)x;
        l->y = (u8)y;
        l->shown = 1;
      }
    BuildPlaceNameIndex();
    SetScrollOrigin(0, 0);
    ASSERT_EQ(RenderMapBackBuffer(), 1);
    // Party 0 of the scene stands at (1, 1), party 1 at (17, 1), party 3 at (9, 4).
    struct Step {
      int party, x, y;
    } steps[] = {{0, 2, 1}, {0, 3, 2}, {0, 3, 3}, {1, 16, 1}, {1, 15, 2}, {3, 8, 4}, {3, 8, 5}, {3, 9, 6}};
    for (const Step& s : steps) {
      const PartyRecord* party = GetParty(s.party);
      const int fromX = party->x, fromY = party->y;
      MoveParty(s.party, s.x, s.y);
      ASSERT_EQ(RenderMapHexArea(fromX - 1, fromY - 1, 3, 3), 1);
      ASSERT_EQ(RenderMapHexArea(s.x - 1, s.y - 1, 3, 3), 1);
      GdiFlush();
      const std::vector<uint8_t> updated = BackBufferBmp();
      ASSERT_EQ(RenderMapBackBuffer(), 1);
      GdiFlush();
      EXPECT_TRUE(BackBufferBmp() == updated) << "party " << s.party << " to " << s.x << "," << s.y << " at " << w
                                               << " pixels";
    }
    FreeBackBuffer();
  }
}

}  // namespace
