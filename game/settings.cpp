// settings.cpp -- reading and writing "ovwin.ini" and the folders it names.
#include "game/settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/game_tables.h"
#include "game/profile_store.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

const char kSettingsFileName[] = "ovwin.ini";
const char kSettingsSection[] = "DI dar Udizuza";
const char kSettingsVersion[] = "1.00 Rel2";
const char kInstallRegistryKey[] = "Software\\Brackwell Corporation\\Orvanta\\1.00.000\\INFO";
const char kInstallRegistryValue[] = "OVTPATH";

namespace {

const char* const kFolderKeys[kFolderCount] = {"ZrPath",       "WeaponPath", "BackgroundPath",
                                               "MusicPath",    "MapImagePath", "FirePath",
                                               "MapFilePath",  "GameFilePath", "ChimePath"};
// The default of each folder below the base folder (null: below the program folder).
const char* const kBaseFolderDefaults[kFolderCount] = {"run\\", "real\\", "realbg\\", nullptr, "map\\",
                                                       "fire\\", "map\\",  nullptr,    "chime\\"};
const char* const kSizeKeys[3] = {"ZrWinSize", "ViewWinSize", "PartyTblSize"};
const char* const kPointKeys[kWindowPointCount] = {
    "HqPoint",    "PartyTblPoint", "ProgressPoint",    "ToolPoint",   "CommandPoint",
    "ViewPoint",  "PartyInfoPoint", "TerrainInfoPoint", "NationPoint", "WeaponPoint",
    "TerrainPoint", "LabelPoint",  "ChatPoint",        "MainPoint"};

struct SwitchKey {
  const char* key;
  int fallback;  // the value when the key is missing, empty, not a number or out of range
  int low, high;  // the values the switch may take
  bool written;  // written back at exit
};
const SwitchKey kSwitches[kEnvironmentSwitchCount] = {
    {"RealFightSw", 1, 0, 1, true},    {"RealFightStatus", 0, 0, 1, true}, {"OthercountriesRealFightSw", 1, 0, 1, true},
    {"CntSw", 1, 0, 1, true},          {"BombSw", 1, 0, 1, true},          {"PartySw", 1, 0, 1, true},
    {"BuildSw", 1, 0, 1, true},        {"WinSw", 1, 0, 1, true},           {"FontStatus", 0, 0, 1, true},
    {"WindowSw", 1, 0, 1, true},       {"WindowStatus", 0, 0, 2, true},    {"PosStatus", 3, 0, 3, true},
    {"MusicSw", 1, 0, 1, true},        {"SoundEffectSw", 1, 0, 1, true},   {"ChimeSw", 1, 0, 1, true},
    {"ChimeCnt", 1, 1, 10, true},      {"ChimeSelect", 0, 0, 4, true},     {"ScrollWidth", 8, 1, 255, false},
    {"ToolStatus", 0, 0, 255, true},   {"CommandStatus", 0, 0, 255, true}, {"AlameCount", 1, 0, 255, true},
    {"HexFrame", 0, 0, 1, false},
};

// The window system's coordinates: what a size or a position can be at all.
const s32 kLeastCoordinate = -32768, kLargestCoordinate = 32767;

enum { kReadBufferSize = 1024 };  // wider than any field, so an overlong value is seen whole

// Where the base folder came from.
enum BaseSource { kBaseFromFile, kBaseFromRegistry, kBaseFromProgramFolder };

EnvironmentSettings g_liveEnvironment = {};
bool g_settingsRead = false;
BaseSource g_baseSource = kBaseFromFile;

std::string SettingsFilePath() { return std::string(GetProgramFolder()) + kSettingsFileName; }

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

// Copies `text` into a field of kSettingsTextSize bytes when it fits with its zero.
bool PutText(char* field, const std::string& text) {
  if (text.size() >= kSettingsTextSize) return false;
  memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

// A whole decimal integer: blanks around it, an optional sign, at least one digit and nothing
// else, within the 32-bit range. 0 (and `out` untouched) for any other text, so that a value
// typed wrong is never taken for a number it happens to start with.
bool ParseWholeInt(const std::string& text, s32* out) {
  size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) i++;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
  bool negative = i < end && text[i] == '-';
  if (i < end && (text[i] == '-' || text[i] == '+')) i++;
  if (i == end) return false;
  long long value = 0;
  for (; i < end; i++) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > 0x80000000LL) return false;
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) return false;
  *out = (s32)value;
  return true;
}

std::string ReadValue(const std::string& file, const char* key) {
  char value[kReadBufferSize];
  ReadProfileString(file.c_str(), kSettingsSection, key, value, sizeof value);
  return value;
}

// An integer key; the fallback when it is missing, empty, not a whole number or outside
// [low, high].
int ReadInt(const std::string& file, const char* key, int fallback, s32 low = (s32)0x80000000u,
            s32 high = 0x7FFFFFFF) {
  s32 value;
  if (!ParseWholeInt(ReadValue(file, key), &value) || value < low || value > high) return fallback;
  return value;
}

// Reads up to `count` comma-separated whole numbers, each within [low[i], high[i]]; a text with
// fewer numbers leaves the missing ones at their fallbacks. When the key is missing or empty, or
// any part is not a number in its range, or there are more parts than `count`, all `count`
// numbers take their fallbacks.
void ReadInts(const std::string& file, const char* key, int count, const s32* fallbacks, const s32* low,
              const s32* high, s32* out) {
  for (int i = 0; i < count; i++) out[i] = fallbacks[i];
  std::string value = ReadValue(file, key);
  if (value.empty()) return;
  s32 parsed[3];
  int n = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (n == count || !ParseWholeInt(part, &parsed[n]) || parsed[n] < low[n] || parsed[n] > high[n]) return;
    n++;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (int i = 0; i < n; i++) out[i] = parsed[i];
}

// The base folder, with a trailing backslash: "CDROMDrive" as written; else the registry's
// install folder; else the program folder when it holds the base folder's "map" folder (the
// ready-to-run folder is both, wherever it was put). Empty when there is none that leaves room
// for every folder below it.
std::string ReadBaseFolder(const std::string& file, BaseSource* source) {
  const size_t longestSuffix = strlen("realbg\\");
  auto fits = [&](const std::string& base) { return base.size() + longestSuffix < kSettingsTextSize; };
  std::string base = ReadValue(file, "CDROMDrive");
  *source = kBaseFromFile;
  if (!base.empty()) {
    if (!EndsWithSeparator(base)) base += '\\';
    if (fits(base)) return base;
  }
  char value[kReadBufferSize];
  if (ReadRegistryString(kInstallRegistryKey, kInstallRegistryValue, value, sizeof value)) {
    base = value;
    if (!EndsWithSeparator(base)) base += '\\';
    if (!fits(base)) return "";
    *source = kBaseFromRegistry;
    return base;
  }
  base = GetProgramFolder();
  if (!fits(base) || !DiskFolderExists((base + "map").c_str())) return "";
  *source = kBaseFromProgramFolder;
  return base;
}

}  // namespace

int ReadSettings() {
  g_settingsRead = false;
  const std::string file = SettingsFilePath();
  SettingsRecord r;
  memset(&r, 0, sizeof r);

  char version[8];  // read as the file has it, then always the program's own version
  ReadProfileString(file.c_str(), kSettingsSection, "Version", version, sizeof version);
  strcpy(r.version, kSettingsVersion);

  BaseSource source = kBaseFromFile;
  std::string base = ReadBaseFolder(file, &source);
  if (base.empty() || !PutText(r.baseFolder, base)) return 0;

  const std::string program = GetProgramFolder();
  for (int k = 0; k < kFolderCount; k++) {
    std::string fallback = kBaseFolderDefaults[k] ? base + kBaseFolderDefaults[k]
                                                  : (k == kFolderGameFile ? program + "save\\" : program);
    if (!PutText(r.folders[k], fallback)) return 0;
    // A base the file does not name: the defaults (from the registry's, "MusicPath" is read; with
    // the program folder nothing is, so folders written at another place are never taken).
    if (source == kBaseFromProgramFolder || (source == kBaseFromRegistry && k != kFolderMusic)) continue;
    std::string value = ReadValue(file, kFolderKeys[k]);
    if (value.empty()) continue;
    if (!EndsWithSeparator(value)) value += '\\';
    PutText(r.folders[k], value);  // a folder too long for its field keeps the default
  }

  // A size is a positive width and height; a position any coordinate a window can have (one
  // off the screen is held to it later, HoldWindowSettingsToScreen); a state 0-3.
  const s32 noSize[2] = {kNoWindowSize, kNoWindowSize};
  const s32 sizeLow[2] = {1, 1}, sizeHigh[2] = {kLargestCoordinate, kLargestCoordinate};
  for (int i = 0; i < 3; i++) {
    s32 v[2];  // the record's fields are packed: read into aligned numbers first
    ReadInts(file, kSizeKeys[i], 2, noSize, sizeLow, sizeHigh, v);
    r.sizes[i][0] = v[0];
    r.sizes[i][1] = v[1];
  }
  const s32 noPoint[3] = {-1, -1, 0};
  const s32 pointLow[3] = {kLeastCoordinate, kLeastCoordinate, 0};
  const s32 pointHigh[3] = {kLargestCoordinate, kLargestCoordinate, 3};
  for (int i = 0; i < kWindowPointCount; i++) {
    s32 v[3];
    ReadInts(file, kPointKeys[i], 3, noPoint, pointLow, pointHigh, v);
    r.points[i] = {v[0], v[1], v[2]};
  }
  u8* switches = reinterpret_cast<u8*>(&r.environment);
  for (int i = 0; i < kEnvironmentSwitchCount; i++) {
    const SwitchKey& k = kSwitches[i];
    switches[i] = (u8)ReadInt(file, k.key, k.fallback, k.low, k.high);
  }

  r.debugFlag = ReadInt(file, "DebugFlag", 0);
  r.halvik = ReadInt(file, "Halvik", 0);
  const char* nationKeys[4] = {"Blue", "Red", "Green", "Yellow"};
  for (int n = 0; n < 4; n++) r.nationOverrides[n] = ReadInt(file, nationKeys[n], 0);
  r.scoutFlag = ReadInt(file, "ScoutFlag", 0);

  *GetSettings() = r;
  g_liveEnvironment = r.environment;
  g_settingsRead = true;
  g_baseSource = source;
  return 1;
}

int WriteSettings() {
  if (!g_settingsRead) return 0;  // never overwrite the person's file with what was not read
  const std::string file = SettingsFilePath();
  const char* f = file.c_str();
  SettingsRecord* r = GetSettings();
  r->environment = g_liveEnvironment;
  char text[64];
  int ok = 1;
  auto put = [&](const char* key, const char* value) { ok &= WriteProfileString(f, kSettingsSection, key, value) ? 1 : 0; };

  put("Version", kSettingsVersion);
  // A base found as the program folder is not written: the file would pin the folder to where it
  // is now, and a copy of it elsewhere would look for its data here. The folders are written (the
  // editor takes "WeaponPath"), and are not read back with such a base.
  if (g_baseSource != kBaseFromProgramFolder) put("CDROMDrive", r->baseFolder);
  for (int k = 0; k < kFolderCount; k++) put(kFolderKeys[k], r->folders[k]);
  for (int i = 0; i < 3; i++) {
    snprintf(text, sizeof text, "%d,%d", (int)r->sizes[i][0], (int)r->sizes[i][1]);
    put(kSizeKeys[i], text);
  }
  for (int i = 0; i < kWindowPointCount; i++) {
    const WindowPoint& p = r->points[i];
    snprintf(text, sizeof text, "%d,%d,%d", (int)p.x, (int)p.y, (int)p.state);
    put(kPointKeys[i], text);
  }
  const u8* switches = reinterpret_cast<const u8*>(&r->environment);
  for (int i = 0; i < kEnvironmentSwitchCount; i++) {
    if (!kSwitches[i].written) continue;  // "ScrollWidth" and "HexFrame" stay as the person typed them
    snprintf(text, sizeof text, "%d", switches[i]);
    put(kSwitches[i].key, text);
  }
  return ok;
}

void HoldWindowSettingsToScreen(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  SettingsRecord* r = GetSettings();
  for (WindowPoint& p : r->points) {
    if (p.x == -1) continue;
    if (p.x <= -screenWidth || p.x >= screenWidth || p.y <= -screenHeight || p.y >= screenHeight) p.x = p.y = -1;
  }
  for (int i = 0; i < 3; i++) {  // a packed record: its sizes are reached by name, never by reference
    if (r->sizes[i][0] != kNoWindowSize && r->sizes[i][0] > screenWidth) r->sizes[i][0] = screenWidth;
    if (r->sizes[i][1] != kNoWindowSize && r->sizes[i][1] > screenHeight) r->sizes[i][1] = screenHeight;
  }
}

int HaveSettingsBeenRead() { return g_settingsRead ? 1 : 0; }

EnvironmentSettings* GetEnvironmentSettings() { return &g_liveEnvironment; }

char* GetFolderPath(int k, char** out) {
  if (k < 0 || k >= kFolderCount) return nullptr;
  char* folder = GetSettings()->folders[k];
  if (out) *out = folder;
  return folder;
}

int SetFolderPath(int k, const char* path) {
  if (k < 0 || k >= kFolderCount || !path) return 0;
  return PutText(GetSettings()->folders[k], path) ? 1 : 0;
}

char* MakeFolderFilePath(int k, char* destination, size_t size, const char* name) {
  if (!destination || size == 0) return nullptr;
  destination[0] = '\0';
  const char* folder = GetFolderPath(k, nullptr);
  if (!folder || !name) return nullptr;
  int n = snprintf(destination, size, "%s%s", folder, name);
  if (n < 0 || (size_t)n >= size) {
    destination[0] = '\0';
    return nullptr;
  }
  return destination;
}

void ApplySettingsOverrides() {
  const SettingsRecord* s = GetSettings();
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; n++) {
    u8 controller = nations[n].controller;
    if (controller == kControllerNone0 || controller == kControllerNone1) continue;
    if (s->nationOverrides[n] == 1) nations[n].controller = kControllerHuman;
    if (s->nationOverrides[n] == 2) nations[n].controller = kControllerComputer;
  }
  if (s->scoutFlag == 1) GetGameHeader()->searchFlag = 1;
  if (s->scoutFlag == 2) GetGameHeader()->searchFlag = 0;
}

void ShowMissingBaseFolderMessage() {
  char text[160 + kSettingsTextSize];
  snprintf(text, sizeof text,
           "データのフォルダが見つかりません。\n%s%s の CDROMDrive に、map フォルダのあるフォルダを書いてください。",
           GetProgramFolder(), kSettingsFileName);
  ShowMessageBox(nullptr, text, "Orvanta", kMbOk | kMbIconError);
}
