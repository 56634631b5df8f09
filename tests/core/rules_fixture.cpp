// rules_fixture.cpp -- the fixture world of the rules tests.
#include "tests/core/rules_fixture.h"

#include <cstdio>
#include <cstring>

#include "game/dialog_hooks.h"
#include "game/game_files.h"
#include "game/labels.h"
#include "game/notice_hooks.h"
#include "graphics/message_boxes.h"

namespace {

// What the hooks below noted, in call order. They are plain functions without access to the
// fixture object, so the list and the scripted answer are kept at file scope and cleared in SetUp.
std::vector<std::string> g_notices;
int g_surrenderAnswer = 0;
int g_surrenderOffers = 0;

// A format with one number leaves `b` unused, which printf formatting permits. Tests compare the
// resulting text, so a changed format string breaks them.
void Note(const char* format, int a, int b = 0) {
  char text[64];
  snprintf(text, sizeof text, format, a, b);
  g_notices.push_back(text);
}

int RecordFall(int party, int autoClose) {
  Note("fall %d %d", party, autoClose);
  return 0;
}
int RecordRuin(int nation) {
  Note("ruin %d", nation);
  return 0;
}
int RecordOccupation(const SiteRecord*, int site) {
  Note("occupation %d", site);
  return 0;
}
// The offer is counted and noted whatever the answer, so refused offers can be counted too.
int RecordSurrender(int acceptor, int surrendering) {
  ++g_surrenderOffers;
  Note("surrender %d %d", acceptor, surrendering);
  return g_surrenderAnswer;
}
int RecordRecommendation(int nation) {
  Note("recommendation %d", nation);
  return 1;
}
int RecordBreach(int row) {
  Note("breach %d", row);
  return 1;
}

WeaponRecord* Weapon(int index) { return GetWeaponTable() + index; }

// A copy of an existing weapon row with a new index and name.
WeaponRecord* CopyWeapon(int index, int from) {
  WeaponRecord* w = Weapon(index);
  *w = *Weapon(from);
  // The name is written after the row has been copied, which would otherwise overwrite it. All
  // other fields keep the source's values, so SetUp sets only what differs.
  snprintf(w->name, sizeof w->name, "W%d", index);
  return w;
}

}  // namespace

// The base world must exist first, because the tables cleared here and the weapon rows copied
// below belong to it.
void RulesWorld::SetUp() {
  OrderWorld::SetUp();
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ClearAllLabels();
  ClearRecordedMessageBoxes();
  g_notices.clear();
  g_surrenderAnswer = 0;
  g_surrenderOffers = 0;
  NoticeHooks notices = {RecordFall, RecordRuin, RecordOccupation, RecordSurrender, RecordRecommendation};
  SetNoticeHooks(&notices);
  GetDialogHooks()->showLabelBreachNotice = RecordBreach;
  for (int n = 1; n <= kNationCount; ++n) GetNation(n)->marketRate = 100;

  WeaponRecord* carrier = CopyWeapon(kRwCarrier, kOwLandingShip);
  carrier->weaponClass = 13;
  carrier->cargoCapacity = 4;
  // This precedes the copy for kRwRepairable, so the repairable aircraft inherits the boarding
  // flag from the fighter.
  Weapon(kOwFighter)->boardFlags |= 0x01;
  WeaponRecord* truck = CopyWeapon(kRwSupplyTruck, kOwScout);
  truck->weaponClass = 11;
  WeaponRecord* mergeable = CopyWeapon(kRwMergeable, kOwTank);
  mergeable->kindFlags = kKindMerges;
  mergeable->price = 20;
  WeaponRecord* repairable = CopyWeapon(kRwRepairable, kOwFighter);
  repairable->supplyFlags = 0x02;
  repairable->replenishAmount = 6;
  repairable->price = 300;
  CountSitesByOwner();
}

void RulesWorld::TearDown() {
  // The hooks are removed before the base world is taken down, in the reverse order of SetUp.
  SetNoticeHooks(nullptr);
  OrderWorld::TearDown();
}

int RulesWorld::MakeSite(int index, int kind, int owner, int x, int y, int capacity) {
  PlaceSite(index, kind, owner, x, y, capacity);
  // The flags come from the kind table, whose row 0 is kSiteCapital, so `kind` must not be lower
  // than that. Stow depends on them later, and the counts per owner are refreshed after every new
  // site.
  GetSite(index)->serviceFlags = GetSiteKindTable()[kind - kSiteCapital].serviceFlags;
  CountSitesByOwner();
  return index;
}

void RulesWorld::Stow(int party, int site) {
  StoreInSite(party, site);
  // Bit 0x02 marks a site that replenishes; a party stored in any other site does not get the
  // flag.
  if (GetSite(site)->serviceFlags & 0x02) GetParty(party)->flags |= kPartyStoredReplenishing;
}

void RulesWorld::PutAboard(int party, int carrier) {
  PartyRecord* p = GetParty(party);
  PartyRecord* c = GetParty(carrier);
  // The cell must be looked up before the party takes over the carrier's position at the end, or
  // the wrong hex would be cleared.
  HexCell* cell = GetHexCell(p->x, p->y);
  // The hex is emptied only if it shows this very party, so that another one standing there stays
  // on the map.
  if (cell->party == party) cell->party = kNoIndex;
  // The party takes the first free cargo entry. Callers must leave one free, since a full list is
  // not reported.
  for (u8& entry : c->cargo) {
    if (entry != kNoIndex) continue;
    entry = (u8)party;
    break;
  }
  ++c->cargoCount;
  c->flags |= kPartyCarrying;
  p->flags |= kPartyAboard;
  p->carrier = (u8)carrier;
  p->x = c->x;
  p->y = c->y;
}

void RulesWorld::GiveCarriedVictoryLabel(int nation, int k, int party) {
  int row = GetNationLabelRow(nation, k);
  LabelRecord* label = GetLabelTable() + row;
  // The row is cleared before it is filled; the other way round would wipe the new target and
  // owner.
  ClearLabelRow(row);
  // The target is stored one higher than the party index, so party 0 is written as 1. The party's
  // own slot for the nation points back to the row, and both sides must agree.
  label->target = (u16)(party + 1);
  label->owner = (u8)nation;
  GetParty(party)->labelSlots[nation - 1] = (u8)row;
}

// A reference is returned so that a test can also empty the list between two steps.
std::vector<std::string>& RulesWorld::Notices() { return g_notices; }
void RulesWorld::SetSurrenderAnswer(int answer) { g_surrenderAnswer = answer; }
int RulesWorld::SurrenderOffers() { return g_surrenderOffers; }
