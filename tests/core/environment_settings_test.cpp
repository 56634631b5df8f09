// The environment settings dialog's model: every control's byte and value, the enabling rules
// of the three dependent groups, the chime lists both ways, and what OK and Apply write back.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/environment_settings.h"

namespace {

// Models the settings dialog without a window, as a struct of byte-wide settings that serves as a
// working copy. Storing a control by its id edits that copy, and the checked, enabled and list
// queries answer from it alone. The live settings change only at the commit, which also reports
// whether the two differed. Tests start from a zeroed struct, so every switch is off until a test
// turns it on.
EnvironmentSettings Cleared() {
  EnvironmentSettings s;
  memset(&s, 0, sizeof s);
  return s;
}

// Gives the settings as raw bytes, so a test can check a control by offset and notice a changed
// neighbour.
const u8* Bytes(const EnvironmentSettings& s) { return reinterpret_cast<const u8*>(&s); }

TEST(EnvironmentSettingsTest, EachControlStoresItsByteAndValue) {
  struct Case {
    int id;
    int value;   // check state for a box; ignored for a radio
    // The offsets fix the struct's layout: moving or inserting a field breaks these cases.
    int offset;  // the byte edited
    u8 stored;
  };
  // A radio stores its place in its group, so the three docking radios give 0, 1 and 2 in byte 10.
  // The chime count stores its list index plus one, index 9 as 10, while the chime selection
  // stores the index itself.
  const Case cases[] = {
      {kEnvRealFight, 1, 0, 1},       {kEnvRealFightFull, 0, 1, 0},   {kEnvRealFightSimple, 0, 1, 1},
      {kEnvOtherNations, 1, 2, 1},    {kEnvCounts, 1, 3, 1},          {kEnvBombs, 1, 4, 1},
      {kEnvPartyLabels, 1, 5, 1},     {kEnvBuildingLabels, 1, 6, 1},  {kEnvVictoryLabels, 1, 7, 1},
      {kEnvFontSmall, 0, 8, 0},       {kEnvFontLarge, 0, 8, 1},       {kEnvDocking, 1, 9, 1},
      {kEnvDockTop, 0, 10, 0},        {kEnvDockBottom, 0, 10, 1},     {kEnvDockFree, 0, 10, 2},
      {3634, 0, 11, 0},               {3635, 0, 11, 1},               {3636, 0, 11, 2},
      {3637, 0, 11, 3},               {kEnvMusic, 1, 12, 1},          {kEnvEffects, 1, 13, 1},
      {kEnvChime, 1, 14, 1},          {kEnvChimeCount, 9, 15, 10},    {kEnvChimeCount, 0, 15, 1},
      {kEnvChimeSelect, 4, 16, 4},
  };
  for (const Case& c : cases) {
    EnvironmentSettings s = Cleared();
    // No case stores 7, so any byte that no longer holds it was written by the control.
    memset(&s, 7, sizeof s);
    ASSERT_EQ(StoreEnvironmentControl(&s, c.id, c.value), 1) << c.id;
    for (int i = 0; i < (int)sizeof s; i++)
      EXPECT_EQ(Bytes(s)[i], i == c.offset ? c.stored : 7) << "control " << c.id << " byte " << i;
  }
}

TEST(EnvironmentSettingsTest, ACheckBoxClearedStoresZeroAndAnUnknownIdNothing) {
  EnvironmentSettings s = Cleared();
  s.musicSw = 1;
  EXPECT_EQ(StoreEnvironmentControl(&s, kEnvMusic, 0), 1);
  EXPECT_EQ(s.musicSw, 0);
  EnvironmentSettings before = s;
  // An id without a setting returns 0 and must leave the whole struct as it was.
  EXPECT_EQ(StoreEnvironmentControl(&s, 3622, 1), 0);
  EXPECT_EQ(StoreEnvironmentControl(&s, kEnvHexSample, 1), 0);
  EXPECT_EQ(memcmp(&before, &s, sizeof s), 0);
}

TEST(EnvironmentSettingsTest, ControlsShowTheWorkingCopy) {
  EnvironmentSettings s = Cleared();
  // The fields are set directly, so the queries are tested apart from StoreEnvironmentControl.
  s.realFightSw = 1;
  s.realFightStatus = 1;
  s.windowStatus = 2;
  s.posStatus = 3;
  EXPECT_TRUE(IsEnvironmentControlChecked(&s, kEnvRealFight));
  // A radio is checked when the shared byte equals its own value; 1 here selects the simple one
  // and not the full one.
  EXPECT_FALSE(IsEnvironmentControlChecked(&s, kEnvRealFightFull));
  EXPECT_TRUE(IsEnvironmentControlChecked(&s, kEnvRealFightSimple));
  EXPECT_FALSE(IsEnvironmentControlChecked(&s, kEnvOtherNations));
  EXPECT_TRUE(IsEnvironmentControlChecked(&s, kEnvDockFree));
  EXPECT_FALSE(IsEnvironmentControlChecked(&s, kEnvDockTop));
  EXPECT_TRUE(IsEnvironmentControlChecked(&s, kEnvPaletteBottomRight));
  // Checked and enabled are separate answers: this radio shows as checked although no label box is
  // on to enable it.
  EXPECT_TRUE(IsEnvironmentControlChecked(&s, kEnvFontSmall));  // byte 8 is 0
}

TEST(EnvironmentSettingsTest, DependentGroupsFollowTheirSwitches) {
  EnvironmentSettings s = Cleared();
  for (int id : {kEnvRealFightFull, kEnvRealFightSimple, kEnvOtherNations, kEnvFontSmall, kEnvFontLarge, kEnvDockTop,
                 kEnvDockBottom, kEnvDockFree})
    EXPECT_FALSE(IsEnvironmentControlEnabled(&s, id)) << id;
  // The switches themselves stay enabled, or a group could not be turned on again. The chime count
  // is enabled even with the chime off.
  for (int id : {kEnvRealFight, kEnvDocking, kEnvPartyLabels, kEnvMusic, kEnvChimeCount, kEnvPaletteTopLeft})
    EXPECT_TRUE(IsEnvironmentControlEnabled(&s, id)) << id;
  StoreEnvironmentControl(&s, kEnvRealFight, 1);
  StoreEnvironmentControl(&s, kEnvDocking, 1);
  // The font radios are left out because they follow the label boxes, not these two switches.
  for (int id : {kEnvRealFightFull, kEnvRealFightSimple, kEnvOtherNations, kEnvDockTop, kEnvDockBottom, kEnvDockFree})
    EXPECT_TRUE(IsEnvironmentControlEnabled(&s, id)) << id;
}

TEST(EnvironmentSettingsTest, FontSizeRadiosNeedOneLabelBox) {
  // Each box is tried alone on a fresh copy, which shows that any one of the three is enough.
  for (int box : {kEnvPartyLabels, kEnvBuildingLabels, kEnvVictoryLabels}) {
    EnvironmentSettings s = Cleared();
    EXPECT_FALSE(IsEnvironmentControlEnabled(&s, kEnvFontLarge));
    StoreEnvironmentControl(&s, box, 1);
    EXPECT_TRUE(IsEnvironmentControlEnabled(&s, kEnvFontSmall)) << box;
    EXPECT_TRUE(IsEnvironmentControlEnabled(&s, kEnvFontLarge)) << box;
    // Clearing the only ticked box takes the font radios away again.
    StoreEnvironmentControl(&s, box, 0);
    EXPECT_FALSE(IsEnvironmentControlEnabled(&s, kEnvFontSmall)) << box;
  }
}

TEST(EnvironmentSettingsTest, ChimeListsRoundTrip) {
  EnvironmentSettings s = Cleared();
  StoreEnvironmentControl(&s, kEnvChimeCount, 9);
  EXPECT_EQ(s.chimeCnt, 10);
  EXPECT_EQ(GetEnvironmentListSelection(&s, kEnvChimeCount), 9);
  StoreEnvironmentControl(&s, kEnvChimeSelect, 2);
  EXPECT_EQ(GetEnvironmentListSelection(&s, kEnvChimeSelect), 2);
  // No selection and values the lists cannot show.
  StoreEnvironmentControl(&s, kEnvChimeCount, -1);
  EXPECT_EQ(s.chimeCnt, 10);
  // A count of 0 has no entry, as the list begins at 1, so the answer is -1 and not a wrong row.
  s.chimeCnt = 0;
  EXPECT_EQ(GetEnvironmentListSelection(&s, kEnvChimeCount), -1);
  s.chimeSelect = 5;
  EXPECT_EQ(GetEnvironmentListSelection(&s, kEnvChimeSelect), -1);
  char text[24];
  // Entry texts count from 1 while indexes count from 0: index 9 reads "10".
  EXPECT_STREQ(FormatEnvironmentListEntry(kEnvChimeCount, 9, text, sizeof text), "10");
  EXPECT_STREQ(FormatEnvironmentListEntry(kEnvChimeSelect, 0, text, sizeof text), "チャイム01");
  EXPECT_STREQ(FormatEnvironmentListEntry(kEnvChimeSelect, 5, text, sizeof text), "");
}

TEST(EnvironmentSettingsTest, PagesHoldTheirControls) {
  int ids[16];
  const int counts[kEnvironmentPageCount] = {4, 7, 8, 3};
  for (int page = 0; page < kEnvironmentPageCount; page++) {
    int n = GetEnvironmentPageButtons(page, ids, 16);
    EXPECT_EQ(n, counts[page]) << page;
    // Checks the two lookups against each other: every id a page lists must name that page as its
    // own.
    for (int i = 0; i < n; i++) EXPECT_EQ(GetEnvironmentControlPage(ids[i]), page);
  }
  // Page 4 is one past the last, so it yields no ids.
  EXPECT_EQ(GetEnvironmentPageButtons(4, ids, 16), 0);
  EXPECT_EQ(GetEnvironmentControlPage(kEnvChimeSelect), 3);
  // Apply belongs to the dialog as a whole and not to a page, hence -1.
  EXPECT_EQ(GetEnvironmentControlPage(kEnvironmentApply), -1);
}

TEST(EnvironmentSettingsTest, CommitTellsWhetherAnythingChanged) {
  EnvironmentSettings live = Cleared();
  live.scrollWidth = 34;  // a byte no control edits comes back as it was
  live.hexFrame = 1;
  EnvironmentDialogData data;
  // Fills data.work from the live settings; edits go to that copy and leave live untouched until a
  // commit.
  LoadEnvironmentDialogData(&data, &live);
  EXPECT_EQ(CommitEnvironmentSettings(&data.work, &live), 0);  // OK without a change
  StoreEnvironmentControl(&data.work, kEnvMusic, 1);
  // The commit returns 1 because the music byte differs, and copies the change to live.
  EXPECT_EQ(CommitEnvironmentSettings(&data.work, &live), 1);  // Apply
  EXPECT_EQ(live.musicSw, 1);
  EXPECT_EQ(live.scrollWidth, 34);
  EXPECT_EQ(live.hexFrame, 1);
  // Apply then Cancel: the live copy keeps what Apply gave it, and a second OK sees no change.
  EXPECT_EQ(CommitEnvironmentSettings(&data.work, &live), 0);
}

}  // namespace
