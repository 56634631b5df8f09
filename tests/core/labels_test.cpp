// labels_test.cpp -- unit, terrain and site labels, their refusals and relays, the text shown for
// a site, victory labels, the end-of-phase reminder and what the label table decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/label_table.h"
#include "game/control_predicates.h"
#include "game/labels.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "tests/core/rules_fixture.h"

namespace {

// One line of text per relayed edit, in the order the hooks were called, so a test can compare the
// whole sequence at once.
std::vector<std::string> g_relays;

// Flattens an edit to "who kind row target comment x,y". A null comment prints as "-" and a null
// hex as "-1,-1", so a cleared label stays distinguishable from one with an empty comment or a hex
// of 0,0.
void RecordEdit(const char* who, int kind, int row, int target, const char* comment, const unsigned char* hex) {
  char text[96];
  snprintf(text, sizeof text, "%s %d %d %d %s %d,%d", who, kind, row, target, comment ? comment : "-",
           hex ? hex[0] : -1, hex ? hex[1] : -1);
  g_relays.push_back(text);
}
// The two unnamed ints are dropped: the recorded text does not cover them, so a change to their
// values passes these tests unnoticed.
void RecordBroadcast(int kind, int row, int target, const char* comment, int, const unsigned char* hex, int) {
  RecordEdit("broadcast", kind, row, target, comment, hex);
}
void RecordRequest(int kind, int row, int target, const char* comment, int, const unsigned char* hex, int) {
  RecordEdit("request", kind, row, target, comment, hex);
}
// Read through IsHost() by the session hook; a test sets it to 0 in mid-run to turn the same
// machine into a guest.
int g_isHost = 1;
int IsHost() { return g_isHost; }

class Labels : public RulesWorld {
 protected:
  // The base world is built first, then the recorders are installed over it. g_relays and g_isHost
  // are file-level variables that outlive a test, so both are reset here; otherwise a test that
  // ended as a guest would leave the next one a guest too.
  void SetUp() override {
    RulesWorld::SetUp();
    g_relays.clear();
    g_isHost = 1;
    GetRelayHooks()->broadcastLabelEdit = RecordBroadcast;
    GetRelayHooks()->requestLabelEdit = RecordRequest;
    SessionQueryHooks session = {};
    session.isSessionHost = IsHost;
    SetSessionQueryHooks(&session);
  }
  // Points into the live table, not at a copy: a pointer kept across a later edit shows the row's
  // new contents.
  static LabelRecord* Row(int row) { return GetLabelTable() + row; }
  // The newest recorded box as "caption: text", or "" when none was shown, so one comparison
  // covers both the wording and the absence of a box.
  static std::string LastBox() {
    const auto& boxes = GetRecordedMessageBoxes();
    return boxes.empty() ? "" : boxes.back().caption + ": " + boxes.back().text;
  }
};

// x 7, y 8, in the two-byte form that the label calls take.
const u8 kHex[2] = {7, 8};

// The link has two ends: the row's target holds the party index plus 1, and the party's labelSlots
// entry for the labelling nation (nation - 1, so slot 0 for nation 1) holds the row. Setting,
// clearing and moving a label must each update both ends.
TEST_F(Labels, AUnitLabelHoldsItsPartyUntilItIsCleared) {
  int tank = PlaceParty(2, 3, kOwTank, 10, 10);
  Party(tank)->experience = 42;
  int row = GetNationLabelRow(1, 0);
  ASSERT_EQ(SetPartyLabel(row, tank, "scout"), 1);
  const LabelRecord* label = Row(row);
  EXPECT_STREQ(label->name, "W0");
  EXPECT_STREQ(label->weaponName, "W0");
  // The unary plus promotes the byte to int, so a failed comparison prints a number instead of a
  // character.
  EXPECT_EQ(+label->target, tank + 1);
  EXPECT_EQ(+label->owner, 2);
  EXPECT_EQ(+label->experience, 42);
  EXPECT_EQ(+label->weaponClass, 1);
  // A unit label stores no hex of its own, unlike a terrain label, which sets onMap and keeps x
  // and y.
  EXPECT_EQ(+label->onMap, 0);
  EXPECT_EQ(+label->x, kNoIndex);
  EXPECT_STREQ(label->comment, "scout");
  EXPECT_EQ(+Party(tank)->labelSlots[0], row);

  // Refused because the tank's slot 0 already holds nation 1's first row. Nation 3's label goes to
  // slot 2, which is still free, so it is accepted for the same tank.
  EXPECT_EQ(SetPartyLabel(GetNationLabelRow(1, 1), tank, "again"), 0);
  EXPECT_EQ(LastBox(), "ラベル: この部隊にはすでにラベルが貼ってあります。");
  EXPECT_EQ(SetPartyLabel(GetNationLabelRow(3, 0), tank, "theirs"), 1) << "another nation may label it";

  // kNoIndex in place of a party clears the row. If the tank's slot kept the old row, the tank
  // would go on refusing labels from nation 1.
  ASSERT_EQ(SetPartyLabel(row, kNoIndex, nullptr), 1);
  EXPECT_EQ(+Party(tank)->labelSlots[0], kNoIndex);
  EXPECT_EQ(+Row(row)->target, kNoIndex);
  EXPECT_EQ(SetPartyLabel(GetNationLabelRow(1, 1), tank, "again"), 1) << "the slot is free again";

  // Moving a label to another party frees the first one.
  int other = PlaceParty(2, 4, kOwScout, 12, 10);
  // Nation 1's second row still names the tank here. Pointing it at the scout has to empty the
  // tank's slot as well, or the tank would name a row that no longer names it back.
  ASSERT_EQ(SetPartyLabel(GetNationLabelRow(1, 1), other, "moved"), 1);
  EXPECT_EQ(+Party(tank)->labelSlots[0], kNoIndex);
  EXPECT_EQ(+Party(other)->labelSlots[0], GetNationLabelRow(1, 1));
}

// A terrain label has no site to point at: its target is the marker kLabelTargetTerrain,
// subjectKind holds the terrain, and the hex is what identifies the place. Duplicates are
// therefore looked for by hex, within one nation's rows.
TEST_F(Labels, ASecondTerrainLabelOnAHexIsRefused) {
  int row = GetNationLabelRow(1, 4);
  ASSERT_EQ(SetSiteLabel(row, kNoIndex, "ford", kTerrainRiver, kHex, 1), 1);
  const LabelRecord* label = Row(row);
  EXPECT_STREQ(label->name, "河川");
  EXPECT_EQ(+label->target, kLabelTargetTerrain);
  EXPECT_EQ(+label->subjectKind, kTerrainRiver);
  EXPECT_EQ(+label->x, 7);
  EXPECT_EQ(+label->y, 8);
  EXPECT_EQ(+label->onMap, 1);
  EXPECT_EQ(+label->weaponClass, kNoIndex);

  EXPECT_EQ(SetSiteLabel(GetNationLabelRow(1, 5), kNoIndex, "x", kTerrainRiver, kHex, 1), 0);
  EXPECT_EQ(LastBox(), "ラベル: すでにラベルが貼ってあります。");
  // The row being written must not count as its own duplicate, or the comment of a placed label
  // could never be edited.
  EXPECT_EQ(SetSiteLabel(row, kNoIndex, "ford 2", kTerrainRiver, kHex, 1), 1) << "the same label again";
  EXPECT_STREQ(Row(row)->comment, "ford 2");
  EXPECT_EQ(SetSiteLabel(GetNationLabelRow(2, 4), kNoIndex, "x", kTerrainRiver, kHex, 1), 1)
      << "another nation may label the hex";
  // After the clearing, the second row is accepted on the hex that refused it above: what blocks a
  // hex is a row in use, not the fact that it was once labelled.
  ASSERT_EQ(SetSiteLabel(row, kNoIndex, nullptr, 0, nullptr, 1), 1);
  EXPECT_EQ(+Row(row)->target, kNoIndex);
  EXPECT_EQ(SetSiteLabel(GetNationLabelRow(1, 5), kNoIndex, "x", kTerrainRiver, kHex, 1), 1);
}

// The target of a site label is the plain site index (5 here), without the 1 that is added for a
// party. Income, owner and position are taken from the site record, so the caller passes a null
// hex.
TEST_F(Labels, ASiteLabelDescribesTheSiteAndASecondOneIsRefused) {
  MakeSite(5, kSiteAirBase, 2, 20, 20);
  GetSite(5)->income = 77;
  int row = GetNationLabelRow(1, 6);
  ASSERT_EQ(SetSiteLabel(row, 5, "field", 0, nullptr, 1), 1);
  const LabelRecord* label = Row(row);
  EXPECT_STREQ(label->name, "空軍基地");
  EXPECT_EQ(+label->target, 5);
  EXPECT_EQ(+label->subjectKind, kSiteAirBase);
  EXPECT_EQ(+label->income, 77);
  EXPECT_EQ(+label->owner, 2);
  EXPECT_EQ(+label->sight, 2);
  EXPECT_EQ(+label->x, 20);
  EXPECT_EQ(SetSiteLabel(GetNationLabelRow(1, 9), 5, "x", 0, nullptr, 1), 0);
  EXPECT_EQ(LastBox(), "ラベル: この建物にはすでにラベルが貼ってあります。");
  EXPECT_EQ(SetSiteLabel(row, 5, "field 2", 0, nullptr, 1), 1) << "the same label again";

  // A unit label whose target (party 4 + 1) equals another site's index marks no site.
  MakeSite(7, kSiteCity, 2, 22, 22);
  int party4 = PlaceParty(1, 4, kOwTank, 30, 30);
  // Party 4 gives target 4 + 1 = 5, the same number as the air base's index. A search that
  // compared targets alone would report this carried label as site 5's victory label; the last
  // check of the test expects kNoIndex.
  GiveCarriedVictoryLabel(1, 10, party4);
  ASSERT_EQ(+Row(GetNationLabelRow(1, 10))->target, 5);
  MakeSite(6, kSiteCity, 2, 24, 24);
  // The same clash for the duplicate check: this unit row holds 6, and labelling site 6 below must
  // still succeed.
  ASSERT_EQ(SetPartyLabel(GetNationLabelRow(1, 1), PlaceParty(1, 5, kOwTank, 31, 30), ""), 1);  // target 6
  EXPECT_EQ(SetSiteLabel(GetNationLabelRow(1, 7), 6, "town", 0, nullptr, 1), 1);
  EXPECT_EQ(FindSiteVictoryLabel(5), kNoIndex);
}

// Sources in falling priority: a victory label of whichever nation, the viewer's own site label,
// the site's own name once its two name fields are set, then the terrain name of its kind. The
// result is 1 when a label supplied the text and 0 when the site itself did. Blanks are removed
// from names and comments alike.
TEST_F(Labels, TheTextShownForASite) {
  MakeSite(0, kSiteCity, 2, 20, 20);
  SetFieldText(GetSite(0)->name, 32, "港 町");
  char text[kLabelCommentSize];
  EXPECT_EQ(GetSiteLabelText(1, 0, text), 0);
  EXPECT_STREQ(text, "都市") << "the terrain name of its kind";
  GetSite(0)->nameShown = GetSite(0)->nameLabelOn = 1;
  EXPECT_EQ(GetSiteLabelText(1, 0, text), 0);
  EXPECT_STREQ(text, "港町") << "its own name, blanks removed";
  ASSERT_EQ(SetSiteLabel(GetNationLabelRow(1, 4), 0, "my  town", 0, nullptr, 0), 1);
  EXPECT_EQ(GetSiteLabelText(1, 0, text), 1);
  EXPECT_STREQ(text, "mytown");
  EXPECT_EQ(GetSiteLabelText(3, 0, text), 0) << "nation 3 does not see nation 1's site label";
  ASSERT_EQ(SetSiteLabel(GetNationLabelRow(2, 8), 0, "keep", 0, nullptr, 0), 1);
  EXPECT_EQ(GetSiteLabelText(1, 0, text), 1);
  EXPECT_STREQ(text, "keep") << "victory labels of every nation come first";
  // Viewer 0 gets 0 even though nation 2's victory label on this site was visible to nation 1 just
  // before.
  EXPECT_EQ(GetSiteLabelText(0, 0, text), 0) << "no viewing nation: no label lookup";
  // A site index out of range must still write the buffer: the text becomes "" rather than keeping
  // the last answer.
  EXPECT_EQ(GetSiteLabelText(1, 250, text), 0);
  EXPECT_STREQ(text, "");
}

// Relaying depends on two things: the game must not be local, and the host's role picks between
// broadcast and request. Rows are absolute, with nation 1's starting at 0, and kind is 1 for a
// site or terrain edit and 0 for a party edit.
TEST_F(Labels, ChangesAreRelayedByTheHostAndRequestedByAGuest) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  SetPartyLabel(GetNationLabelRow(1, 0), tank, "a");
  SetSiteLabel(GetNationLabelRow(1, 4), kNoIndex, "b", kTerrainPlain, kHex, 1);
  EXPECT_TRUE(g_relays.empty()) << "a local game relays nothing";
  SetLocalGame(0);
  SetSiteLabel(GetNationLabelRow(1, 5), kNoIndex, "c", kTerrainPlain, kHex, 1);  // refused: not relayed
  SetSiteLabel(GetNationLabelRow(1, 4), kNoIndex, nullptr, 0, nullptr, 1);
  SetPartyLabel(GetNationLabelRow(1, 0), kNoIndex, nullptr);
  g_isHost = 0;
  SetPartyLabel(GetNationLabelRow(1, 0), tank, "d");
  // The relayed target is the argument of the call, not the stored value: tank 0 is sent as 0
  // although its row stores 1. Clearing sends 255.
  EXPECT_EQ(g_relays, (std::vector<std::string>{"broadcast 1 4 255 - -1,-1", "broadcast 0 0 255 - 0,0",
                                                "request 0 0 0 d 0,0"}));
  g_relays.clear();
  // Still a guest in a network game, where the Set calls would send a request. Relaying a received
  // change would send it back to the machines it came from. Nation 2's rows are used so that
  // nation 1's earlier labels cannot get in the way.
  ApplyPartyLabel(GetNationLabelRow(2, 0), tank, "e");
  ApplySiteLabel(GetNationLabelRow(2, 4), kNoIndex, "f", kTerrainPlain, kHex, 1);
  EXPECT_TRUE(g_relays.empty()) << "a received change is not relayed again";
}

// Arguments that arrive from another machine may hold all sorts of values, so row, row type,
// party, site, hex and terrain are each checked before anything is written. A refusal returns 0
// and changes no byte of the table.
TEST_F(Labels, ReceivedChangesAreChecked) {
  int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  SetPartyLabel(GetNationLabelRow(2, 0), tank, "a");
  // Taken after the one valid label, so the comparison below covers the effect of the refused
  // calls alone.
  std::string before(reinterpret_cast<const char*>(GetLabelTable()), sizeof(LabelRecord) * kLabelCount);
  static const u8 offMap[2] = {48, 3};
  EXPECT_EQ(ApplyPartyLabel(-1, tank, "x"), 0);
  EXPECT_EQ(ApplyPartyLabel(60, tank, "x"), 0);
  // A nation's rows 0-3 take units, 4-7 sites and terrain, 8-11 victory labels; a party label in
  // row 4 has the wrong type.
  EXPECT_EQ(ApplyPartyLabel(GetNationLabelRow(1, 4), tank, "x"), 0) << "a site row";
  // 200 lies outside the party table, while 7 on the next line is a valid index with no party in
  // it. Both have to be refused, by different checks.
  EXPECT_EQ(ApplyPartyLabel(GetNationLabelRow(1, 0), 200, "x"), 0);
  EXPECT_EQ(ApplyPartyLabel(GetNationLabelRow(1, 0), 7, "x"), 0) << "a free slot";
  EXPECT_EQ(ApplyPartyLabel(GetNationLabelRow(2, 1), tank, "x"), 0) << "already labelled by nation 2";
  EXPECT_EQ(ApplySiteLabel(GetNationLabelRow(1, 0), kNoIndex, "x", 1, kHex, 0), 0) << "a unit row";
  EXPECT_EQ(ApplySiteLabel(GetNationLabelRow(1, 4), 199, "x", 0, nullptr, 0), 0) << "a free site";
  EXPECT_EQ(ApplySiteLabel(GetNationLabelRow(1, 4), 250, "x", 0, nullptr, 0), 0);
  EXPECT_EQ(ApplySiteLabel(GetNationLabelRow(1, 4), kNoIndex, "x", 1, offMap, 0), 0);
  EXPECT_EQ(ApplySiteLabel(GetNationLabelRow(1, 4), kNoIndex, "x", 99, kHex, 0), 0);
  std::string after(reinterpret_cast<const char*>(GetLabelTable()), before.size());
  EXPECT_TRUE(before == after);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty()) << "the Apply variants never show a box";

  // A long comment is cut on a character boundary within 32 bytes.
  std::string longText;
  // Twenty two-byte characters make 40 bytes; the cut at 32 keeps sixteen whole ones, and byte 32
  // holds the terminating zero.
  for (int i = 0; i < 20; ++i) longText += "字";
  ASSERT_EQ(ApplySiteLabel(GetNationLabelRow(1, 4), kNoIndex, longText.c_str(), 1, kHex, 0), 1);
  EXPECT_EQ(std::string(Row(GetNationLabelRow(1, 4))->comment), longText.substr(0, 32));
  EXPECT_EQ(+Row(GetNationLabelRow(1, 4))->comment[32], 0);
}

// Row 8 is stuck on a building and row 9 is carried by a tank, so one clearing has to undo both
// forms: the site's fields in one case and the bearer's label slot in the other.
TEST_F(Labels, ClearingANationsVictoryLabelsFreesItsBuildingsAndBearers) {
  MakeSite(0, kSiteCity, 1, 20, 20);
  GetSite(0)->victoryFlag = GetSite(0)->nameShown = 1;
  GetSite(0)->victoryLabel = 9;
  ASSERT_EQ(SetSiteLabel(GetNationLabelRow(1, 8), 0, "", 0, nullptr, 0), 1);
  int bearer = PlaceParty(1, 0, kOwTank, 10, 10);
  GiveCarriedVictoryLabel(1, 9, bearer);
  EXPECT_EQ(FindSiteVictoryLabel(0), GetNationLabelRow(1, 8));
  EXPECT_TRUE(HasStandingVictoryLabel(1));
  ClearNationVictoryLabels(1);
  // The three fields are summed, so the line passes when each of them is back to 0; a failure does
  // not tell which one was left.
  EXPECT_EQ(+GetSite(0)->victoryFlag + GetSite(0)->nameShown + GetSite(0)->victoryLabel, 0);
  EXPECT_EQ(+Party(bearer)->labelSlots[0], kNoIndex);
  EXPECT_FALSE(HasStandingVictoryLabel(1));
  EXPECT_EQ(FindSiteVictoryLabel(0), kNoIndex);
}

// The slot is page * 4 + number - 1: page 0 number 1 gives 0, page 2 number 4 gives 8 + 3 = 11.
// Pages run from 0 to 2 and numbers from 1 to 4; anything beyond gives -1.
TEST_F(Labels, HasLabelOnThePagesOfTheLabelTable) {
  EXPECT_EQ(GetLabelSlot(0, 1), 0);
  EXPECT_EQ(GetLabelSlot(2, 4), 11);
  EXPECT_EQ(GetLabelSlot(3, 1), -1);
  EXPECT_EQ(GetLabelSlot(1, 5), -1);
  EXPECT_EQ(HasLabel(2, 2, 0), 0);
  // Index 9 is page 2, number 2 (2 * 4 + 2 - 1). The label stays in its row when the game turns
  // into a network game below; HasLabel just stops counting it.
  GiveCarriedVictoryLabel(1, 9, PlaceParty(1, 0, kOwTank, 10, 10));
  EXPECT_EQ(HasLabel(2, 2, 0), 1);
  SetLocalGame(0);
  EXPECT_EQ(HasLabel(2, 2, 0), 0) << "only victory label 1 exists in a network game";
  // Row 8 is nation 1's victory label 1. This test never gives it a target, so the breached mark
  // alone produces the 1 when the third argument asks for breached labels.
  GetLabelTable()[8].breached = 1;
  EXPECT_EQ(HasLabel(2, 1, 0), 0);
  EXPECT_EQ(HasLabel(2, 1, 1), 1) << "a breached label counts when asked";
}

// A result of 1 lets the phase end and 0 holds it back. Turn 9 warns but lets the player go on;
// turn 10 refuses until the label is placed. With offer set, turn 10 puts up a notice instead of a
// box, while turn 9 shows its box either way.
TEST_F(Labels, TheVictoryLabelReminder) {
  struct Case {
    const char* name;
    int labelsOn, kind, turn, offer, placed, computer;
    int result;
    const char* box;
    int recommendation;
  } cases[] = {
      {"labels off", 0, 1, 12, 1, 0, 0, 1, "", 0},
      {"label placed", 1, 1, 12, 1, 1, 0, 1, "", 0},
      {"a computer nation", 1, 1, 12, 1, 0, 1, 1, "", 0},
      {"before turn 9", 1, 1, 8, 0, 0, 0, 1, "", 0},
      {"turn 9, buildings", 1, 1, 9, 0, 0, 0, 1,
       "Orvanta: 次のターン終了までに勝利条件ラベルを自国の建物に貼り付けてください。", 0},
      {"turn 9, units", 1, 0, 9, 1, 0, 0, 1, "Orvanta: 次のターン終了までに勝利条件ラベルを自国の部隊に貼り付けてください。",
       0},
      {"turn 10, end of action", 1, 1, 10, 0, 0, 0, 0, "Orvanta: 勝利条件ラベルを自国の建物に貼り付けてください。", 0},
      {"turn 10, units", 1, 0, 10, 0, 0, 0, 0, "Orvanta: 勝利条件ラベルを自国の部隊に貼り付けてください。", 0},
      {"turn 10, end of production", 1, 1, 10, 1, 0, 0, 0, "", 1},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world. The last case expects no box although the one before it shows
    // one, so recorded boxes and notices must not carry over.
    TearDown();
    SetUp();
    SetLocalGame(0);
    SetController(1, c.computer ? kControllerComputer : kControllerNetSlot0);
    GetGameHeader()->victoryLabels = (u8)c.labelsOn;
    GetGameHeader()->victoryLabelKind = (u8)c.kind;
    GetGameHeader()->turn = (u8)c.turn;
    // Index 8, because victory label 1 is the one that counts in a network game.
    if (c.placed) GiveCarriedVictoryLabel(1, 8, PlaceParty(1, 0, kOwTank, 10, 10));
    EXPECT_EQ(RemindVictoryLabel(c.offer), c.result) << c.name;
    EXPECT_EQ(LastBox(), c.box) << c.name;
    EXPECT_EQ(Notices().size(), (size_t)c.recommendation) << c.name;
  }
}

// What the label table lets nation 1's person pick up and what a drop on a hex becomes: nation
// 1's tank at (10, 10) sees nation 2's tank beside it, not the one far away; nation 1 owns the
// army base at (12, 10), nation 2 the one at (13, 12).
TEST_F(Labels, TheLabelTableDecidesWhatADropBecomes) {
  // The preconditions below matter: bit 0 of sightMask is nation 1's, and several cases depend on
  // (11, 10) being seen and (30, 30) not.
  const int own = PlaceParty(1, 0, kOwTank, 10, 10), near = PlaceParty(2, 0, kOwTank, 11, 10);
  PlaceParty(2, 1, kOwTank, 30, 30);
  MakeSite(3, kSiteArmyBase, 1, 12, 10);
  MakeSite(4, kSiteArmyBase, 2, 13, 12);
  ASSERT_TRUE(GetHexCell(11, 10)->sightMask & 1);
  ASSERT_FALSE(GetHexCell(30, 30)->sightMask & 1);
  struct Case {
    const char* name;
    int page, number, x, y;
    int onBuildings;  // the victory-label kind
    int kind;         // LabelPlacementKind
    int target;
    const char* refusal;
  };
  // A hidden tank gives kLabelPlaceNothing without a text, while an empty seen hex gives a refusal
  // that says so; a spoken refusal on the hidden tank would tell the player something about a hex
  // out of sight. Terrain needs no sight: the plain hex at (30, 30) accepts a label.
  const Case cases[] = {
      {"a unit label on a seen enemy", kLabelPageUnits, 2, 11, 10, 0, kLabelPlaceParty, near, nullptr},
      {"a unit label on an unseen enemy", kLabelPageUnits, 2, 30, 30, 0, kLabelPlaceNothing, kNoIndex, nullptr},
      {"a unit label on an empty seen hex", kLabelPageUnits, 1, 10, 11, 0, kLabelPlaceRefused, kNoIndex,
       "部隊が存在しません。"},
      {"a terrain label on a plain hex", kLabelPageSites, 3, 30, 30, 0, kLabelPlaceSite, kNoIndex, nullptr},
      {"a site label on the enemy's base", kLabelPageSites, 1, 13, 12, 0, kLabelPlaceSite, 4, nullptr},
      {"a victory label on the own base", kLabelPageVictory, 1, 12, 10, 1, kLabelPlaceSite, 3, nullptr},
      {"a victory label on the enemy's base", kLabelPageVictory, 1, 13, 12, 1, kLabelPlaceRefused, kNoIndex,
       "自国以外の建物に勝利条件ラベルは貼れません。"},
      {"a victory label on buildings dropped on a tank", kLabelPageVictory, 1, 10, 10, 1, kLabelPlaceRefused,
       kNoIndex, "自国の建物に勝利条件ラベルを貼ってください。"},
      {"a victory label on the own tank", kLabelPageVictory, 1, 10, 10, 0, kLabelPlaceParty, own, nullptr},
      {"a victory label on a seen enemy tank", kLabelPageVictory, 1, 11, 10, 0, kLabelPlaceRefused, kNoIndex,
       "自国以外の部隊に勝利条件ラベルは貼れません。"},
      {"a victory label on units dropped on an empty hex", kLabelPageVictory, 1, 10, 11, 0, kLabelPlaceRefused,
       kNoIndex, "自国部隊に勝利条件ラベルを貼ってください。"},
      {"a victory label on an unseen tank", kLabelPageVictory, 1, 30, 30, 0, kLabelPlaceNothing, kNoIndex, nullptr},
  };
  for (const Case& c : cases) {
    // The decision reads the victory-label kind from the header rather than from its arguments, so
    // it has to be set before each call.
    GetGameHeader()->victoryLabelKind = (u8)c.onBuildings;
    LabelPlacement p;
    DecideLabelPlacement(1, c.page, c.number, c.x, c.y, &p);
    EXPECT_EQ(p.kind, c.kind) << c.name;
    // The row is filled in whatever the outcome, but the target is compared only for the two
    // outcomes that place something.
    EXPECT_EQ(p.row, GetLabelSlotOf(1, c.page, c.number)) << c.name;
    if (c.kind == kLabelPlaceParty || c.kind == kLabelPlaceSite) {
      EXPECT_EQ(p.target, c.target) << c.name;
    }
    EXPECT_STREQ(p.refusal ? p.refusal : "", c.refusal ? c.refusal : "") << c.name;
  }
  // Without a site on the hex, the placement carries onHex and the terrain in place of a site
  // index, and ApplyLabelPlacement turns that into a terrain label.
  LabelPlacement terrain;
  DecideLabelPlacement(1, kLabelPageSites, 3, 30, 30, &terrain);
  EXPECT_EQ(terrain.onHex, 1);
  EXPECT_EQ(terrain.terrain, kTerrainPlain);
  ASSERT_EQ(ApplyLabelPlacement(terrain), 1);
  EXPECT_EQ(+Row(GetLabelSlotOf(1, kLabelPageSites, 3))->target, kLabelTargetTerrain);

  // Picking up a box: the victory page is fixed in a local game; a network game offers label 1
  // alone while victory labels are on, until it is placed.
  const char* refusal = nullptr;
  EXPECT_EQ(CheckLabelPickUp(kLabelPageUnits, 2, &refusal), 1);
  EXPECT_EQ(CheckLabelPickUp(kLabelPageUnits, 0, &refusal), 0);
  EXPECT_EQ(refusal, nullptr);
  EXPECT_EQ(CheckLabelPickUp(kLabelPageVictory, 1, &refusal), 0);
  EXPECT_STREQ(refusal, "シングルゲームでは勝利条件ラベルの貼り替えや書き換えはできません。");
  SetLocalGame(0);
  GetGameHeader()->victoryLabels = 0;
  // refusal still points at the local-game text from the call before, so a silent refusal has to
  // reset it to null; otherwise the caller would show a stale message.
  EXPECT_EQ(CheckLabelPickUp(kLabelPageVictory, 1, &refusal), 0);
  EXPECT_EQ(refusal, nullptr) << "victory labels off";
  EXPECT_EQ(MayLabelDragPlace(kLabelPageVictory), 0);
  GetGameHeader()->victoryLabels = 1;
  const int offered[4] = {1, 0, 0, 0};  // victory labels 1-4: label 1 alone, refused silently otherwise
  for (int number = 1; number <= 4; ++number) {
    EXPECT_EQ(CheckLabelPickUp(kLabelPageVictory, number, &refusal), offered[number - 1]) << "label " << number;
    EXPECT_EQ(refusal, nullptr) << "label " << number;
  }
  // Once placed, the victory label can be neither picked up again nor deleted, and each refusal
  // has its own text.
  GiveCarriedVictoryLabel(1, 8, own);
  EXPECT_EQ(CheckLabelPickUp(kLabelPageVictory, 1, &refusal), 0);
  EXPECT_STREQ(refusal, "一度貼り付けたラベルは貼り替えできません。");
  EXPECT_STREQ(WhyLabelDeleteRefused(kLabelPageVictory, 1), "勝利条件ラベルは削除できません。");
  EXPECT_STREQ(WhyLabelDeleteRefused(kLabelPageUnits, 4), "削除するデータがありません");
  // Null means the deletion may go ahead: this row holds the terrain label applied above, while
  // unit label 4 was never set.
  EXPECT_EQ(WhyLabelDeleteRefused(kLabelPageSites, 3), nullptr);
}

// The host's check of a guest's label change: what nation 1's table would do, in nation 1's turn.
TEST_F(Labels, ALabelChangeIsOfferedWhenTheTableWouldMakeIt) {
  // Null means the change is acceptable; otherwise the answer is a reason. The check itself writes
  // nothing, which is why the same unit row can be offered again and again below.
  SetLocalGame(0);
  const int near = PlaceParty(2, 0, kOwTank, 11, 10);
  // Nation 1's tank supplies the sight: without it the enemy at (11, 10) would be as hidden as the
  // one at (30, 30), and its label would not be offered.
  PlaceParty(1, 0, kOwTank, 10, 10);
  MakeSite(4, kSiteArmyBase, 2, 13, 12);
  const int unitRow = GetLabelSlotOf(1, kLabelPageUnits, 1), siteRow = GetLabelSlotOf(1, kLabelPageSites, 1);
  EXPECT_EQ(WhyLabelChangeNotOffered(1, kLabelEditParty, unitRow, near, 0, 0, 0), nullptr);
  EXPECT_EQ(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow, 4, 0, 255, 255), nullptr);
  // With kNoIndex as target the hex decides the meaning: a real hex makes it a terrain label,
  // 255,255 a deletion. The terrain sent along must match the map's.
  EXPECT_EQ(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow, kNoIndex, kTerrainPlain, 30, 30), nullptr);
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow, kNoIndex, kTerrainRiver, 30, 30), nullptr)
      << "another terrain than the hex's";
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditParty, siteRow, near, 0, 0, 0), nullptr) << "a unit in a site row";
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditParty, unitRow, PlaceParty(2, 1, kOwTank, 30, 30), 0, 0, 0), nullptr)
      << "an unseen party";
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditParty, unitRow, kNoIndex, 0, 0, 0), nullptr) << "nothing to delete";
  ASSERT_EQ(ApplySiteLabel(siteRow, 4, "base", 0, nullptr, 1), 1);
  EXPECT_EQ(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow, kNoIndex, 0, 255, 255), nullptr) << "a deletion";
  EXPECT_EQ(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow, 4, 0, 255, 255), nullptr) << "the same label again";
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditSite, siteRow + 1, 4, 0, 255, 255), nullptr)
      << "a second label on the site";
  // The same arguments were accepted at the start of the test; only the nation in charge has
  // changed.
  GetGameHeader()->nationInCharge = 2;
  EXPECT_NE(WhyLabelChangeNotOffered(1, kLabelEditParty, unitRow, near, 0, 0, 0), nullptr) << "another nation's turn";
}

}  // namespace
