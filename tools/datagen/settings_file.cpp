// settings_file.cpp -- writes "ovwin.ini" for the ready-to-run folder: no base folder is named,
// so the game takes its program folder, which holds the data, wherever the folder is put.
#include "tools/datagen/settings_file.h"

namespace {

struct Switch {
  const char* key;
  int value;
};
// The environment switches with their defaults, in the settings record's order.
const Switch kSwitches[] = {
    {"RealFightSw", 1}, {"RealFightStatus", 0}, {"OthercountriesRealFightSw", 1}, {"CntSw", 1},
    {"BombSw", 1},      {"PartySw", 1},         {"BuildSw", 1},                   {"WinSw", 1},
    {"FontStatus", 0},  {"WindowSw", 1},        {"WindowStatus", 0},              {"PosStatus", 3},
    {"MusicSw", 1},     {"SoundEffectSw", 1},   {"ChimeSw", 1},                   {"ChimeCnt", 1},
    {"ChimeSelect", 0}, {"ScrollWidth", 8},     {"ToolStatus", 0},                {"CommandStatus", 0},
    {"AlameCount", 1},  {"HexFrame", 0},
};

}  // namespace

const char* const kBaseSubFolders[] = {"run", "real", "realbg", "map", "fire", "chime", "save", nullptr};

std::string BuildSettingsText() {
  std::string t = "[DI dar Udizuza]\r\n";
  t += "Version=1.00 Rel2\r\n";
  // The weapon photographs' folder, relative so that it holds wherever the folder is put: the
  // editor reads only this key and takes a relative folder from the program folder.
  t += "WeaponPath=real\\\r\n";
  for (const Switch& s : kSwitches) t += std::string(s.key) + "=" + std::to_string(s.value) + "\r\n";
  return t;
}
