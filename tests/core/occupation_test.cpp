// occupation_test.cpp -- capture, the surrender offer, a nation's fall and ruin, the decided
// game in local and network games, the sites at a game's start and the standing test.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/economy.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/labels.h"
#include "game/occupation.h"
#include "game/order_commands.h"
#include "game/supply.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "tests/core/invariants.h"
#include "tests/core/rules_fixture.h"

namespace {

// Runs the capture and ruin rules on a small world that the tests build by hand. A test places
// sites, parties and victory labels, scripts the surrender answer where one will be asked for,
// then starts the rule either through a real transform order (OccupyAt) or by naming the acting
// nation (ActAs) and calling CaptureSite. The rules take the captor from the order state, so that
// nation must be set first. Results are read back from the site, nation, label and statistics
// tables, and from the notices, whose sequence shows the order of events.
class Occupation : public RulesWorld {
 protected:
  // Nation 1's infantry on the hex transforms into its occupying form there.
  static void OccupyAt(int slot, int x, int y) {
    int infantry = PlaceParty(1, slot, kOwInfantry, x, y);
    // A fatal assertion in here returns from this helper alone; the calling test still goes on to
    // its own checks.
    ASSERT_TRUE(Select(infantry));
    // The button is read after a refresh that follows the selection, so the order is given only
    // when the rules offer it on this hex.
    UpdateCommandButtons();
    ASSERT_EQ(GetCommandButtonState(2), 1);
    ASSERT_EQ(OnOrderCommand(kCommandTransform), 1);
  }
  static void SetSiteName(int site, const char* name) { SetFieldText(GetSite(site)->name, 32, name); }
  static std::string SiteName(int site) {
    // One byte more than the 32-byte field leaves room for a terminator when a name fills the
    // field.
    char name[33];
    CopyFieldText(name, GetSite(site)->name, 32);
    return name;
  }
  // The counts are indexed from the capital's kind, so a capital is entry 0; a kind below
  // kSiteCapital would index before the array.
  static int Counts(int nation, int kind) { return GetNation(nation)->siteCounts[kind - kSiteCapital]; }
  // An order of `nation` in progress, as the capture rules see it.
  static void ActAs(int nation) { GetPartyOrderState()->nation = (u8)nation; }
  // Nation 2 as a computer nation ready to surrender in turn 10: capital, a city, an army base
  // with a stored tank, and a tank in the field.
  void MakeSurrenderWorld() {
    // The turn matters: the same world in turn 9 brings no offer. Size matters too: three sites
    // and two parties are few enough, while six sites or eleven parties are too many.
    GetGameHeader()->turn = 10;
    MakeSite(0, kSiteCapital, 2, 30, 30);
    SetSiteName(0, "首都ローデン");
    MakeSite(1, kSiteCity, 2, 20, 20);
    MakeSite(2, kSiteArmyBase, 2, 25, 25);
    MakeSite(3, kSiteCapital, 1, 5, 5);
    // Nation 2's slots start at party 40, so this stored tank is party 40 and the one in the field
    // below is party 41.
    Stow(PlaceParty(2, 0, kOwTank, 25, 25), 2);
    PlaceParty(2, 1, kOwTank, 35, 35);
    // Checked here so that a test expecting no offer, or a refused one, cannot pass merely because
    // the nation was never ready.
    ASSERT_TRUE(IsComputerReadyToSurrender(2));
  }
};

// Turns the notices into one string, so a single comparison checks their kind, number and order:
// "occupation 0" and "ruin 2" become "occupation 0, ruin 2". An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// Follows a nation through two losses: the capital first, which the carried label outweighs, and
// then the label's bearer, after which nothing keeps it standing.
TEST_F(Occupation, ACapitalBecomesTheCaptorsCityAndItsNationStandsOnItsCarriedLabel) {
  MakeSite(0, kSiteCapital, 2, 20, 20);
  SetSiteName(0, "首都ベルン");
  MakeSite(1, kSiteCapital, 1, 5, 5);
  int bearer = PlaceParty(2, 0, kOwTank, 30, 30);
  GiveCarriedVictoryLabel(2, 8, bearer);
  OccupyAt(0, 20, 20);
  const SiteRecord* site = GetSite(0);
  // The unary plus promotes a byte field to int, so that a failure prints a number and not a
  // character.
  EXPECT_EQ(+site->kind, kSiteCity);
  EXPECT_EQ(+GetHexCell(20, 20)->terrain, kSiteCity);
  EXPECT_EQ(+site->owner, 1);
  EXPECT_EQ(+GetHexCell(20, 20)->owner, 1);
  // Only the leading word for the kind of site is exchanged; the place's own name stays.
  EXPECT_EQ(SiteName(0), "都市ベルン");
  EXPECT_EQ(+site->capacity, GetSiteKindTable()[1].capacity);
  EXPECT_EQ(+site->income, 300);
  EXPECT_EQ(Counts(2, kSiteCapital), 0);
  EXPECT_EQ(Counts(1, kSiteCity), 1);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 0) << "the carried victory label keeps it standing";
  EXPECT_EQ(Joined(Notices()), "occupation 0");
  EXPECT_RULE_INVARIANTS();

  // The bearer dies outside any order: its nation falls without a conqueror.
  RemovePartyFromHex(30, 30, bearer);
  // Deleting the bearer breaches its label, and the breach leads on to the ruin check. With no
  // order behind it the conqueror stays 0. The 20 in the breach notice is the table row of nation
  // 2's label 8.
  DeletePartyWithCargo(bearer, 0);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 1);
  EXPECT_EQ(+GetNation(2)->conqueror, 0);
  EXPECT_EQ(Joined(Notices()), "occupation 0, breach 20, ruin 2");
  EXPECT_TRUE(IsGameOverDeclared()) << "only nation 1 is left";
  EXPECT_RULE_INVARIANTS();
}

// Nation 2 has no capital here, so the label on the city is all that keeps it standing. Taking the
// city sets off a chain: capture, breach, ruin, and then the handover of the army base that nobody
// attacked.
TEST_F(Occupation, TakingTheSiteOfTheLastVictoryLabelRuinsItsNation) {
  MakeSite(0, kSiteCapital, 1, 5, 5);
  MakeSite(1, kSiteCity, 2, 20, 20);
  MakeSite(2, kSiteArmyBase, 2, 25, 25);
  int row = GetNationLabelRow(2, 8);
  ASSERT_EQ(SetSiteLabel(row, 1, "pass", 0, nullptr, 0), 1);
  int tank = PlaceParty(2, 0, kOwTank, 35, 35);
  // Confirms that the nation is held up before the capture, so the fall below is the result of
  // losing site 1.
  ASSERT_TRUE(HoldsRuinGround(2));
  OccupyAt(0, 20, 20);
  EXPECT_EQ(+GetLabelTable()[row].breached, 1);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 1);
  EXPECT_EQ(+GetNation(2)->conqueror, 1) << "taken by nation 1's order";
  EXPECT_EQ(+GetSite(1)->owner, 1);
  EXPECT_EQ(+GetSite(2)->owner, 1) << "the fallen nation's sites go to the conqueror";
  EXPECT_EQ(+Party(tank)->weapon, kNoIndex);
  EXPECT_EQ(Counts(2, kSiteCity) + Counts(2, kSiteArmyBase), 0);
  // The city was captured and the army base came with the fall; both must be counted once for the
  // new owner and no longer for the old one.
  EXPECT_EQ(Counts(1, kSiteCity), 1);
  EXPECT_EQ(Counts(1, kSiteArmyBase), 1);
  EXPECT_EQ(+GetCurrentTurnStats(2)->partiesLost, 1);
  EXPECT_EQ(+GetCurrentTurnStats(2)->strengthLost, 10);
  EXPECT_EQ(Joined(Notices()), "occupation 1, breach " + std::to_string(row) + ", ruin 2");
  EXPECT_TRUE(IsGameOverDeclared());
  EXPECT_RULE_INVARIANTS();
}

TEST_F(Occupation, AnAcceptedSurrenderGivesTheSiteToTheAcceptorAndTheRestTurnsNeutral) {
  MakeSurrenderWorld();
  // The answer has to be scripted before the order, since the offer is made and decided inside the
  // capture.
  SetSurrenderAnswer(1);
  OccupyAt(0, 20, 20);
  EXPECT_EQ(SurrenderOffers(), 1);
  EXPECT_EQ(+GetSite(1)->owner, 1) << "the captured city stays the acceptor's";
  EXPECT_EQ(+GetHexCell(20, 20)->owner, 1);
  // The capital loses its rank although nobody captured it: a fallen nation's capital is turned
  // into a city and renamed on the handover as well.
  EXPECT_EQ(+GetSite(0)->kind, kSiteCity);
  EXPECT_EQ(+GetSite(0)->owner, kNeutralOwner);
  EXPECT_EQ(SiteName(0), "都市ローデン");
  EXPECT_EQ(+GetSite(2)->owner, kNeutralOwner);
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) EXPECT_EQ(+Party(40 + slot)->weapon, kNoIndex) << slot;
  EXPECT_EQ(+GetNation(2)->turnOfFall, 10);
  // The field holds the acceptor's number together with the surrender bit, so a comparison with
  // the plain nation number would fail here.
  EXPECT_EQ(+GetNation(2)->conqueror, 1 | kConquerorSurrendered);
  EXPECT_EQ(Counts(1, kSiteCity), 1);
  // Two parties are lost, the tank stored in the army base and the one in the field.
  EXPECT_EQ(+GetCurrentTurnStats(2)->partiesLost, 2);
  EXPECT_EQ(Joined(Notices()), "occupation 1, surrender 1 2, ruin 2");
  EXPECT_TRUE(IsGameOverDeclared());
  EXPECT_RULE_INVARIANTS();
}

// The offer is still made once, but after a refusal only the captured city changes hands; the
// capital, the army base and the field tank (party 41) stay with nation 2.
TEST_F(Occupation, ARefusedSurrenderIsAPlainCapture) {
  MakeSurrenderWorld();
  SetSurrenderAnswer(0);
  OccupyAt(0, 20, 20);
  EXPECT_EQ(SurrenderOffers(), 1);
  EXPECT_EQ(+GetSite(1)->owner, 1);
  EXPECT_EQ(+GetSite(0)->owner, 2);
  EXPECT_EQ(+GetSite(2)->owner, 2);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 0);
  EXPECT_NE(+Party(41)->weapon, kNoIndex);
  EXPECT_EQ(Counts(2, kSiteCity), 0);
  EXPECT_EQ(Counts(1, kSiteCity), 1);
  EXPECT_FALSE(IsGameOverDeclared());
  EXPECT_RULE_INVARIANTS();
}

// The captured site is a victory-condition building that sees far: a refused surrender marks it
// taken and gives the captor its sight, an accepted one ends the capture before either.
TEST_F(Occupation, AnAcceptedSurrenderNeitherMarksTheSiteTakenNorGivesTheCaptorItsSight) {
  const struct {
    int answer, taken, seen;
  } cases[] = {{0, 1, 1}, {1, 0, 0}};
  for (const auto& c : cases) {
    MakeSurrenderWorld();
    GetSite(1)->victoryFlag = 1;
    // A range of 6 from the city at (20, 20) covers the hex at (25, 20), five away, so seeing that
    // hex proves that the site's sight was given.
    GetSite(1)->sightRange = 6;
    const u16 far = MakePositionWord(25, 20);  // five hexes east: beyond the occupier's own sight
    // The hex must be dark beforehand, or the refused case would pass without the site giving any
    // sight.
    ASSERT_FALSE(IsHexSeenByNation(far, 1));
    SetSurrenderAnswer(c.answer);
    OccupyAt(0, 20, 20);
    EXPECT_EQ(+GetSite(1)->owner, 1) << c.answer;
    EXPECT_EQ(+GetSite(1)->taken, c.taken) << c.answer;
    EXPECT_EQ(IsHexSeenByNation(far, 1), c.seen) << c.answer;
    // The framework sets up the world once per test, so the loop rebuilds it for the next case.
    // Ending on SetUp leaves a world for the framework's own closing TearDown.
    TearDown();
    SetUp();
  }
}

// Each row after the first changes one condition of the ready world. The extra counts add to what
// is there: 2 parties and 9 more make eleven, 3 sites and 3 more make six.
TEST_F(Occupation, TheSurrenderIsOfferedOnlyByAReadyComputerToAPerson) {
  struct Case {
    const char* name;
    int turn, controller2, extraParties, extraSites, current1Computer, site;
    int offered;
  } cases[] = {
      {"ready", 10, kControllerComputer, 0, 0, 0, 1, 1},
      {"turn 9", 9, kControllerComputer, 0, 0, 0, 1, 0},
      {"a person's nation", 10, kControllerHuman, 0, 0, 0, 1, 0},
      {"eleven parties", 10, kControllerComputer, 9, 0, 0, 1, 0},
      {"six sites", 10, kControllerComputer, 0, 3, 0, 1, 0},
      {"the capital", 10, kControllerComputer, 0, 0, 0, 0, 0},
      {"a computer acts", 10, kControllerComputer, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    MakeSurrenderWorld();
    // The overrides come after MakeSurrenderWorld, which sets turn 10 itself and asserts that the
    // nation is ready.
    GetGameHeader()->turn = (u8)c.turn;
    SetController(2, c.controller2);
    if (c.current1Computer) SetController(1, kControllerComputer);
    // Extra parties start at slot 10 and extra sites at row 10, clear of the slots and rows the
    // world already uses.
    for (int i = 0; i < c.extraParties; ++i) PlaceParty(2, 10 + i, kOwScout, 40, i);
    for (int i = 0; i < c.extraSites; ++i) MakeSite(10 + i, kSiteCity, 2, 2 + i, 40);
    ActAs(1);
    const SiteRecord* site = GetSite(c.site);
    // Calling the rule directly needs no infantry on the site; the captor is the nation that ActAs
    // put into the order state.
    CaptureSite(c.site, GetHexCell(site->x, site->y));
    EXPECT_EQ(SurrenderOffers(), c.offered) << c.name;
    // The captured site goes to nation 1 whether or not an offer was made.
    EXPECT_EQ(+GetSite(c.site)->owner, 1) << c.name;
    EXPECT_RULE_INVARIANTS();
  }
}

TEST_F(Occupation, InANetworkGameThePersonsMachineAsksAndTheOthersUseTheRelayedAnswer) {
  SetLocalGame(0);
  // This machine is slot 0 and plays nation 1: it asks and stores the answer for the relay.
  MakeSurrenderWorld();
  SetController(1, kControllerNetSlot0);
  SetSurrenderAnswer(1);
  ActAs(1);
  CaptureSite(1, GetHexCell(20, 20));
  EXPECT_EQ(SurrenderOffers(), 1);
  // The answer is left in the order state as well as applied, which is where the relay finds it.
  EXPECT_EQ(+GetPartyOrderState()->surrender, kSurrenderAccepted);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 10);
  // Taken after an accepted surrender, so only the accepted pass of the loop below can be compared
  // with it.
  TableImage asker = TableImage::Take();

  // Another machine replays the same order: no dialog, the received word decides.
  for (int received : {kSurrenderAccepted, kSurrenderRefused}) {
    TearDown();
    SetUp();
    SetLocalGame(0);
    MakeSurrenderWorld();
    SetController(1, kControllerNetSlot0 + 1);  // nation 1 is played at slot 1
    // The script would accept in both passes. In the refused pass the nation must still stand,
    // which shows that the received word decides and not this answer.
    SetSurrenderAnswer(1);
    UseReceivedBattleSeed(0, (u16)received);
    ActAs(1);
    CaptureSite(1, GetHexCell(20, 20));
    // The received seed and word are dropped once the capture is done, so they do not carry over
    // into the next pass.
    ForgetReceivedBattleSeed();
    EXPECT_EQ(SurrenderOffers(), 0) << received;
    // The expected turn relies on kSurrenderRefused being zero and kSurrenderAccepted being
    // nonzero.
    EXPECT_EQ(+GetNation(2)->turnOfFall, received ? 10 : 0) << received;
    if (received) {
      // Changed only after the capture: with slot 0 in place earlier, this machine would have
      // asked the question itself.
      SetController(1, kControllerNetSlot0);  // the only byte in which the machines differ
      EXPECT_EQ(asker.FirstDifference(TableImage::Take()), "");
    }
  }
}

TEST_F(Occupation, ANationFallsOnceAndKeepsTheSurrenderBitOfItsConqueror) {
  MakeSite(0, kSiteCapital, 2, 20, 20);
  MakeSite(1, kSiteAirBase, 2, 22, 20);
  MakeSite(2, kSiteCapital, 1, 5, 5);
  PlaceParty(2, 0, kOwTank, 30, 30);
  GetGameHeader()->turn = 12;
  ActAs(1);  // an order of nation 1 is in progress: it must not become the conqueror
  EXPECT_EQ(ApplyNationFallByCommand(2), 1);
  // The surrender bit stands alone, without a nation number, because a fall by command has no
  // conqueror; the sites therefore turn neutral.
  EXPECT_EQ(+GetNation(2)->conqueror, kConquerorSurrendered);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 12);
  EXPECT_EQ(+GetSite(0)->kind, kSiteCity);
  EXPECT_EQ(+GetSite(0)->owner, kNeutralOwner);
  EXPECT_EQ(+GetSite(1)->owner, kNeutralOwner);
  EXPECT_EQ(+Party(40)->weapon, kNoIndex);
  EXPECT_EQ(Joined(Notices()), "ruin 2");
  EXPECT_RULE_INVARIANTS();

  // The fall is repeated through all three entry points and the tables compared. A second pass
  // that wrote again could replace the conqueror, or count the losses twice.
  TableImage fallen = TableImage::Take();
  EXPECT_EQ(ApplyNationFallByCommand(2), 0);
  EXPECT_EQ(EliminateNation(2), 0);
  CheckNationRuin(2);
  EXPECT_EQ(+GetNation(2)->conqueror, kConquerorSurrendered);
  EXPECT_EQ(fallen.FirstDifference(TableImage::Take()), "");
}

TEST_F(Occupation, NationNumbersOutsideTheTableAreIgnored) {
  // The numbers lie on both sides of the valid range: -1 and 0 below the first nation, 5 and 255
  // above the last. DestroyNationParties returns nothing to check, so the table comparison alone
  // covers it.
  TableImage before = TableImage::Take();
  for (int n : {-1, 0, 5, 255}) {
    EXPECT_EQ(EliminateNation(n), 0) << n;
    EXPECT_EQ(CheckNationRuin(n), 0) << n;
    EXPECT_EQ(ApplyNationFallByCommand(n), 0) << n;
    EXPECT_EQ(IsNationStanding(n), 0) << n;
    DestroyNationParties(n);
  }
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  EXPECT_TRUE(Notices().empty());
}

TEST_F(Occupation, AnIdleCrashOfTheCurrentNationsLastLabelBearerEndsALocalGame) {
  // Nation 2 (the current nation, a computer) has no capital; its fighter carries its victory
  // label and runs dry at the end of its action phase. Nobody's order caused the fall.
  MakeSite(0, kSiteCapital, 1, 5, 5);
  MakeSite(1, kSiteArmyBase, 2, 25, 25);
  int fighter = PlaceParty(2, 0, kOwFighter, 30, 30, 5);
  GiveCarriedVictoryLabel(2, 8, fighter);
  // ConsumeIdleAircraftFuel takes no nation; it works on the one in charge, which therefore has to
  // be set before the call.
  GetGameHeader()->nationInCharge = 2;
  ConsumeIdleAircraftFuel();
  EXPECT_EQ(+Party(fighter)->weapon, kNoIndex);
  EXPECT_EQ(+GetHexCell(30, 30)->party, kNoIndex);
  EXPECT_EQ(+GetNation(2)->turnOfFall, 1);
  EXPECT_EQ(+GetNation(2)->conqueror, 0);
  EXPECT_EQ(+GetSite(1)->owner, kNeutralOwner) << "no conqueror: the sites turn neutral";
  EXPECT_TRUE(IsGameOverDeclared());
  EXPECT_RULE_INVARIANTS();
}

// The acting nation and the falling nation are the same here, so the order state's nation must not
// be stored as the conqueror, and the army base turns neutral.
TEST_F(Occupation, ALocalGameEndsWhenTheCurrentNationFallsInItsOwnOrderAndOneSideIsLeft) {
  // Two persons; nation 1's own carrier of its last label is destroyed during its own order.
  SetController(2, kControllerHuman);
  MakeSite(0, kSiteCapital, 2, 40, 40);
  MakeSite(1, kSiteArmyBase, 1, 25, 25);
  int bearer = PlaceParty(1, 0, kOwTank, 30, 30);
  GiveCarriedVictoryLabel(1, 8, bearer);
  ActAs(1);
  RemovePartyFromHex(30, 30, bearer);
  DeletePartyWithCargo(bearer, 0);
  EXPECT_EQ(+GetNation(1)->turnOfFall, 1);
  EXPECT_EQ(+GetNation(1)->conqueror, 0) << "a nation does not conquer itself";
  EXPECT_EQ(+GetSite(1)->owner, kNeutralOwner);
  EXPECT_TRUE(IsGameOverDeclared()) << "nation 2 is the only side left";
  EXPECT_RULE_INVARIANTS();
}

// Tests the decision by itself. A local game is judged from the current nation while that one
// stands; once it has fallen, what counts is whether the nations left are allied with each other.
TEST_F(Occupation, TheDecisionAfterARuin) {
  struct Case {
    const char* name;
    int local;
    int nation3, alliance13;
    int current;
    int decided;
  } cases[] = {
      {"local: the current nation has no enemy", 1, 0, 0, 1, 1},
      {"local: an enemy of the current nation is left", 1, kControllerComputer, 0, 1, 0},
      {"local: only an ally is left", 1, kControllerComputer, 1, 1, 1},
      {"local: the current nation fell, two enemies left", 1, kControllerHuman, 0, 2, 0},
      {"local: the current nation fell, allies left", 1, kControllerHuman, 1, 2, 1},
      {"network: allies left", 0, kControllerNetSlot0 + 1, 1, 1, 1},
      {"network: enemies left", 0, kControllerNetSlot0 + 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SetLocalGame(c.local);
    SetController(1, c.local ? kControllerHuman : kControllerNetSlot0);
    SetController(3, c.nation3);
    if (c.alliance13) {
      // Bit n - 1 stands for nation n: 0x04 in nation 1's bits is nation 3, and 0x01 in nation 3's
      // is nation 1. The alliance is entered on both sides.
      GetNation(1)->allianceBits |= 0x04;
      GetNation(3)->allianceBits |= 0x01;
    }
    GetGameHeader()->nationInCharge = (u8)c.current;
    // The turn of fall is written directly, so no ruin runs and IsGameDecided sees just the state
    // described by the row.
    GetNation(2)->turnOfFall = 1;  // nation 2 has just fallen
    EXPECT_EQ(IsGameDecided(), c.decided) << c.name;
  }
}

// Three kinds of site go through the preparation: those of an absent nation, which turn neutral,
// an ordinary owned one, and five victory buildings competing for nation 1's labels.
TEST_F(Occupation, TheSitesOfAbsentNationsAreNeutralAndVictoryBuildingsGetLabels) {
  GetSite(0)->victoryFlag = 0;
  MakeSite(0, kSiteCapital, 3, 10, 10, 15);  // nation 3 takes no part
  SetSiteName(0, "首都ノルド");
  GetSite(0)->victoryFlag = 1;
  GetSite(0)->nameShown = 1;
  GetSite(0)->victoryLabel = 3;
  MakeSite(1, kSiteCapital, 1, 5, 5, 15);
  // One building more than there are labels to give: sites 2 to 5 take labels 8 to 11, and site 6
  // is left over.
  for (int i = 0; i < 5; ++i) {
    MakeSite(2 + i, kSiteCity, 1, 20 + i, 20);
    GetSite(2 + i)->victoryFlag = 1;
    SetSiteName(2 + i, "要塞");
  }
  GetSite(2)->nameShown = 1;
  MakeSite(7, kSiteArmyBase, 3, 12, 12, 15);
  memset(GetGameHeader()->siteTotals, 0, 8);  // stale counts are recounted
  InitSitesForGame();
  const SiteRecord* absent = GetSite(0);
  EXPECT_EQ(+absent->owner, kNeutralOwner);
  EXPECT_EQ(+GetHexCell(10, 10)->owner, kNeutralOwner);
  EXPECT_EQ(+absent->kind, kSiteCity);
  EXPECT_EQ(SiteName(0), "都市ノルド");
  EXPECT_EQ(+absent->victoryFlag + absent->nameShown + absent->victoryLabel + absent->taken + absent->nameLabelOn, 0);
  EXPECT_EQ(+absent->capacity, GetSiteKindTable()[1].capacity) << "the capital took the city's values";
  EXPECT_EQ(+GetSite(7)->owner, kNeutralOwner);
  // The capacity of 15 survives here, while the absent nation's capital lost it through its change
  // into a city.
  EXPECT_EQ(+GetSite(7)->capacity, 15) << "a neutral site keeps its own values";
  EXPECT_EQ(+GetSite(1)->capacity, GetSiteKindTable()[0].capacity) << "an owned site takes its kind's values";
  for (int i = 0; i < 4; ++i) {
    int row = GetNationLabelRow(1, 8 + i);
    EXPECT_EQ(+GetLabelTable()[row].target, 2 + i) << i;
    // The site stores its label's row plus one, so that 0 can mean no label.
    EXPECT_EQ(+GetSite(2 + i)->victoryLabel, row + 1) << i;
    EXPECT_STREQ(GetLabelTable()[row].comment, "要塞");
  }
  EXPECT_EQ(+GetSite(6)->victoryLabel, 0) << "a fifth building gets no label";
  EXPECT_EQ(+GetSite(2)->nameLabelOn, 1);
  EXPECT_RULE_INVARIANTS();

  TearDown();
  SetUp();
  // In a network game the victory building loses its mark and gets no label. Its name label is
  // switched on all the same, although nameShown itself is cleared.
  SetLocalGame(0);
  MakeSite(0, kSiteCity, 1, 20, 20);
  GetSite(0)->victoryFlag = 1;
  GetSite(0)->nameShown = 1;
  InitSitesForGame();
  EXPECT_EQ(+GetSite(0)->victoryFlag, 0);
  EXPECT_EQ(+GetSite(0)->nameShown, 0);
  EXPECT_EQ(+GetSite(0)->nameLabelOn, 1);
  EXPECT_EQ(+GetLabelTable()[GetNationLabelRow(1, 8)].target, kNoIndex);
}

// The standing test of the game-setup dialogs and the ruin test, both ways: `standing` is what
// IsNationStanding says, `fallTurn` the turn of fall after CheckNationRuin (0: still standing;
// the world's turn is 1). Only a capital and an unbreached victory label keep a nation from ruin.
TEST_F(Occupation, WhatKeepsANationStandingAndWhatKeepsItFromRuin) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; whatever they call
    // must therefore work without the fixture object.
    void (*make)();
    int standing;
    int fallTurn;
  } cases[] = {
      {"nothing", [] {}, 0, 1},
      {"a capital", [] { MakeSite(0, kSiteCapital, 2, 10, 10); }, 1, 0},
      {"an untaken victory building without a label",
       [] {
         MakeSite(0, kSiteCity, 2, 10, 10);
         GetSite(0)->victoryFlag = 1;
       },
       1, 1},
      {"a taken victory building",
       [] {
         MakeSite(0, kSiteCity, 2, 10, 10);
         GetSite(0)->victoryFlag = 1;
         GetSite(0)->taken = 1;
       },
       0, 1},
      {"a carried victory label", [] { GiveCarriedVictoryLabel(2, 9, PlaceParty(2, 0, kOwTank, 10, 10)); }, 1, 0},
      {"a breached victory label",
       [] {
         GiveCarriedVictoryLabel(2, 9, PlaceParty(2, 0, kOwTank, 10, 10));
         GetLabelTable()[GetNationLabelRow(2, 9)].breached = 1;
       },
       0, 1},
      {"a victory label placed on a site",
       [] {
         MakeSite(0, kSiteCity, 2, 10, 10);
         SetSiteLabel(GetNationLabelRow(2, 8), 0, "", 0, nullptr, 0);
       },
       1, 0},
      {"a terrain label only",
       [] {
         static const u8 hex[2] = {3, 3};
         SetSiteLabel(GetNationLabelRow(2, 4), kNoIndex, "", 1, hex, 0);
       },
       0, 1},
      {"a capital, but no part in the game",
       [] {
         MakeSite(0, kSiteCapital, 2, 10, 10);
         // A nation that takes no part is not standing, yet no fall is recorded for it either, so
         // its turn of fall stays 0.
         SetController(2, kControllerNone1);
       },
       0, 0},
      {"a capital, but fallen",
       [] {
         MakeSite(0, kSiteCapital, 2, 10, 10);
         // The earlier turn of fall must survive the check; a second ruin would overwrite the 3
         // with the world's turn 1.
         GetNation(2)->turnOfFall = 3;
       },
       0, 3},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.make();
    // Asked before CheckNationRuin, which can bring the nation down and so change the answer.
    EXPECT_EQ(IsNationStanding(2), c.standing) << c.name;
    CheckNationRuin(2);
    EXPECT_EQ(+GetNation(2)->turnOfFall, c.fallTurn) << c.name;
  }
}

// A captor standing on nothing but an enemy capital that was a victory-condition building (the
// capture made it the captor's city, its victory mark untaken) falls when it loses its own
// capital.
TEST_F(Occupation, AVictoryBuildingTakenAsAnEnemyCapitalKeepsNothing) {
  MakeSite(0, kSiteCapital, 2, 20, 20);
  GetSite(0)->victoryFlag = 1;
  MakeSite(1, kSiteCapital, 1, 5, 5);
  // The carried label lets nation 2 outlive the loss of its capital, so that it can be the captor
  // in the second half.
  GiveCarriedVictoryLabel(2, 8, PlaceParty(2, 0, kOwTank, 30, 30));
  OccupyAt(0, 20, 20);
  ASSERT_EQ(+GetSite(0)->owner, 1);
  ASSERT_EQ(+GetSite(0)->victoryFlag, 1);
  ASSERT_EQ(+GetSite(0)->taken, 0);
  // Nation 1's order is closed before nation 2 acts, since the conqueror is taken from the order
  // in progress.
  ResetPartyOrder(1);
  ActAs(2);
  CaptureSite(1, GetHexCell(5, 5));
  EXPECT_EQ(+GetSite(1)->owner, 2);
  EXPECT_NE(+GetNation(1)->turnOfFall, 0) << "no capital and no victory label left";
  EXPECT_EQ(+GetNation(1)->conqueror, 2);
  EXPECT_EQ(+GetSite(0)->owner, 2) << "its sites go to its conqueror";
  EXPECT_RULE_INVARIANTS();
}

// Eight parties are stored, more than six, so a handover that stopped after six entries would
// leave parties behind in a site that is no longer theirs.
TEST_F(Occupation, EveryStoredPartyOfAHandedOverSiteIsDestroyed) {
  MakeSite(0, kSiteArmyBase, 2, 20, 20, kSiteStoreSlots);  // a file's capacity above six
  MakeSite(1, kSiteCapital, 2, 30, 30);
  for (int i = 0; i < 8; ++i) Stow(PlaceParty(2, i, kOwTank, 20, 20), 0);
  EXPECT_RULE_INVARIANTS();
  TransferNationSites(2, kNeutralOwner);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(+Party(40 + i)->weapon, kNoIndex) << i;
  for (u8 entry : GetSite(0)->stored) EXPECT_EQ(entry, kNoIndex);
  EXPECT_EQ(+GetCurrentTurnStats(2)->partiesLost, 8);
  // The eight tanks are lost at a value of 100 each, 800 together.
  EXPECT_EQ(+GetCurrentTurnStats(2)->valueLost, 8 * 10 * 10);
  EXPECT_RULE_INVARIANTS();
}

}  // namespace
