// The weapon catalogue and production types the generator makes from data/: complete, playable
// for the rules and the computer player, readable by the game's loader; bad rows are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/program_folder.h"
#include "tests/core/datagen_test_support.h"
#include "tools/datagen/production_types.h"
#include "tools/datagen/weapon_catalogue.h"

namespace {

int IsProducible(const WeaponRecord& w) { return (w.kindFlags & kKindProducible) && w.price > 0 && w.serial != kNoIndex; }

TEST(DatagenCatalogue, CoversEveryClassMakerAndRole) {
  const WeaponCatalogue& c = ShippedWeapons();
  std::set<int> classes, makers, roles;
  std::set<std::string> names;
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = c.records[i];
    char name[17];
    CopyFieldText(name, w.name, 16);
    EXPECT_GT(strlen(name), 0u) << i;
    EXPECT_TRUE((unsigned char)name[0] >= 0x80) << "weapon " << i << " has a Japanese name";
    EXPECT_TRUE(names.insert(name).second) << "weapon " << i << " repeats a name";
    EXPECT_LT(w.iconLarge, 208) << i;
    EXPECT_LT(w.iconSmall, 19) << i;
    if (!IsProducible(w)) continue;
    classes.insert(w.weaponClass);
    makers.insert(w.makerNation);
    roles.insert(w.thinkType);
    EXPECT_EQ(w.altitude, GetWeaponClassAltitude(w.weaponClass)) << i;
    EXPECT_LE(w.makerNation, 9) << i;
    EXPECT_GT(w.speed, 0) << i;
    EXPECT_GT(w.sightRange, 0) << i;
    for (const WeaponArm& arm : w.arms) {
      EXPECT_LT(arm.attack, 100) << i;
      EXPECT_GT(arm.defence, 0) << i;
      EXPECT_LT(arm.defence, 100) << i;
      EXPECT_LE(arm.battlePattern, 16) << i;
    }
    if (w.pictureSizeIndex >= 4) {
      EXPECT_TRUE(w.kindFlags & 0x02) << "one figure for a large picture, weapon " << i;
    }
  }
  EXPECT_EQ(classes.size(), 19u);
  EXPECT_EQ(makers.size(), 10u);
  EXPECT_EQ(roles.size(), 11u) << "every think role 0-10 has a weapon";
}

TEST(DatagenCatalogue, ReachabilityProbeIsWeapon67) {
  const WeaponRecord& probe = ShippedWeapons().records[67];
  EXPECT_EQ(probe.altitude, 1);
  EXPECT_EQ(probe.moveType, 3);
  EXPECT_EQ(probe.abilityFlags & (kAbilityRivers | kAbilityShallows), kAbilityRivers | kAbilityShallows);
  EXPECT_EQ(probe.serial, 255);
  EXPECT_FALSE(probe.kindFlags & kKindProducible);
}

// Infantry occupies by transforming; every transform has a way back, and each producible
// infantry becomes a form that occupies, on foot, standing still.
TEST(DatagenCatalogue, TransformPairsAndOccupyingForms) {
  const WeaponCatalogue& c = ShippedWeapons();
  int infantry = 0;
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = c.records[i];
    if (!(w.abilityFlags & kAbilityTransforms)) {
      EXPECT_EQ(w.transformTarget, 255) << i;
      continue;
    }
    ASSERT_LT(w.transformTarget, kWeaponCount) << i;
    const WeaponRecord& t = c.records[w.transformTarget];
    EXPECT_EQ(t.transformTarget, i) << i;
    if (IsProducible(w) && w.thinkType == 6) {
      infantry++;
      EXPECT_FALSE(w.abilityFlags & kAbilityOccupies) << i;
      EXPECT_TRUE(t.abilityFlags & kAbilityOccupies) << i;
      EXPECT_EQ(t.weaponClass, 18) << i;
      EXPECT_EQ(t.moveType, 3) << i;
      EXPECT_EQ(t.speed, 0) << i;
      EXPECT_FALSE(t.kindFlags & kKindProducible) << i;
    }
  }
  EXPECT_EQ(infantry, 30);
}

// Carriers carry, and every board flag names a carrier class that exists.
TEST(DatagenCatalogue, CarriersAndBoardFlagsMatch) {
  const WeaponCatalogue& c = ShippedWeapons();
  const int boardClass[5] = {13, 17, 3, 16, 14};
  std::set<int> carrying;
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = c.records[i];
    int isCarrierClass = w.weaponClass == 3 || (w.weaponClass >= 13 && w.weaponClass <= 17 && w.weaponClass != 15);
    EXPECT_EQ((w.abilityFlags & kAbilityCarries) != 0, isCarrierClass && w.cargoCapacity > 0) << i;
    EXPECT_LE(w.cargoCapacity, 6) << i;
    if (w.abilityFlags & kAbilityCarries) carrying.insert(w.weaponClass);
    if (w.weaponClass == 18) {
      EXPECT_EQ(w.boardFlags, 0) << i;
    }
    if (w.moveType == 0) {
      EXPECT_EQ(w.abilityFlags & 0xC0, 0xC0) << "aircraft fly over rivers and shallows, weapon " << i;
    }
  }
  for (int i = 0; i < kWeaponCount; i++)
    for (int b = 0; b < 5; b++)
      if (c.records[i].boardFlags & (1 << b)) {
        EXPECT_TRUE(carrying.count(boardClass[b])) << i;
      }
  EXPECT_EQ(carrying, (std::set<int>{3, 13, 14, 16, 17}));
}

// What the computer player's production planner asks the catalogue for exists in every
// filled production type: infantry in the air list, transports, a supply vehicle, scouts.
TEST(DatagenCatalogue, ProductionTypesServeThePlanner) {
  const WeaponCatalogue& c = ShippedWeapons();
  const ProductionTypeSet& types = ShippedProductionTypes();
  for (int t = 0; t < 16; t++) {
    const ProductionType& type = types.types[t];
    EXPECT_EQ(ProductionTypeHasWeapons(type), t < 10) << t;
    if (t >= 10) continue;
    std::set<int> airRoles, groundRoles, seaRoles, classes;
    for (int l = 0; l < 3; l++) {
      for (int i = 0; i < 20; i++) {
        int w = type.lists[l][i];
        if (w == 255) continue;
        const WeaponRecord& r = c.records[w];
        EXPECT_EQ(r.altitude, l) << "type " << t;
        EXPECT_TRUE(IsProducible(r)) << "type " << t;
        (l == 0 ? airRoles : l == 1 ? groundRoles : seaRoles).insert(r.thinkType);
        classes.insert(r.weaponClass);
      }
    }
    EXPECT_TRUE(airRoles.count(6)) << "airmobile infantry in type " << t;
    EXPECT_TRUE(groundRoles.count(6)) << "ground infantry in type " << t;
    EXPECT_TRUE(groundRoles.count(8)) << "a supply vehicle in type " << t;
    EXPECT_TRUE(groundRoles.count(10)) << "a scout in type " << t;
    EXPECT_TRUE(airRoles.count(0)) << "a fighter in type " << t;
    EXPECT_TRUE(classes.count(3)) << "a transport plane in type " << t;
    EXPECT_TRUE(classes.count(16) || classes.count(17)) << "a ship that carries in type " << t;
    EXPECT_TRUE(seaRoles.count(2) || seaRoles.count(5)) << "a warship in type " << t;
  }
}

// The file images load through the game's own loaders.
TEST(DatagenCatalogue, FilesLoadThroughTheParameterLoader) {
  const WeaponCatalogue& c = ShippedWeapons();
  std::vector<u8> weapons = BuildWeaponFile(c);
  std::vector<u8> products = BuildProductionFile(ShippedProductionTypes());
  ASSERT_EQ(weapons.size(), 16591u);
  ASSERT_EQ(products.size(), 1232u);
  EXPECT_EQ(memcmp(weapons.data(), "ZRWPNIN", 8), 0);
  EXPECT_EQ(memcmp(products.data(), "ZRPRDCT", 8), 0);
  TempFolder folder;
  folder.Write("WEAPON.PRM", std::string(weapons.begin(), weapons.end()));
  folder.Write("product.zrp", std::string(products.begin(), products.end()));
  folder.Write("THINKCMD.PRM", std::string(1152, '\0'));
  ASSERT_EQ(AllocGameData(), 1);
  SetProgramFolder(folder.Root().c_str());
  EXPECT_EQ(LoadParameterFiles(), 1);
  EXPECT_EQ(memcmp(GetWeaponTable(), c.records, sizeof(c.records)), 0);
  EXPECT_EQ(memcmp(GetProductionTypeTable(), ShippedProductionTypes().types, 16 * sizeof(ProductionType)), 0);
  SetProgramFolder(nullptr);
  FreeGameData();
}

struct BadCell {
  int weapon;
  const char* column;
  const char* value;
  const char* expect;  // part of the message
};

TEST(DatagenCatalogue, BadRowsAreRefusedNamingTheRow) {
  const std::string text = ReadShippedSource("weapons.tsv");
  const BadCell cases[] = {
      {10, "speed", "300", "speed"},
      {10, "class", "19", "class"},
      {10, "altitude", "sea", "altitude"},
      {10, "icon", "208", "icon"},
      {10, "smallicon", "19", "smallicon"},
      {10, "movesound", "5", "movesound"},
      {10, "air_fire", "beam", "air_fire"},
      {10, "transform", "11", "transform"},
      {10, "board", "hovercraft", "board"},
      {10, "name", u8"ながいながいながい名前です", "name"},
      {10, "price", "0", "kind"},
      {10, "move", "track", "move"},
      {10, "ability", "-", "ability"},
      {77, "size", "5", "kind"},
      {215, "board", "tship", "board"},
      {225, "transform", "20", "transform"},
      {67, "move", "wheel", "probe"},
  };
  // A name already used by an earlier row is refused at the later one.
  const std::string earlierName = ShippedWeapons().names[5];
  std::vector<BadCell> all(std::begin(cases), std::end(cases));
  all.push_back({10, "name", earlierName.c_str(), "repeats the name"});
  for (const BadCell& bad : all) {
    int line = 0;
    std::string edited = ReplaceWeaponCell(text, bad.weapon, bad.column, bad.value, &line);
    ASSERT_GT(line, 0) << bad.column;
    std::unique_ptr<WeaponCatalogue> c(new WeaponCatalogue);
    std::string error;
    EXPECT_EQ(ParseWeaponCatalogue(edited, "weapons.tsv", c.get(), &error), 0) << bad.column << "=" << bad.value;
    if (bad.weapon == 225 || bad.weapon == 67) {
      // Cross-row rules name the first weapon whose row breaks them: for a broken pair, the
      // infantry that no longer gets its occupying form back.
      int named = bad.weapon == 225 ? ShippedWeapons().records[225].transformTarget : 67;
      EXPECT_NE(error.find("weapon " + std::to_string(named)), std::string::npos) << error;
    } else {
      EXPECT_NE(error.find("weapons.tsv:" + std::to_string(line) + ": weapon " + std::to_string(bad.weapon)),
                std::string::npos)
          << error;
    }
    EXPECT_NE(error.find(bad.expect), std::string::npos) << error;
  }
}

TEST(DatagenCatalogue, MissingAndMalformedRowsAreRefused) {
  const std::string text = ReadShippedSource("weapons.tsv");
  int line = 0;
  std::unique_ptr<WeaponCatalogue> c(new WeaponCatalogue);
  std::string error;
  // A row without one of its cells.
  std::string shortRow = ReplaceLineStarting(text, "42\t", u8"42\tなにか", &line);
  EXPECT_EQ(ParseWeaponCatalogue(shortRow, "weapons.tsv", c.get(), &error), 0);
  EXPECT_NE(error.find("weapons.tsv:" + std::to_string(line) + ": 2 columns"), std::string::npos) << error;
  // A repeated index leaves another index without a row.
  std::string twice = ReplaceWeaponCell(text, 42, "index", "41", &line);
  EXPECT_EQ(ParseWeaponCatalogue(twice, "weapons.tsv", c.get(), &error), 0);
  EXPECT_NE(error.find("weapons.tsv:" + std::to_string(line)), std::string::npos) << error;
  EXPECT_NE(error.find("index"), std::string::npos) << error;
}

TEST(DatagenCatalogue, BadProductionTypeLinesAreRefused) {
  const std::string text = ReadShippedSource("production_types.txt");
  struct Case {
    const char* prefix;
    const char* replacement;
    const char* expect;
  } cases[] = {
      {u8"name = アメリカ型", u8"name = アメリカ合衆国陸海空軍型", "name"},
      {"[type 3]", "[type 2]", "twice"},
      {"air = ", u8"air = どこにもない兵器", "no weapon"},
      {"ground = ", "ground = 0", "ground list"},
      {"sea = ", "sea = 67", "not producible"},
  };
  for (const Case& k : cases) {
    int line = 0;
    std::string edited = ReplaceLineStarting(text, k.prefix, k.replacement, &line);
    ASSERT_GT(line, 0) << k.prefix;
    std::unique_ptr<ProductionTypeSet> set(new ProductionTypeSet);
    std::string error;
    EXPECT_EQ(ParseProductionTypes(edited, "production_types.txt", ShippedWeapons(), set.get(), &error), 0) << k.prefix;
    EXPECT_NE(error.find("production_types.txt:" + std::to_string(line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(k.expect), std::string::npos) << error;
  }
}

}  // namespace
