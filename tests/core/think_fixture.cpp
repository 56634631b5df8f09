// think_fixture.cpp -- the fixture world of the computer player's tests.
#include "tests/core/think_fixture.h"

#include <cstring>

#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "think/region_survey.h"
#include "think/think_commands.h"
#include "think/think_hooks.h"
#include "think/think_program.h"

namespace {

// Builds a small computer-run game in which a test can drive the computer player by one command
// handler, by one order from the cursor, or by a whole program stepped to its end. SetUp extends
// the rules world with think categories and extra weapon rows and installs a hook that copies
// relayed orders into the vector below. The context, the route and the program run work in the
// same scratch part of the work buffer. The vector and the hook outlive a single test, so SetUp
// empties the one and TearDown removes the other.
std::vector<PartyOrder> g_orders;

void RecordOrder(const PartyOrder* order) { g_orders.push_back(*order); }

// Copies the whole row, think category and class included, so a caller sets whatever must differ
// afterwards, and changes to the source row have to come before the copy.
WeaponRecord* CopyWeapon(int to, int from) {
  WeaponRecord* w = GetWeaponTable() + to;
  *w = GetWeaponTable()[from];
  return w;
}

}  // namespace

void ThinkWorld::SetUp() {
  RulesWorld::SetUp();
  ASSERT_EQ(AllocRegionSurvey(), 1);
  g_orders.clear();
  ThinkHooks hooks = {RecordOrder};
  SetThinkHooks(&hooks);
  SetController(1, kControllerComputer);
  SetController(2, kControllerComputer);
  SetFog(0);
  SetThinkingFlag(1);
  // Empty programs leave each test with just the commands it sets through SetProgram.
  memset(GetThinkCommandTable(), 0, sizeof(ThinkCommand) * kThinkProgramCount * kThinkProgramLength);
  Weapon(kOwTank)->thinkType = kThinkAttackGround;
  Weapon(kOwFighter)->thinkType = kThinkAttackAir;
  // The flag is added with an OR so that the supply flags from the rules world stay.
  Weapon(kOwFighter)->supplyFlags |= kSupplyAtSite;
  Weapon(kOwLandingShip)->thinkType = kThinkTransport;
  Weapon(kOwInfantry)->thinkType = kThinkInfantry;
  Weapon(kOwOccupier)->thinkType = kThinkInfantry;
  Weapon(kOwScout)->thinkType = kThinkRecon;
  Weapon(kOwTransportPlane)->thinkType = kThinkTransport;
  Weapon(kRwCarrier)->thinkType = kThinkCarrier;
  Weapon(kRwSupplyTruck)->thinkType = kThinkSupplyVehicle;
  Weapon(kRwSupplyTruck)->speed = 6;
  WeaponRecord* gun = CopyWeapon(kTwGun, kOwTank);
  gun->thinkType = kThinkSupportGround;
  gun->weaponClass = 9;
  gun->speed = 4;
  for (WeaponArm& arm : gun->arms) {
    arm.range = 3;
    arm.type = 1;
  }
  WeaponRecord* ship = CopyWeapon(kTwTransportShip, kOwLandingShip);
  ship->weaponClass = 17;
  WeaponRecord* probe = CopyWeapon(kTwProbe, kOwInfantry);
  probe->abilityFlags = kAbilityRivers | kAbilityShallows;
  probe->thinkType = kThinkInfantry;
  probe->transformTarget = kNoIndex;
  for (int n = 1; n <= 2; ++n) GetNation(n)->thinkLevel = 2;
}

void ThinkWorld::TearDown() {
  SetThinkHooks(nullptr);
  FreeRegionSurvey();
  RulesWorld::TearDown();
}

// With the default site of -1 only the nation's capital word changes and the map gets no site.
void ThinkWorld::SetCapital(int nation, int x, int y, int site) {
  GetNation(nation)->capital = MakePositionWord(x, y);
  if (site >= 0) MakeSite(site, kSiteCapital, nation, x, y, 6);
}

void ThinkWorld::BuildContext() { BuildThinkContext(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch); }

void ThinkWorld::RunCommand(char letter, int party, int p1, int p2, int p3) {
  PartyOrder* order = CursorOn(party);
  // The command record is filled as if read from a program, with passes 1, because a handler can
  // take its parameters from the context. BuildContext is not called here, so a test that needs a
  // context builds it first.
  GetThinkContext()->command = {(u8)letter, 1, (u8)p1, (u8)p2, (u8)p3, 0};
  RunThinkCommand(letter, order);
}

PartyOrder* ThinkWorld::CursorOn(int party) {
  ThinkContext* c = GetThinkContext();
  c->route = reinterpret_cast<RouteStep*>(GetWorkBuffer() + kWorkThinkScratch + kThinkScratchSecondArea);
  PartyOrder* order = GetThinkPartyOrder();
  order->party = (s16)party;
  order->partyRecord = GetParty(party);
  order->weapon = GetWeapon(GetParty(party)->weapon);
  return order;
}

int ThinkWorld::RunProgramToEnd() {
  if (!StartThinkAction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch)) return 0;
  int steps = 0;
  // The cap keeps a program that never ends from hanging the test; 0 means that the thinking did
  // not start.
  while (GetThinkContext()->running && steps < 1000) {
    StepThinkAction();
    ++steps;
  }
  return steps;
}

void ThinkWorld::SetProgram(int level, const std::vector<ThinkCommand>& commands) {
  // Levels count from 1, so level 2 starts at record 64. The row is cleared first, or commands of
  // a longer earlier program would follow the new ones.
  ThinkCommand* program = GetThinkCommandTable() + (level - 1) * kThinkProgramLength;
  memset(program, 0, sizeof(ThinkCommand) * kThinkProgramLength);
  for (size_t i = 0; i < commands.size() && i < (size_t)kThinkProgramLength; ++i) program[i] = commands[i];
}

std::vector<PartyOrder>& ThinkWorld::Orders() { return g_orders; }
