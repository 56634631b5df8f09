// production_planner.h -- what a computer-run nation buys in its production phase: whether to
// buy at all, the think categories it wishes for this turn, and for each wish an affordable
// weapon of its production lists and a site to build and store it in.
//
// Design notes.
// 1. The planner runs inside RunThinkProduction, after BuildThinkContext: the context gives the
//    own and target nations, their capitals, the far-threat flag and the site list area.
// 2. A purchase goes through CreateProducedParty (game/production_rules.h), the one way the
//    production dialog, the planner and a receiving machine create parties, and is relayed
//    with RelayProduction. Nothing is bought that the funds cannot pay: the funds never change
//    without a new party.
// 3. Random choices (a wish's category under threat, a list, a candidate weapon, a transport
//    class) draw RandomPercent; the computer player plans only on the host.
#pragma once

#include "game/game_records.h"

enum {
  kProductionSiteListLength = 100,
  kProductionWishLimit = 16,
  kProductionFarDistance = 9999,
};

#pragma pack(push, 1)
// ProductionSiteEntry, 8 bytes; a list of up to 100 in the scratch area, ended by site 255.
struct ProductionSiteEntry {
  u8 site;              // site index, 255 ends the list
  u8 freeEntries;       // free storage entries
  u8 mask;              // production mask: 1 air, 2 ground, 4 sea
  u8 reachable;         // the probe reaches the site from the target capital
  u16 referenceDistance;  // from the reference point
  u16 targetDistance;   // from the target capital
};
#pragma pack(pop)
static_assert(sizeof(ProductionSiteEntry) == 8, "ProductionSiteEntry");

struct ProductionWishList {
  int count;
  u8 categories[kProductionWishLimit];
};

// The whole production phase of the context's nation. Stops at once at the unit limit, with a
// large enough army, or without a site to build in; else counts the forces, builds the wish
// list, buys and refreshes the tool windows.
void PlanProduction();

// The nation's used party slots have reached the unit limit (GameHeader byte 50).
int IsUnitLimitReached();
// Unthreatened and more than half as strong again as the average of the other nations in play
// when that average is 20 parties or more (1 too when no other nation is in play).
int IsArmyLargeEnough();
// Fills the site list in the context's scratch area; returns the number of entries.
int BuildProductionSiteList();
// The site list (null outside a production phase).
ProductionSiteEntry* GetProductionSiteList();
// Counts the target nation's parties by altitude class and the own ones by category and class.
void CountProductionForces();
// The own parties of a think category and altitude class (-1: any class), as last counted.
int CountOwnForces(int category, int altitude);
// Builds this turn's wishes from the counts.
void BuildWishList(ProductionWishList* list);
// Appends the deficit wishes of the attackers (first category 0) or the support (3).
void WishByDeficit(ProductionWishList* list, int firstCategory);
// Appends a wish when fewer than 16 are listed.
void AddWish(ProductionWishList* list, int category);
// Buys the wishes in order while neither the unit limit nor the army size stops it.
void BuyWishes(const ProductionWishList* list);
// The purchase cost of a weapon at the context nation's market rate.
s32 GetWeaponCost(int weapon);
// An affordable weapon of production list 0-2 with the category (and the weapon class unless
// -1); -1 when none.
int PickAffordableWeapon(int list, int category, int weaponClass);
// The site of the list to build from production list 0-2 in (one free entry is taken); -1 none.
int PickProductionSite(int list);
// Creates a planned party stored in the site: 1, or 0 with nothing changed.
int CreatePlannedParty(int site, int weapon);
