// The label dialogs' rules: the victory-label limit, a capital's victory option, writing a
// building label, and the rows of the building and coordinate label lists.
#include <string>
#include <vector>

#include "editor/edit_labels.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class LabelsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapData::NewMap(kTerrainSea);
  }
  SiteRecord& Site(int row) { return MapData::GetImageSites()[row]; }
};

TEST_F(LabelsTest, AFifthVictorySiteOfANationIsRefusedAndTheFourthAccepted) {
  int rows[5];
  for (int i = 0; i < 5; i++) rows[i] = MapData::AddSite(2 + i, 3, 2, kSiteCity);
  for (int i = 0; i < 4; i++) EXPECT_EQ(WriteSiteLabel(rows[i], "町", 1, 0), 1) << i;
  EXPECT_EQ(Site(rows[3]).victoryFlag, 1);
  EXPECT_EQ(IsVictoryLabelLimitReached(rows[4]), 1);
  EXPECT_EQ(WriteSiteLabel(rows[4], "五番目", 1, 1), 0);
  EXPECT_EQ(Site(rows[4]).victoryFlag, 0);
  EXPECT_EQ(Site(rows[4]).nameShown, 0);
  // The same site without the victory option is written, and another nation has its own four.
  EXPECT_EQ(WriteSiteLabel(rows[4], "五番目", 0, 1), 1);
  EXPECT_EQ(Site(rows[4]).nameShown, 1);
  const int other = MapData::AddSite(20, 20, 3, kSiteCity);
  EXPECT_EQ(WriteSiteLabel(other, "x", 1, 0), 1);
  // A site already carrying the flag may keep it.
  EXPECT_EQ(IsVictoryLabelLimitReached(rows[0]), 0);
  EXPECT_STREQ(GetVictoryLimitMessage(), "勝利条件ラベルは１カ国に４枚までしかつけられません。");
}

TEST_F(LabelsTest, TheVictoryOptionIsOnlyForNationsSitesThatAreNotCapitals) {
  const struct {
    int owner, kind, enabled;
  } cases[] = {{1, kSiteCapital, 0}, {1, kSiteCity, 1}, {4, kSiteNavalBase, 1}, {5, kSiteCity, 0}, {0, kSiteAirBase, 0}};
  int x = 1;
  for (const auto& c : cases) {
    const int row = MapData::AddSite(x++, 1, c.owner, c.kind);
    ASSERT_NE(row, kNoIndex);
    Site(row).victoryFlag = 1;
    int enabled = -1;
    EXPECT_EQ(OpenSiteLabel(row, &enabled), 1);
    EXPECT_EQ(enabled, c.enabled) << c.owner << " " << c.kind;
    EXPECT_EQ(Site(row).victoryFlag, c.enabled ? 1 : 0) << c.owner << " " << c.kind;
  }
  int enabled = -1;
  EXPECT_EQ(OpenSiteLabel(150, &enabled), 0);  // a free record
  EXPECT_EQ(OpenSiteLabel(200, &enabled), 0);
  EXPECT_EQ(OpenSiteLabel(-1, &enabled), 0);
}

TEST_F(LabelsTest, TheBuildingListShowsEveryUsedSiteAndNoPositionAsDashes) {
  const int a = MapData::AddSite(5, 12, 1, kSiteCapital);
  const int b = MapData::AddSite(7, 7, 5, kSiteArmyBase);
  WriteSiteLabel(a, "青の都", 0, 1);
  Site(b).x = 255;
  std::vector<int> rows;
  const auto table = BuildSiteLabelRows(&rows);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(rows, (std::vector<int>{a, b}));
  EXPECT_EQ(table[0], (std::vector<std::string>{"  " + std::to_string(a), "首都", "青の都", "青国", "( 5,12)", "ON", "なし"}));
  EXPECT_EQ(table[1][1], "陸軍基地");
  EXPECT_EQ(table[1][3], "中立");
  EXPECT_EQ(table[1][4], "(--,--)");
  EXPECT_EQ(table[1][5], "OFF");
}

TEST_F(LabelsTest, TheCoordinateListShowsPlacedLabelsAndADeletedLabelIsFreeAgain) {
  const int first = MapData::FindPlaceLabelAt(3, 4);
  ASSERT_GE(first, 0);
  MapData::SetPlaceLabelPos(first, (u16)(3 | 4 << 8));
  MapData::SetPlaceLabelText(first, "峠");
  MapData::SetPlaceLabelShown(first, 1);
  MapData::SetPlaceLabelType(first, 0);
  std::vector<int> rows;
  auto table = BuildPlaceLabelRows(&rows);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], (std::vector<std::string>{"  " + std::to_string(first), "峠", "( 3, 4)", "ON"}));
  EXPECT_EQ(MapData::FindPlaceLabelAt(3, 4), first);
  EXPECT_NE(MapData::FindPlaceLabelAt(9, 9), first);
  MapData::ClearPlaceLabel(first);
  EXPECT_EQ(IsPlaceLabelListed(first), 0);
  EXPECT_TRUE(BuildPlaceLabelRows(&rows).empty());
  EXPECT_EQ(MapData::FindPlaceLabelAt(9, 9), first);
}

}  // namespace
}  // namespace edittest
