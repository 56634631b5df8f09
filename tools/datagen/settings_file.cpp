// settings_file.cpp -- writes "ovwin.ini" so that the game starts from the ready-to-run folder
// without any registry entry: the program folder is also the base folder.
#include "tools/datagen/settings_file.h"

namespace {

// The longest base folder that leaves room in a 259-byte folder field for a sub-folder
// ("BackgroundPath" = base + "realbg\") and a file name of up to 32 bytes.
const size_t kMaxBaseFolder = 259 - 1 - 7 - 32;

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

int MakeBaseFolderPath(const std::string& outFolder, std::string* base, std::string* error) {
  std::string path;
  if (outFolder.size() >= 3 && ((outFolder[0] | 0x20) >= 'a' && (outFolder[0] | 0x20) <= 'z') && outFolder[1] == ':' &&
      (outFolder[2] == '\\' || outFolder[2] == '/')) {
    path = outFolder;
  } else if (!outFolder.empty() && outFolder[0] == '/') {
    path = "Z:" + outFolder;
  } else {
    *error = "--out " + outFolder + ": the settings file needs an absolute folder";
    return 0;
  }
  for (char& c : path)
    if (c == '/') c = '\\';
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  path += '\\';
  if (path.size() > kMaxBaseFolder) {
    *error = "--out " + outFolder + ": the folder is longer than the game's folder settings allow (" +
             std::to_string(kMaxBaseFolder) + " bytes)";
    return 0;
  }
  for (char c : path) {
    if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x80) {
      *error = "--out " + outFolder + ": the folder must be plain ASCII for the settings file";
      return 0;
    }
  }
  *base = path;
  return 1;
}

std::string BuildSettingsText(const std::string& baseFolder) {
  std::string t = "[DI dar Udizuza]\r\n";
  t += "Version=1.00 Rel2\r\n";
  t += "CDROMDrive=" + baseFolder + "\r\n";
  // The weapon photographs' folder, relative so that it holds wherever the folder is put: the
  // editor reads only this key and takes a relative folder from the program folder.
  t += "WeaponPath=real\\\r\n";
  for (const Switch& s : kSwitches) t += std::string(s.key) + "=" + std::to_string(s.value) + "\r\n";
  return t;
}
