// Local updates of the map view (RenderMapHexArea, RedrawHexInBackBuffer) against full
// rebuilds: after a change of a few hexes and the update that names them, the back buffer must
// be the one a full rebuild gives, pixel for pixel, at both zooms and several scroll origins;
// over a table of changes (a walk step, strength, acted flags, fog, range, attack marks, a
// carried label moving along its row, a place name, the label-hide key, the marker and the
// walk's sprite drawn beside the passes) and over many random ones. Labels are drawn by a
// stand-in for the text drawing that writes a pattern of its own inside each copy's rectangle
// and honours the clip rectangle, so that their order and clipping show in the pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/map_effects.h"
#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

// The stand-in text drawing: each of the four copies writes, inside its W x f rectangle (and
// the clip rectangle), the pixels of a pattern that depends on the text, the colour and the
// place; later copies overwrite earlier ones where their patterns meet.
void PaintLabel(const MapLabelDraw* label) {
  const int copies[4][3] = {{3, 1, 1}, {2, 1, 1}, {1, 0, 0}, {0, 0, 0}};
  const int length = (int)strlen(label->text);
  if (!length) return;
  DibSurface back = BackBufferSurface();
  for (const auto& c : copies) {
    const uint32_t colour = c[2] ? label->shadowColour : label->textColour;
    for (int v = 0; v < label->height; v++) {
      for (int u = 0; u < label->width; u++) {
        const int px = label->x + c[0] + u, py = label->y + c[1] + v;
        if (label->clipRight > label->clipLeft && (px < label->clipLeft || px >= label->clipRight ||
                                                   py < label->clipTop || py >= label->clipBottom))
          continue;
        const uint8_t glyph = (uint8_t)label->text[(u * 2 / label->height) % length];
        if ((u + v * 3 + glyph) % 4) continue;
        if (uint8_t* p = SurfacePixel(back, px, py)) *p = (uint8_t)(1 + (glyph + colour + c[0]) % 250);
      }
    }
  }
}

std::vector<uint8_t> Pixels() {
  const MapBackBuffer* back = GetMapBackBuffer();
  std::vector<uint8_t> out;
  for (int y = 0; y < back->height; y++) {
    const uint8_t* row = SurfacePixel(BackBufferSurface(), 0, y);
    out.insert(out.end(), row, row + back->width);
  }
  return out;
}

// The first pixel where two frames differ, as "x,y", or "" when they are the same.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const int width = GetMapBackBuffer()->width;
  for (size_t i = 0; i < a.size() && i < b.size(); i++)
    if (a[i] != b[i]) return std::to_string(i % width) + "," + std::to_string(i / width);
  return a.size() == b.size() ? "" : "size";
}

class MapUpdateTest : public MapDisplayTest {
 protected:
  void SetUp() override {
    MapDisplayTest::SetUp();
    GetMapViewHooks()->drawLabelText = PaintLabel;
  }

  // The scene of the frames with every label switch on: place names along the rows (long ones
  // that push and cut their neighbours), site names, unit labels carried by BLUE's parties
  // and a victory label.
  static void BuildLabelledScene() {
    BuildScene();
    EnvironmentSettings* env = GetEnvironmentSettings();
    env->partySw = env->buildSw = env->winSw = 1;
    static const char* const kNames[] = {"Ford", "LONGVALLEYROAD", "Hill", "AB", "MARKETTOWNBRIDGE", "Xy"};
    for (int i = 0; i < 60; i++) {
      PlaceLabel* l = GetPlaceLabelTable() + i;
      SetFieldText(l->name, sizeof l->name, kNames[i % 6]);
      l->x = (u8)((i * 5 + i / 9) % 40);
      l->y = (u8)((i * 7) % 36);
      l->shown = 1;
    }
    BuildPlaceNameIndex();
    for (int slot = 0; slot < 4; slot++) {
      LabelRecord* row = GetLabelTable() + slot;
      SetFieldText(row->name, sizeof row->name, slot % 2 ? "Tanks" : "ArmouredGroup");
      row->target = (u8)slot;
      GetParty(slot)->labelSlots[0] = (u8)slot;  // BLUE's parties carry unit labels
    }
    LabelRecord* victory = GetLabelTable() + 8;
    SetFieldText(victory->name, sizeof victory->name, "Flag");
    GetParty(4)->labelSlots[1] = 8;
  }

  // Moves party p to hex (x, y) as a walk does (cell bytes and position).
  static void MoveParty(int p, int x, int y) {
    PartyRecord* party = GetParty(p);
    if (IsOnMap(party->x, party->y) && GetHexCell(party->x, party->y)->party == p)
      GetHexCell(party->x, party->y)->party = kNoIndex;
    party->x = (u8)x;
    party->y = (u8)y;
    GetHexCell(x, y)->party = (u8)p;
  }

  // The back buffer against a full rebuild of it.
  void ExpectSameAsFullRebuild(const std::string& what) {
    const std::vector<uint8_t> updated = Pixels();
    ASSERT_EQ(RenderMapBackBuffer(), 1);
    const std::vector<uint8_t> full = Pixels();
    EXPECT_EQ(FirstDifference(updated, full), "") << what;
  }
};

typedef std::vector<std::pair<int, int>> Hexes;

// Where party p stands.
std::pair<int, int> At(int p) { return {GetParty(p)->x, GetParty(p)->y}; }

struct Change {
  const char* name;
  std::function<Hexes()> apply;  // changes the tables (or the back buffer); the hexes to update
  int everyLabel = 0;            // every label is drawn again (hidden or shown all at once)
};

// BLUE's parties of the scene: 0 at (1, 1), 1 at (17, 1), 3 at (9, 4), 4 at (25, 4), 5 at
// (1, 7), 6 at (17, 7), 8 at (9, 10); 0 to 3 carry unit labels, 4 a victory label.
TEST_F(MapUpdateTest, LocalUpdatesGiveTheFullRebuildsPixels) {
  const Change changes[] = {
      {"a walk step to the east", [] { MoveParty(0, 2, 1); return Hexes{{1, 1}, {2, 1}}; }},
      {"a walk step down a row", [] { MoveParty(3, 9, 5); return Hexes{{9, 4}, {9, 5}}; }},
      {"a walk step into the top-left corner", [] { MoveParty(0, 0, 0); return Hexes{{1, 1}, {0, 0}}; }},
      {"strength and acted flag", [] {
         GetParty(6)->strength = 2;
         GetParty(6)->flags ^= kPartyActed;
         return Hexes{At(6)};
       }},
      {"a carried unit label moves along its row", [] { MoveParty(1, 16, 1); return Hexes{{17, 1}, {16, 1}}; }},
      {"a carried label's party reaches the view's left edge", [] { MoveParty(5, 0, 7); return Hexes{{1, 7}, {0, 7}}; }},
      {"a party beside a long place name goes", [] {
         GetParty(8)->weapon = kNoIndex;
         GetHexCell(9, 10)->party = kNoIndex;
         return Hexes{{9, 10}};
       }},
      {"fog lifted from a hex", [] {
         GetHexCell(17, 25)->sightMask = 0x0F;
         return Hexes{{17, 25}};
       }},
      {"a range hex added", [] {
         GetWorkGrid()[10 * kMapSize + 10].state = 1;
         return Hexes{{10, 10}};
       }},
      {"an attack mark added", [] {
         GetHexMark(3, 9)->flags |= kMarkAttack;
         return Hexes{{3, 9}};
       }},
      {"a place name renamed", [] {
         PlaceLabel* l = GetPlaceLabelTable() + 1;
         SetFieldText(l->name, sizeof l->name, "RENAMEDPLACEWITHLONGNAME");
         return Hexes{{l->x, l->y}};
       }},
      {"the label-hide key held", [] {
         UpdateLabelHideFlag(1);
         return Hexes{{4, 4}};
       }, 1},
      {"a stray-shot marker, then a change elsewhere", [] {
         DrawMarkerSprite(12, 12);
         GetParty(6)->strength = 1;
         return Hexes{At(6)};
       }},
      {"the walk's sprite drawn on a hex, then its update", [] {
         DrawUnitSpriteAtMapHex(16, 3, 3, 2, 1);
         MoveParty(8, 16, 3);
         return Hexes{{9, 10}, {16, 3}};
       }},
      {"a hex outside the view", [] {
         GetParty(30)->strength = 3;
         return Hexes{{40, 40}};
       }},
      {"the victory label's party walks", [] {
         GetPartyOrderState()->walking = 1;
         GetPartyOrderState()->party = 4;
         return Hexes{At(4)};
       }},
  };
  struct View {
    int w, column, row;
  } views[] = {{32, 0, 0}, {32, 2, 2}, {32, 6, 4}, {16, 0, 0}, {16, 4, 2}};
  for (const View& v : views) {
    for (const Change& change : changes) {
      SetView(v.w);
      BuildLabelledScene();
      ClearLabelHideFlag();
      ResetPartyOrder(0);
      SetScrollOrigin(v.column, v.row);
      ASSERT_EQ(RenderMapBackBuffer(), 1);
      for (const auto& hex : change.apply()) {
        const int result = RenderMapHexArea(hex.first - 1, hex.second - 1, 3, 3);
        ASSERT_EQ(result, 1) << change.name << ": a local update, not a full rebuild";
      }
      ViewRect rects[kMapRectsKept];
      const int count = TakeMapRectsToShow(rects);
      int64_t drawn = 0;
      for (int i = 0; i < count; i++) drawn += (int64_t)(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
      if (!change.everyLabel) {
        EXPECT_LT(drawn, (int64_t)GetMapBackBuffer()->width * GetMapBackBuffer()->height / 4)
            << change.name << ": a local update draws a small part of the view";
      }
      ExpectSameAsFullRebuild(std::string(change.name) + " at hex width " + std::to_string(v.w) + ", origin " +
                              std::to_string(v.column) + "," + std::to_string(v.row));
      ClearLabelHideFlag();
      ResetPartyOrder(0);
    }
  }
}

// Random changes of one to three hexes of the scene (parties moved, removed, re-strengthened,
// flags, sight, range, attack marks, place names), each followed by the updates of the hexes
// changed, compared with a full rebuild after every round.
TEST_F(MapUpdateTest, RandomLocalChangesGiveTheFullRebuildsPixels) {
  uint32_t seed = 0x2545F491u;
  auto next = [&seed](int n) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return (int)(seed % (uint32_t)n);
  };
  for (int w : {32, 16}) {
    SetView(w);
    BuildLabelledScene();
    SetScrollOrigin(2, 2);
    ASSERT_EQ(RenderMapBackBuffer(), 1);
    for (int round = 0; round < 150; round++) {
      std::vector<std::pair<int, int>> touched;
      const int edits = 1 + next(3);
      for (int e = 0; e < edits; e++) {
        const int x = 1 + next(24), y = 1 + next(22);
        HexCell* cell = GetHexCell(x, y);
        switch (next(8)) {
          case 0:
          case 1: {  // a walk step from (x, y) to a neighbour
            if (cell->party == kNoIndex) break;
            const int nx = x + (next(2) ? 1 : -1);
            if (GetHexCell(nx, y)->party != kNoIndex) break;
            MoveParty(cell->party, nx, y);
            touched.push_back({nx, y});
            break;
          }
          case 2:
            if (cell->party != kNoIndex) GetParty(cell->party)->strength = (u8)(1 + next(10));
            break;
          case 3:
            if (cell->party != kNoIndex) GetParty(cell->party)->flags ^= (u16)(next(2) ? kPartyActed : kPartyCarrying);
            break;
          case 4: cell->sightMask ^= 0x01; break;
          case 5: GetWorkGrid()[y * kMapSize + x].state ^= 1; break;
          case 6: GetHexMark(x, y)->flags ^= kMarkAttack; break;
          case 7: {
            const int i = next(60);
            PlaceLabel* l = GetPlaceLabelTable() + i;
            touched.push_back({l->x, l->y});
            SetFieldText(l->name, sizeof l->name, next(2) ? "QQ" : "SOMEWHATLONGERNAME");
            l->x = (u8)x;
            l->y = (u8)y;
            BuildPlaceNameIndex();
            break;
          }
        }
        touched.push_back({x, y});
      }
      for (const auto& hex : touched) ASSERT_EQ(RenderMapHexArea(hex.first - 1, hex.second - 1, 3, 3), 1);
      ExpectSameAsFullRebuild("round " + std::to_string(round) + " at hex width " + std::to_string(w));
      if (HasFailure()) return;
    }
  }
}

TEST_F(MapUpdateTest, AViewThatMustBeRebuiltWholeIsRebuiltWhole) {
  BuildLabelledScene();
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 2) << "no rebuild yet";
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 1);
  SetMapDirty(1);
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 2) << "dirty";
  EXPECT_EQ(IsMapDirty(), 0);
  const ViewGeometry* view = GetViewGeometry();
  GetViewGeometry()->originColumn = 2;
  ComputeRenderWindow();
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 2) << "scrolled without a rebuild";
  (void)view;
  ASSERT_EQ(RenderWholeMapImage(), 1);
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 2) << "a new whole-map picture";
  for (int i = 0; i <= kMapRectsKept; i++) DrawMarkerSprite(i % 10, i / 10);
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 2) << "more areas drawn over than are kept";
  FreeBackBuffer();
  EXPECT_EQ(RenderMapHexArea(3, 3, 3, 3), 0) << "nothing to draw into";
}

}  // namespace
}  // namespace mapview
