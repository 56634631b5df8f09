// map_display_fixture.h -- the fixture of the native map display tests: empty game tables on a
// plain map, the synthetic sheets, a synthetic whole-map picture in a temporary program folder,
// a 640 x 480 view at 32-pixel hexes and recording map view hooks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/label_hide.h"
#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/bmp_file.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "tests/core/map_test_support.h"
#include "tests/core/map_view_fixture.h"

namespace mapview {

// The whole-map picture's synthetic pixel: never 0 (the key), changes every few pixels.
inline int PicturePixel(int x, int y) { return 1 + (x / 7 + y / 5) % 90; }

class MapDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetTerrainTable(GetConstantTerrainTable());
    SetLocalGame(1);
    SetSessionQueryHooks(nullptr);
    SetDisplayHooks(nullptr);
    SetMapViewHooks(nullptr);
    ClearRecordedMessageBoxes();
    ResetTurnDriver();
    ResetPartyOrder(0);
    ResetSelectedHex();
    ClearLabelHideFlag();
    saved_ = *GetEnvironmentSettings();
    memset(GetEnvironmentSettings(), 0, sizeof(EnvironmentSettings));
    GameHeader* header = GetGameHeader();
    memset(header, 0, sizeof *header);
    header->mapSize = kMapSize;
    header->nationInCharge = 1;
    header->phase = kPhaseAction;
    header->sightNation = 1;
    for (int n = 1; n <= kNationCount; n++) {
      NationRecord* nation = GetNation(n);
      memset(nation, 0, sizeof *nation);
      nation->controller = n == 1 ? kControllerHuman : n == 2 ? kControllerComputer : kControllerHuman;
      nation->allianceBits = (u8)(1 << (n - 1));
      nation->partySlots = kPartySlotsPerNation;
    }
    for (int i = 0; i < kPartyCount; i++) {
      PartyRecord* p = GetParty(i);
      memset(p, 0, sizeof *p);
      p->weapon = p->x = p->y = p->carrier = kNoIndex;
      memset(p->cargo, kNoIndex, sizeof p->cargo);
      memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
    }
    for (int i = 0; i < kSiteCount; i++) {
      SiteRecord* s = GetSite(i);
      memset(s, 0, sizeof *s);
      s->kind = s->x = s->y = kSiteFree;
      memset(s->stored, kNoIndex, sizeof s->stored);
    }
    for (int i = 0; i < kLabelCount; i++) {
      LabelRecord* l = GetLabelTable() + i;
      memset(l, 0, sizeof *l);
      l->target = kNoIndex;
      l->x = l->y = kNoIndex;
    }
    for (int i = 0; i < kGamePlaceLabelCount; i++) {
      PlaceLabel* l = GetPlaceLabelTable() + i;
      memset(l, 0, sizeof *l);
      l->x = l->y = kNoIndex;
    }
    for (int i = 0; i < kHexCount; i++) GetHexTable()[i] = HexCell{kTerrainPlain, 0, kNoIndex, kNoIndex, 0, 0x0F};
    memset(GetHexMarkTable(), 0, kHexMarkSize * kHexCount);
    ResetWorkGrid(GetWorkGrid());
    ClearAttackMarks();
    BuildPlaceNameIndex();
    for (int i = 0; i < 8; i++) SetSceneWeapon(i, i * 7 + 3, i + 1);
    InstallSyntheticSheets();
    WritePictures();
    SetView(32);
  }
  void TearDown() override {
    FreeBackBuffer();
    FreeMapGraphics();
    SetMapViewHooks(nullptr);
    SetDisplayHooks(nullptr);
    *GetEnvironmentSettings() = saved_;
    FreeGameData();
  }

  // Writes synthetic "temp.bml" and "temp.bms" into the program folder.
  void WritePictures() {
    static std::vector<uint8_t> pictures[2];  // made once: the same for every test
    for (int i = 0; i < 2; i++) {
      const int w = i == 0 ? 32 : 16;
      if (pictures[i].empty()) {
        std::vector<DibColor> colours = FixtureColours();
        const int width = kMapSize * w + w / 2, height = kMapSize * (w - w / 4) + w / 4;
        DibBitmap picture(nullptr, width, height, colours.data());
        for (int y = 0; y < height; y++)
          for (int x = 0; x < width; x++) *picture.GetPixelAddress(x, y) = (u8)PicturePixel(x, y);
        pictures[i] = BuildBmpFile(picture, nullptr);
      }
      dir_.Write(i == 0 ? "temp.bml" : "temp.bms", pictures[i]);
    }
  }

  // A 640 x 480 client (with 16-pixel bars) at hex width w, the back buffer and the picture made.
  void SetView(int w) {
    SetViewGeometry(kMapSize, w);
    SetViewScrollBarSizes(16, 16);
    int fw, fh;
    FitViewToClient(640, 480, &fw, &fh);
    ASSERT_NE(CreateBackBuffer(fw - 16, fh - 16), nullptr);
    ASSERT_EQ(RenderWholeMapImage(), 1);
  }

  // The back-buffer pixel at offset (dx, dy) of view hex (column, row).
  static int PixelAt(int column, int row, int dx, int dy) {
    int x, y;
    HexToViewPixel(column, row, &x, &y);
    const uint8_t* p = SurfacePixel(BackBufferSurface(), x + dx, y + dy);
    return p ? *p : -1;
  }

  maptest::MapTempDir dir_;
  EnvironmentSettings saved_;
};

}  // namespace mapview
