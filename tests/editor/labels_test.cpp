// The label dialogs' rules: the victory-label limit, a capital's victory option, writing a
// building label, and the rows of the building and coordinate label lists.
#include <string>
#include <vector>

#include "editor/edit_labels.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Runs the routines behind the label dialogs on a new all-sea map and reads the results back from
// the map's own records. Site rows come from MapData::AddSite and place label rows from the lookup
// by hex; each is then written, opened or deleted by its row number. Refusals are checked twice,
// by the return value and by the record staying as it was. The last test follows the document's
// modified mark, which the same routines set.
class LabelsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapData::NewMap(kTerrainSea);
  }
  SiteRecord& Site(int row) { return MapData::GetImageSites()[row]; }
};

TEST_F(LabelsTest, AFifthVictorySiteOfANationIsRefusedAndTheFourthAccepted) {
  // Five cities of nation 2 on row 3, at x = 2 to 6. The first four take the victory option and
  // the fifth is the one over the limit.
  int rows[5];
  for (int i = 0; i < 5; i++) rows[i] = MapData::AddSite(2 + i, 3, 2, kSiteCity);
  for (int i = 0; i < 4; i++) EXPECT_EQ(WriteSiteLabel(rows[i], "町", 1, 0), 1) << i;
  EXPECT_EQ(Site(rows[3]).victoryFlag, 1);
  EXPECT_EQ(IsVictoryLabelLimitReached(rows[4]), 1);
  // A refused write is dropped whole: the shown flag passed as 1 is not stored either, so
  // nameShown is still 0 below.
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
  // Owners 1 to 4 are nations, 5 is neutral and 0 is nobody. Only a nation's site that is no
  // capital gets the option.
  const struct {
    int owner, kind, enabled;
  } cases[] = {{1, kSiteCapital, 0}, {1, kSiteCity, 1}, {4, kSiteNavalBase, 1}, {5, kSiteCity, 0}, {0, kSiteAirBase, 0}};
  int x = 1;
  for (const auto& c : cases) {
    const int row = MapData::AddSite(x++, 1, c.owner, c.kind);
    ASSERT_NE(row, kNoIndex);
    // The flag is planted directly in the record, so that opening the label has something to clear
    // wherever the option is disabled.
    Site(row).victoryFlag = 1;
    int enabled = -1;
    EXPECT_EQ(OpenSiteLabel(row, &enabled), 1);
    EXPECT_EQ(enabled, c.enabled) << c.owner << " " << c.kind;
    EXPECT_EQ(Site(row).victoryFlag, c.enabled ? 1 : 0) << c.owner << " " << c.kind;
  }
  int enabled = -1;
  // Only five rows are used here, so 150 is in range but free. Row 200 is one past the last record
  // and -1 lies before the first.
  EXPECT_EQ(OpenSiteLabel(150, &enabled), 0);  // a free record
  EXPECT_EQ(OpenSiteLabel(200, &enabled), 0);
  EXPECT_EQ(OpenSiteLabel(-1, &enabled), 0);
}

TEST_F(LabelsTest, TheBuildingListShowsEveryUsedSiteAndNoPositionAsDashes) {
  const int a = MapData::AddSite(5, 12, 1, kSiteCapital);
  const int b = MapData::AddSite(7, 7, 5, kSiteArmyBase);
  WriteSiteLabel(a, "青の都", 0, 1);
  // An x of 255 means no position. The y is still 7, yet the list must dash out both coordinates.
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
  // A position word holds x in the low byte and y in the high byte: (3, 4) is 3 + 4 * 256 = 1027.
  MapData::SetPlaceLabelPos(first, (u16)(3 | 4 << 8));
  MapData::SetPlaceLabelText(first, "峠");
  MapData::SetPlaceLabelShown(first, 1);
  MapData::SetPlaceLabelType(first, 0);
  std::vector<int> rows;
  auto table = BuildPlaceLabelRows(&rows);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], (std::vector<std::string>{"  " + std::to_string(first), "峠", "( 3, 4)", "ON"}));
  EXPECT_EQ(MapData::FindPlaceLabelAt(3, 4), first);
  // While the first row is in use, an unlabelled hex is offered another one. Once it is cleared,
  // the same question gives the first row again.
  EXPECT_NE(MapData::FindPlaceLabelAt(9, 9), first);
  MapData::ClearPlaceLabel(first);
  EXPECT_EQ(IsPlaceLabelListed(first), 0);
  EXPECT_TRUE(BuildPlaceLabelRows(&rows).empty());
  EXPECT_EQ(MapData::FindPlaceLabelAt(9, 9), first);
}

TEST_F(LabelsTest, ACoordinateLabelIsWrittenAtItsHexAndFoundThereAgain) {
  const int index = OpenPlaceLabelAt(6, 9);
  ASSERT_GE(index, 0);
  // The third argument is the shown flag; the fourth says whether the position is written too. The
  // text has 19 two-byte characters, 38 bytes, of which 16 characters fit into the 32 bytes.
  EXPECT_EQ(WritePlaceLabel(index, "大河の渡し場は三十二バイトを超える名前", 1, 1, 6, 9), 1);
  int x = 0, y = 0;
  EXPECT_EQ(GetPlaceLabelXY(index, &x, &y), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(6, 9));
  // Cut to 32 bytes on a character boundary.
  EXPECT_EQ(std::string(MapData::GetPlaceLabelText(index).c_str()), "大河の渡し場は三十二バイトを超え");
  EXPECT_EQ(MapData::GetPlaceLabelShown(index), 1);
  EXPECT_EQ(OpenPlaceLabelAt(6, 9), index);
  EXPECT_NE(OpenPlaceLabelAt(7, 9), index);
  // From the list: text and shown flag change, the position stays.
  EXPECT_EQ(WritePlaceLabel(index, "渡し", 0, 0, 30, 30), 1);
  EXPECT_EQ(GetPlaceLabelXY(index, &x, &y), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(6, 9));
  EXPECT_EQ(std::string(MapData::GetPlaceLabelText(index).c_str()), "渡し");
  EXPECT_EQ(MapData::GetPlaceLabelShown(index), 0);
  EXPECT_EQ(DeletePlaceLabel(index), 1);
  EXPECT_EQ(IsPlaceLabelListed(index), 0);
  // Label rows run from 0 to 254, so 255 is the first one past the end.
  for (int bad : {-1, 255}) {
    EXPECT_EQ(WritePlaceLabel(bad, "x", 1, 1, 1, 1), 0) << bad;
    EXPECT_EQ(DeletePlaceLabel(bad), 0) << bad;
  }
  EXPECT_EQ(OpenPlaceLabelAt(48, 0), -1);
  EXPECT_EQ(OpenPlaceLabelAt(0, -1), -1);
}

TEST_F(LabelsTest, NoCoordinateLabelOpensOnAFreeHexWhenAllAreInUse) {
  // Fills every row, each on its own hex: label 3 lands on (3, 0), label 100 on (4, 2) and the
  // last, 254, on (14, 5). Hex (47, 47) stays without one.
  for (int i = 0; i < kEditorPlaceLabelCount; i++) WritePlaceLabel(i, "x", 0, 1, i % 48, i / 48);
  EXPECT_EQ(OpenPlaceLabelAt(47, 47), -1);
  EXPECT_EQ(OpenPlaceLabelAt(3, 0), 3);  // a hex that has one still opens it
  DeletePlaceLabel(100);
  EXPECT_EQ(OpenPlaceLabelAt(47, 47), 100);
}

// Every label routine that changes the map marks the document modified, and only then.
TEST_F(LabelsTest, ALabelChangeMarksTheDocumentModifiedAndAnUnchangedOneDoesNot) {
  const int site = MapData::AddSite(4, 4, 1, kSiteCity);
  const int capital = MapData::AddSite(5, 5, 1, kSiteCapital);
  const int label = OpenPlaceLabelAt(8, 8);
  WritePlaceLabel(label, "丘", 1, 1, 8, 8);
  WriteSiteLabel(site, "港町", 1, 1);
  // Set behind the dialog's back, so that the first opening of the capital has a flag to clear and
  // the second has none.
  MapData::GetImageSites()[capital].victoryFlag = 1;
  struct Step {
    const char* what;
    int (*run)(int site, int capital, int label);
    int modifies;
  };
  // The order matters, since each step starts from what the one before left. "site name shown off"
  // repeats the name just written, so that only the shown flag differs.
  const Step steps[] = {
      {"same site label", [](int s, int, int) { return WriteSiteLabel(s, "港町", 1, 1); }, 0},
      {"new site name", [](int s, int, int) { return WriteSiteLabel(s, "漁村", 1, 1); }, 1},
      {"site name shown off", [](int s, int, int) { return WriteSiteLabel(s, "漁村", 1, 0); }, 1},
      {"same place label", [](int, int, int l) { return WritePlaceLabel(l, "丘", 1, 1, 8, 8); }, 0},
      {"place label moved", [](int, int, int l) { return WritePlaceLabel(l, "丘", 1, 1, 9, 8); }, 1},
      {"place label deleted", [](int, int, int l) { return DeletePlaceLabel(l); }, 1},
      {"capital opened, its victory flag cleared", [](int, int c, int) {
         int enabled = 0;
         return OpenSiteLabel(c, &enabled);
       }, 1},
      {"capital opened again", [](int, int c, int) {
         int enabled = 0;
         return OpenSiteLabel(c, &enabled);
       }, 0},
  };
  for (const Step& step : steps) {
    // Clears the modified mark before each step; otherwise one change would hide whether the later
    // steps set it.
    MarkEditorDocumentSaved();
    step.run(site, capital, label);
    EXPECT_EQ(IsEditorDocumentModified(), step.modifies) << step.what;
  }
}

}  // namespace
}  // namespace edittest
