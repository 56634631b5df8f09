// production_types.h -- production_types.txt (16 named types of three weapon lists) into the
// 16 ProductionType of product.zrp.
#pragma once

#include <string>
#include <vector>

#include "game/game_records.h"
#include "tools/datagen/weapon_catalogue.h"

enum {
  kProductionTypeSlots = 16,
  kProductionFileBytes = 16 + kProductionTypeSlots * 76,  // 1,232 bytes
  kProductionListLength = 20,
};

// The parsed types and their UTF-8 names.
struct ProductionTypeSet {
  ProductionType types[kProductionTypeSlots];
  std::string names[kProductionTypeSlots];
};

// Parses and checks the text of production_types.txt: sections "[type N]" (0-15, each once)
// with the keys name, air, ground and sea; list entries are weapon names or indices of the
// catalogue, each producible and of the list's altitude. Returns 1, or 0 with a message naming
// the file and line.
int ParseProductionTypes(const std::string& text, const std::string& source, const WeaponCatalogue& weapons,
                         ProductionTypeSet* out, std::string* error);

// 1 when the type lists at least one weapon (only such types are offered to the players).
int ProductionTypeHasWeapons(const ProductionType& type);

// The bytes of product.zrp: the header "ZRPRDCT" and the 16 types.
std::vector<u8> BuildProductionFile(const ProductionTypeSet& set);
