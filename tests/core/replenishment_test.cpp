// replenishment_test.cpp -- planes, cost and the funds limit; the owner's answer in network
// games.
#include <gtest/gtest.h>

#include <vector>

#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/replenishment.h"
#include "game/supply.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "tests/core/invariants.h"
#include "tests/core/rules_fixture.h"

namespace {

// The value the recording dialog returns: 1 accepts the purchase, 0 refuses it. The hooks are
// plain functions that cannot reach the fixture object, so this answer and both lists live at file
// scope, and SetUp must reset them.
int g_answer = 1;
std::vector<ReplenshRequest> g_shown;
std::vector<std::pair<int, int>> g_relayed;

// The request is stored by value, so a test can still read it after Replensh has returned.
int RecordDialog(const ReplenshRequest* request) {
  g_shown.push_back(*request);
  return g_answer;
}
void RecordRelay(int party, int planes) { g_relayed.push_back({party, planes}); }

class Replenishment : public RulesWorld {
 protected:
  // The base class goes first because the sites, the header and the weapon rows belong to the
  // world it builds. Tests also call this directly to start over, so it must restore all state,
  // including the recorded lists.
  void SetUp() override {
    RulesWorld::SetUp();
    g_answer = 1;
    g_shown.clear();
    g_relayed.clear();
    GetDialogHooks()->showReplenshDialog = RecordDialog;
    GetRelayHooks()->relayReplenishment = RecordRelay;
    GetGameHeader()->phase = kPhaseReplenish;
    MakeSite(0, kSiteAirBase, 1, 10, 10);
    MakeSite(1, kSiteAirBase, 2, 30, 30);
  }
  // A stowed repairable aircraft of the nation with the given strength; its index.
  static int Damaged(int nation, int slot, int strength) {
    // Only nations 1 and 2 have a site here; any other nation would land in the site of nation 2.
    int site = nation == 1 ? 0 : 1;
    int p = PlaceParty(nation, slot, kRwRepairable, GetSite(site)->x, GetSite(site)->y);
    Party(p)->strength = (u8)strength;
    // Stowing comes last: it moves the party from the map into the air base and sets the
    // replenishing flag that the phase looks for.
    Stow(p, site);
    return p;
  }
};

// The planes bought are the smallest of three numbers: those missing up to strength 10, the
// weapon's replenishAmount, and funds / price. With strength 4, count 6, price 300 and funds 1000,
// six are missing but only three can be paid for, at a cost of 900.
TEST_F(Replenishment, PlanesCostAndTheFundsLimit) {
  struct Case {
    const char* name;
    int strength, count, price;
    s32 funds;
    int planes;
    s32 cost;
  } cases[] = {
      {"capped by the count", 7, 2, 300, 100000, 2, 600},
      {"capped by the funds", 4, 6, 300, 1000, 3, 900},
      {"all missing planes", 4, 6, 300, 100000, 6, 1800},
      {"exactly affordable", 8, 6, 300, 600, 2, 600},
  };
  for (const Case& c : cases) {
    // A new world for each case resets the funds, the party and g_shown. The weapon row must be
    // changed afterwards, since SetUp writes it again.
    TearDown();
    SetUp();
    GetWeaponTable()[kRwRepairable].replenishAmount = (u8)c.count;
    GetWeaponTable()[kRwRepairable].price = (u16)c.price;
    GetNation(1)->funds = c.funds;
    int p = Damaged(1, 0, c.strength);
    ReplenshRequest request;
    // The calculation comes before the purchase and must not change the party: the dialog below
    // still reports the old strength.
    ASSERT_EQ(CalcReplenishment(p, &request), 1) << c.name;
    EXPECT_EQ(request.planes, c.planes) << c.name;
    EXPECT_EQ(request.cost, c.cost) << c.name;
    EXPECT_EQ(Replensh(p), 1) << c.name;
    ASSERT_EQ(g_shown.size(), 1u) << c.name;
    EXPECT_EQ(g_shown[0].strengthBefore, c.strength) << c.name;
    EXPECT_EQ(g_shown[0].funds, c.funds - c.cost) << c.name << ": the dialog shows what is left";
    // The unary plus turns the byte into an int, so a failure prints a number and not a character.
    EXPECT_EQ(+Party(p)->strength, c.strength + c.planes) << c.name;
    EXPECT_EQ(+GetNation(1)->funds, c.funds - c.cost) << c.name;
  }
}

TEST_F(Replenishment, NothingHappensWithoutFundsOrAtFullStrength) {
  // One short of the price of a single plane, so not even a partial purchase is possible.
  GetNation(1)->funds = 299;
  int poor = Damaged(1, 0, 5);
  EXPECT_EQ(Replensh(poor), 0);
  EXPECT_EQ(+Party(poor)->strength, 5);
  EXPECT_EQ(+GetNation(1)->funds, 299);
  int full = Damaged(1, 1, 10);
  EXPECT_EQ(Replensh(full), 0);
  EXPECT_TRUE(g_shown.empty()) << "no dialog when nothing can be bought";
  EXPECT_EQ(Replensh(kNoIndex), 0);
}

TEST_F(Replenishment, CancelChangesNothingAndAComputerNeedsNoDialog) {
  GetNation(1)->funds = GetNation(2)->funds = 100000;
  int mine = Damaged(1, 0, 4);
  g_answer = 0;
  EXPECT_EQ(Replensh(mine), 0);
  EXPECT_EQ(+Party(mine)->strength, 4);
  EXPECT_EQ(+GetNation(1)->funds, 100000);
  // g_answer is still 0 here, so the purchase can succeed only if the dialog is not consulted for
  // nation 2.
  int theirs = Damaged(2, 0, 4);
  EXPECT_EQ(Replensh(theirs), 1);
  EXPECT_EQ(g_shown.size(), 1u) << "only the person's unit asked";
  EXPECT_EQ(+Party(theirs)->strength, 10);
  EXPECT_EQ(+GetNation(2)->funds, 100000 - 6 * 300);
}

TEST_F(Replenishment, ThePhaseOffersOnlyPartiesStowedInAReplenishingSiteOfTheirNation) {
  // Ample funds make sure that no party below is passed over for lack of money.
  GetNation(1)->funds = 100000;
  int offered = Damaged(1, 0, 4);
  int onMap = PlaceParty(1, 1, kRwRepairable, 15, 15);
  Party(onMap)->strength = 4;
  MakeSite(2, kSiteCity, 1, 20, 20);  // flags 1: stores, does not replenish
  int inCity = PlaceParty(1, 2, kOwTank, 20, 20);
  Party(inCity)->strength = 4;
  GetWeaponTable()[kOwTank].supplyFlags = 0x04;
  Stow(inCity, 2);
  // Stow sets this flag only for a site whose service flags contain 0x02, which the city lacks.
  EXPECT_EQ(+Party(inCity)->flags & kPartyStoredReplenishing, 0);
  // The weapon is exchanged after stowing, so this party sits in the air base like the offered one
  // and differs in its weapon alone.
  int plain = Damaged(1, 3, 4);
  Party(plain)->weapon = kOwFighter;  // not replenishable
  EXPECT_RULE_INVARIANTS();
  RunReplenishmentPass();
  EXPECT_EQ(+Party(offered)->strength, 10);
  EXPECT_EQ(+Party(onMap)->strength, 4);
  EXPECT_EQ(+Party(inCity)->strength, 4);
  EXPECT_EQ(+Party(plain)->strength, 4);
  // The site record still names nation 1; only the hex under it changes hands, and that is enough
  // to stop the purchase. The strength is lowered first so that the second pass would have
  // something to buy.
  GetHexCell(10, 10)->owner = 2;  // a hex no longer the nation's
  Party(offered)->strength = 3;
  RunReplenishmentPass();
  EXPECT_EQ(+Party(offered)->strength, 3);
}

TEST_F(Replenishment, InANetworkGameTheOwnersAnswerDecidesOnEveryMachine) {
  // One machine of a network game runs phase 2 of nation 1 (played at slot 0): the owner's
  // machine (slot 0) or another one, which then applies what the owner relayed. The images are
  // compared with the controller byte made alike, the only byte in which machines differ.
  auto machine = [this](int ownerHere, int answer, const std::vector<std::pair<int, int>>& relayed) {
    TearDown();
    SetUp();
    SetLocalGame(0);
    SetController(1, ownerHere ? kControllerNetSlot0 : kControllerNetSlot0 + 1);
    GetNation(1)->funds = 100000;
    Damaged(1, 0, 4);
    // This must follow SetUp, which sets the answer back to 1.
    g_answer = answer;
    RunReplenishmentPass();
    // The relayed purchases come after the local pass, which buys nothing on a machine that does
    // not own the nation.
    for (const auto& r : relayed) EXPECT_EQ(ApplyNetReplenishment(r.first, r.second), 1);
    SetController(1, kControllerNetSlot0);
    return TableImage::Take();
  };
  for (int answer : {0, 1}) {
    TableImage owner = machine(1, answer, {});
    EXPECT_EQ(g_shown.size(), 1u) << answer;
    // A copy is needed because the next call of machine clears g_relayed in its SetUp.
    std::vector<std::pair<int, int>> relayed = g_relayed;
    EXPECT_EQ(relayed.size(), answer ? 1u : 0u) << "a refusal relays nothing";
    // The other machine's own answer is set to 1 even when the owner refused, so a local decision
    // there would show up as a difference.
    TableImage other = machine(0, 1, relayed);
    EXPECT_TRUE(g_shown.empty()) << "no dialog on another machine";
    EXPECT_EQ(owner.FirstDifference(other), "") << answer;
    // The world examined is that of the machine run last, the one that only applied the relay: 4 +
    // 6 = 10 after a purchase, 4 after a refusal.
    EXPECT_EQ(+Party(0)->strength, answer ? 10 : 4) << answer;
  }
}

TEST_F(Replenishment, ARelayedPurchaseIsCheckedAgainstTheRules) {
  SetLocalGame(0);
  SetController(1, kControllerNetSlot0 + 1);
  GetNation(1)->funds = 1000;  // three planes at 300
  int p = Damaged(1, 0, 4);
  int onMap = PlaceParty(1, 1, kRwRepairable, 15, 15);
  Party(onMap)->strength = 4;
  // The image is taken once the parties and the controller are in place, so that the comparison
  // after the refusals covers only what those calls did.
  TableImage before = TableImage::Take();
  struct Case {
    const char* name;
    int party, planes;
  } refused[] = {
      {"more than the funds pay", p, 4}, {"no planes", p, 0},         {"negative planes", p, -3},
      {"a party on the map", onMap, 1},  {"a free slot", 20, 1},      {"no party", kNoIndex, 1},
      {"outside the table", 400, 1},     {"another nation", 41, 1},
  };
  for (const Case& c : refused) EXPECT_EQ(ApplyNetReplenishment(c.party, c.planes), 0) << c.name;
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  // The controller byte is part of the image, so it may change only after the comparison above.
  SetController(1, kControllerComputer);
  EXPECT_EQ(ApplyNetReplenishment(p, 1), 0) << "a computer nation is replenished by every machine itself";
  SetController(1, kControllerNetSlot0);
  EXPECT_EQ(ApplyNetReplenishment(p, 1), 0) << "this machine's own purchase is never applied twice";
  // Slot 1 is another machine again, the one case in which a relay is accepted. Three planes at
  // 300 take 900 of the 1000 and raise the strength from 4 to 7.
  SetController(1, kControllerNetSlot0 + 1);
  EXPECT_EQ(ApplyNetReplenishment(p, 3), 1);
  EXPECT_EQ(+Party(p)->strength, 7);
  EXPECT_EQ(+GetNation(1)->funds, 100);
}

}  // namespace
