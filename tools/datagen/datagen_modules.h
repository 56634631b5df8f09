// datagen_modules.h -- tavdatagen's modules: each reads its sources from the data folder and
// writes its files into the ready-to-run folder, in a fixed order (later modules use what the
// earlier ones read).
#pragma once

#include <string>

#include "tools/datagen/production_types.h"
#include "tools/datagen/weapon_catalogue.h"

// What the modules share during one run.
struct DatagenContext {
  std::string dataFolder;  // the readable sources (data/)
  std::string outFolder;   // the ready-to-run program folder, also the game's base folder
  WeaponCatalogue weapons;      // filled by the weapon module
  ProductionTypeSet types;      // filled by the production-type module
};

struct DatagenModule {
  const char* name;
  int (*run)(DatagenContext* context, std::string* error);  // 1, or 0 with a message
};

// The modules in their order, ended by a null name.
extern const DatagenModule kDatagenModules[];

// Runs every module; returns 1, or 0 with the first module's message (prefixed by its name).
int RunDatagenModules(DatagenContext* context, std::string* error);

// Writes bytes to outFolder/relative (creating folders), replacing any old file only when the
// whole write succeeded. Returns 1, or 0 with a message.
int WriteOutputFile(const DatagenContext& context, const std::string& relative, const void* data, size_t size,
                    std::string* error);
