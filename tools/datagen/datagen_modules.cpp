// datagen_modules.cpp -- the module list of tavdatagen and the modules that write the weapon
// catalogue, the production types, the maps and the settings file with the base folders.
//
// The computer player's think programs ("THINKCMD.PRM") are a module of their own
// (think_programs.cpp), run after the production types.
#include "tools/datagen/datagen_modules.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/disk_file.h"
#include "tools/datagen/help_pages.h"
#include "tools/generated_file.h"
#include "tools/datagen/map_source.h"
#include "tools/datagen/settings_file.h"
#include "tools/datagen/source_text.h"
#include "tools/datagen/think_programs.h"

namespace fs = std::filesystem;

namespace {

int RunWeaponModule(DatagenContext* c, std::string* error) {
  std::string text;
  if (!ReadSourceFile(c->dataFolder + "/weapons.tsv", &text, error)) return 0;
  if (!ParseWeaponCatalogue(text, "weapons.tsv", &c->weapons, error)) return 0;
  std::vector<u8> bytes = BuildWeaponFile(c->weapons);
  return WriteOutputFile(*c, "WEAPON.PRM", bytes.data(), bytes.size(), error);
}

int RunProductionModule(DatagenContext* c, std::string* error) {
  std::string text;
  if (!ReadSourceFile(c->dataFolder + "/production_types.txt", &text, error)) return 0;
  if (!ParseProductionTypes(text, "production_types.txt", c->weapons, &c->types, error)) return 0;
  std::vector<u8> bytes = BuildProductionFile(c->types);
  return WriteOutputFile(*c, "product.zrp", bytes.data(), bytes.size(), error);
}

// Every data/maps/<name>.txt becomes map/<name>.ozm, in name order.
int RunMapModule(DatagenContext* c, std::string* error) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(c->dataFolder + "/maps", ec))
    if (e.path().extension() == ".txt") sources.push_back(e.path());
  if (ec || sources.empty()) {
    *error = c->dataFolder + "/maps: no map sources";
    return 0;
  }
  std::sort(sources.begin(), sources.end());
  for (const fs::path& p : sources) {
    std::string text, name = "maps/" + p.filename().string();
    std::vector<u8> image;
    if (!ReadSourceFile(p.string(), &text, error) ||
        !ConvertMapSource(text, name, c->weapons, c->types, &image, error) ||
        !WriteOutputFile(*c, "map/" + p.stem().string() + ".ozm", image.data(), image.size(), error))
      return 0;
  }
  return 1;
}

// The base folder's sub-folders and the settings file (the folder is its own base folder).
int RunSettingsModule(DatagenContext* c, std::string* error) {
  for (int i = 0; kBaseSubFolders[i]; i++) {
    std::error_code ec;
    fs::create_directories(fs::path(c->outFolder) / kBaseSubFolders[i], ec);
    if (ec) {
      *error = c->outFolder + "/" + kBaseSubFolders[i] + ": cannot be created";
      return 0;
    }
  }
  std::string text = BuildSettingsText();
  return WriteOutputFile(*c, "ovwin.ini", text.data(), text.size(), error);
}

}  // namespace

const DatagenModule kDatagenModules[] = {
    {"weapons", RunWeaponModule},
    {"production types", RunProductionModule},
    {"think programs", RunThinkProgramModule},  // THINKCMD.PRM, the computer player's programs
    {"maps", RunMapModule},
    {"settings", RunSettingsModule},
    {"help pages", RunHelpModule},  // help/, the pages the help commands open
    {nullptr, nullptr},
};

int RunDatagenModules(DatagenContext* context, std::string* error) {
  for (const DatagenModule* m = kDatagenModules; m->name; m++) {
    if (!m->run(context, error)) {
      *error = std::string(m->name) + ": " + *error;
      return 0;
    }
  }
  return 1;
}

int WriteOutputFile(const DatagenContext& context, const std::string& relative, const void* data, size_t size,
                    std::string* error) {
  fs::path path = fs::path(context.outFolder) / relative;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec || !WriteGeneratedFile(path.string().c_str(), data, (uint32_t)size)) {
    *error = path.string() + ": cannot be written";
    return 0;
  }
  return 1;
}
