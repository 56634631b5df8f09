// Map labels: which label a hex shows, the layout at the view's edges and next to another
// label, the switches and the label-hide key; the Shift-JIS cutting helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

std::vector<MapLabelDraw> g_drawn;
void RecordLabel(const MapLabelDraw* label) { g_drawn.push_back(*label); }

constexpr uint32_t Rgb(int r, int g, int b) { return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16); }

class MapLabelsTest : public MapDisplayTest {
 protected:
  void SetUp() override {
    MapDisplayTest::SetUp();
    g_drawn.clear();
    GetMapViewHooks()->drawLabelText = RecordLabel;
    EnvironmentSettings* env = GetEnvironmentSettings();
    env->partySw = env->buildSw = env->winSw = 1;
  }
  static void PlaceName(int index, int x, int y, const char* text) {
    PlaceLabel* l = GetPlaceLabelTable() + index;
    SetFieldText(l->name, sizeof l->name, text);
    l->x = (u8)x;
    l->y = (u8)y;
    l->shown = 1;
  }
  static LabelRecord* Row(int row, const char* name) {
    LabelRecord* l = GetLabelTable() + row;
    SetFieldText(l->name, sizeof l->name, name);
    return l;
  }
  static std::string Label(int x, int y, uint32_t* colour = nullptr, uint32_t* shadow = nullptr) {
    char text[kLabelTextSize];
    uint32_t c = 0, s = 0;
    FindHexLabel(x, y, text, &c, &s);
    if (colour) *colour = c;
    if (shadow) *shadow = s;
    return text;
  }
  static const MapLabelDraw* DrawnAt(int x, int y) {
    for (const MapLabelDraw& d : g_drawn)
      if (d.x == x && d.y == y) return &d;
    return nullptr;
  }
};

TEST_F(MapLabelsTest, EachHexShowsItsFirstLabelByTheSwitches) {
  const int party = PlaceSceneParty(1, 0, 2, 5, 5, 8, 0);
  GetParty(party)->labelSlots[0] = 8;  // BLUE's first victory-condition label
  Row(8, "Flag");
  GetParty(party)->labelSlots[1] = 12 + 1;  // a unit label of RED: not the viewer's
  uint32_t colour, shadow;
  EXPECT_EQ(Label(5, 5, &colour, &shadow), "☆Flag☆");
  EXPECT_EQ(colour, Rgb(0, 255, 255));
  EXPECT_EQ(shadow, 0u);
  GetLabelTable()[8].breached = 1;  // breached: the next label in order
  EXPECT_EQ(Label(5, 5), "");
  GetParty(party)->labelSlots[0] = 2;  // BLUE's unit label
  Row(2, "Tanks");
  EXPECT_EQ(Label(5, 5, &colour, &shadow), "Tanks");
  EXPECT_EQ(colour, Rgb(255, 255, 255));
  EXPECT_EQ(shadow, Rgb(0, 0, 128));
  GetEnvironmentSettings()->partySw = 0;
  EXPECT_EQ(Label(5, 5), "");

  // A site hex: victory label placed on it, own terrain label, site name, place name.
  SiteRecord* site = GetSite(3);
  site->kind = kSiteCity;
  site->owner = 2;
  site->x = site->y = 9;
  SetFieldText(site->name, sizeof site->name, "Porthaven");
  GetHexCell(9, 9)->site = 3;
  GetHexCell(9, 9)->terrain = kSiteCity;
  GetHexCell(9, 9)->owner = 2;
  PlaceName(0, 9, 9, "Old Bay");
  BuildPlaceNameIndex();
  EXPECT_EQ(Label(9, 9), "Old Bay");
  site->nameShown = site->nameLabelOn = 1;
  EXPECT_EQ(Label(9, 9), "Porthaven");
  LabelRecord* own = Row(5, "Depot");  // BLUE's terrain or site label on the hex
  own->x = own->y = 9;
  own->onMap = 1;
  own->target = 3;
  EXPECT_EQ(Label(9, 9, &colour, &shadow), "Depot");
  EXPECT_EQ(shadow, Rgb(0, 0, 128));
  LabelRecord* victory = Row(12 + 9, "Keep");  // RED's victory-condition label on its site
  victory->x = victory->y = 9;
  victory->onMap = 1;
  victory->target = 3;
  EXPECT_EQ(Label(9, 9, &colour), "☆Keep☆");
  EXPECT_EQ(colour, Rgb(255, 0, 0));
  GetEnvironmentSettings()->winSw = 0;
  GetEnvironmentSettings()->buildSw = 0;
  EXPECT_EQ(Label(9, 9), "");
}

TEST_F(MapLabelsTest, AGarrisonedVictorySiteKeepsItsLabelUnlessTheGarrisonHoldsOne) {
  SiteRecord* site = GetSite(4);
  site->kind = kSiteCapital;
  site->owner = 2;
  site->x = site->y = 12;
  GetHexCell(12, 12)->site = 4;
  GetHexCell(12, 12)->terrain = kSiteCapital;
  GetHexCell(12, 12)->owner = 2;
  LabelRecord* victory = Row(12 + 8, "Capital");  // RED's victory-condition label on its site
  victory->x = victory->y = 12;
  victory->onMap = 1;
  victory->target = 4;
  EXPECT_EQ(Label(12, 12), "☆Capital☆") << "an empty site";
  const int guard = PlaceSceneParty(2, 3, 2, 12, 12, 8, 0);
  EXPECT_EQ(Label(12, 12), "☆Capital☆") << "a garrison without a victory label of its own";
  GetParty(guard)->labelSlots[0] = 2;  // BLUE's unit label on the garrison: the site's label still comes first
  Row(2, "Tanks");
  EXPECT_EQ(Label(12, 12), "☆Capital☆");
  GetParty(guard)->labelSlots[1] = 12 + 9;  // RED's second victory label carried by the garrison
  Row(12 + 9, "Guard");
  EXPECT_EQ(Label(12, 12), "☆Guard☆") << "the garrison's own victory label";
  GetLabelTable()[12 + 9].breached = 1;
  EXPECT_EQ(Label(12, 12), "☆Capital☆") << "a breached label of the garrison gives way to the site's";
  GetLabelTable()[12 + 8].breached = 1;
  EXPECT_EQ(Label(12, 12), "Tanks") << "both breached: the viewer's own unit label";
}

TEST_F(MapLabelsTest, LabelsStayInsideTheView) {
  PlaceName(0, 0, 0, "ABCDEFGHIJKL");   // 72 pixels wide in the first column
  PlaceName(1, 0, 1, "ABCDEFGHIJKL");   // an odd row starts half a hex further right
  PlaceName(2, 17, 4, "ABCDEFGHIJKL");  // the last visible column: ends 4 pixels before the edge
  PlaceName(3, 8, 6, "ABCD");           // fits: centred on its hex
  BuildPlaceNameIndex();
  DrawMapLabels();
  ASSERT_EQ(g_drawn.size(), 4u);
  EXPECT_NE(DrawnAt(0, 0 + (32 - 12) / 2), nullptr);
  EXPECT_NE(DrawnAt(16, 24 + 10), nullptr);
  EXPECT_NE(DrawnAt(18 * 32 - 4 - 72, 4 * 24 + 10), nullptr);
  const MapLabelDraw* centred = DrawnAt(8 * 32 + 16 - 12, 6 * 24 + 10);
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->width, 24);
  EXPECT_EQ(centred->height, 12);
  EXPECT_STREQ(centred->text, "ABCD");
  EXPECT_EQ(GetLabelDrawnGrid()[6 * kMapSize + 8], 1);
}

TEST_F(MapLabelsTest, ALongNameNextToAnotherLabelIsCutBeforeIt) {
  PlaceName(0, 5, 2, "ABCDEFGHIJKLMNOPQRST");  // 120 pixels, centred from 116
  PlaceName(1, 7, 2, "XY");
  BuildPlaceNameIndex();
  DrawMapLabels();
  ASSERT_EQ(g_drawn.size(), 2u);
  const MapLabelDraw* first = DrawnAt(116, 2 * 24 + 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 7 * 32 - 116);  // up to the next label's hex
  EXPECT_STREQ(first->text, "ABCDEFGHIJKLMNOPQR");  // 18 bytes fit in 108 pixels
  const MapLabelDraw* next = DrawnAt(7 * 32, 2 * 24 + 10);  // made to start at its own hex
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->text, "XY");
  EXPECT_EQ(GetLabelStartGrid()[2 * kMapSize + 7], 7);
}

TEST_F(MapLabelsTest, NoTextWithTheSwitchesOffOrTheHideKeyHeld) {
  PlaceName(0, 3, 3, "Ford");
  BuildPlaceNameIndex();
  EnvironmentSettings* env = GetEnvironmentSettings();
  env->partySw = env->buildSw = env->winSw = 0;
  DrawMapLabels();
  EXPECT_TRUE(g_drawn.empty());
  env->buildSw = 1;
  UpdateLabelHideFlag(1);
  DrawMapLabels();
  EXPECT_TRUE(g_drawn.empty());
  UpdateLabelHideFlag(0);
  env->fontStatus = 1;
  DrawMapLabels();
  ASSERT_EQ(g_drawn.size(), 1u);
  EXPECT_EQ(g_drawn[0].height, 14);
  EXPECT_EQ(g_drawn[0].width, 4 * 7);
}

TEST(SjisCutting, WidthsAndByteIndices) {
  struct WidthCase {
    const char* text;
    int width, font;
    const char* kept;
  } widths[] = {
      {"日本語abc", 30, 12, "日本"}, {"abcdef", 17, 12, "ab"}, {"abcdef", 36, 12, "abcdef"},
      {"日本", 11, 12, ""},          {"a日", 12, 12, "a"},     {"", 10, 12, ""},
  };
  for (const WidthCase& t : widths) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%s", t.text);
    EXPECT_EQ(TruncateSjisToWidth(buffer, t.width, t.font), (int)strlen(t.kept)) << t.text;
    EXPECT_STREQ(buffer, t.kept);
  }
  struct BreakCase {
    const char* text;
    int width, full, index;
  } breaks[] = {{"ab日本", 30, 12, 4}, {"ab日本", 36, 12, 0}, {"日本語", 24, 12, 4}, {"abc", 12, 12, 2}};
  for (const BreakCase& t : breaks) EXPECT_EQ(FindSjisLineBreak(t.text, t.width, t.full), t.index) << t.text;
  struct ByteCase {
    const char* text;
    int last;
    const char* kept;
  } bytes[] = {{"日本", 2, "日"}, {"日本", 3, "日本"}, {"日本", 0, ""}, {"a日b", 1, "a"}, {"a日b", 2, "a日"}};
  for (const ByteCase& t : bytes) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%s", t.text);
    TruncateSjisToBytes(buffer, t.last);
    EXPECT_STREQ(buffer, t.kept) << t.text << " " << t.last;
  }
}

}  // namespace
}  // namespace mapview
