// settings.h -- the game's settings: "ovwin.ini" in the program folder, section
// "DI dar Udizuza", with the registry's install folder as the fallback for the base folder.
//
// ReadSettings fills the SettingsRecord (in the force block of the game tables) when the main
// frame is created; WriteSettings writes it back when the frame is destroyed, but only after a
// read that succeeded, so a failed start never overwrites the person's file. The program works
// on a live copy of the 22 environment switches (GetEnvironmentSettings), which the environment
// dialog edits; WriteSettings copies it back into the record. Every folder is kept with its
// trailing backslash; a folder that would not fit its 259 bytes is refused, never cut.
#pragma once

#include <cstddef>

#include "game/game_records.h"

#pragma pack(push, 1)

// WindowPoint, 12 bytes: where a managed window was (x = -1: no position) and its state
// (0 closed by the person, 1 open, 2 minimised, 3 maximised).
struct WindowPoint {
  s32 x;
  s32 y;
  s32 state;
};

// EnvironmentSettings, 22 bytes: one byte per switch, in the order of their keys.
struct EnvironmentSettings {
  u8 realFightSw;                // "RealFightSw" battle animation
  u8 realFightStatus;            // "RealFightStatus"
  u8 othercountriesRealFightSw;  // "OthercountriesRealFightSw" battles of other nations too
  u8 cntSw;                      // "CntSw" unit labels
  u8 bombSw;                     // "BombSw"
  u8 partySw;                    // "PartySw"
  u8 buildSw;                    // "BuildSw" building labels
  u8 winSw;                      // "WinSw" victory labels
  u8 fontStatus;                 // "FontStatus"
  u8 windowSw;                   // "WindowSw" window snapping
  u8 windowStatus;               // "WindowStatus"
  u8 posStatus;                  // "PosStatus"
  u8 musicSw;                    // "MusicSw"
  u8 soundEffectSw;              // "SoundEffectSw"
  u8 chimeSw;                    // "ChimeSw"
  u8 chimeCnt;                   // "ChimeCnt"
  u8 chimeSelect;                // "ChimeSelect"
  u8 scrollWidth;                // "ScrollWidth" map scrolling step (never written back)
  u8 toolStatus;                 // "ToolStatus"
  u8 commandStatus;              // "CommandStatus"
  u8 alameCount;                 // "AlameCount"
  u8 hexFrame;                   // "HexFrame" hex frames on the map (never written back)
};

enum { kSettingsTextSize = 259, kFolderCount = 9, kWindowPointCount = 14, kEnvironmentSwitchCount = 22 };

// SettingsRecord, 2,852 bytes.
struct SettingsRecord {
  char version[16];                            // "Version", always "1.00 Rel2"
  char baseFolder[kSettingsTextSize];          // "CDROMDrive"
  char folders[kFolderCount][kSettingsTextSize];  // FolderIndex order
  s32 sizes[3][2];                             // "ZrWinSize", "ViewWinSize", "PartyTblSize"
  WindowPoint points[kWindowPointCount];       // by window slot, "HqPoint" ... "MainPoint"
  EnvironmentSettings environment;             // the record's copy of the switches
  s32 debugFlag;                               // "DebugFlag"
  s32 halvik;                                  // "Halvik"
  s32 nationOverrides[4];                      // "Blue", "Red", "Green", "Yellow"
  s32 unused2844;
  s32 scoutFlag;                               // "ScoutFlag"
};

#pragma pack(pop)

static_assert(sizeof(WindowPoint) == 12, "WindowPoint");
static_assert(sizeof(EnvironmentSettings) == 22, "EnvironmentSettings");
static_assert(sizeof(SettingsRecord) == 2852, "SettingsRecord");
static_assert(offsetof(SettingsRecord, baseFolder) == 16 && offsetof(SettingsRecord, folders) == 275 &&
                  offsetof(SettingsRecord, sizes) == 2606 && offsetof(SettingsRecord, points) == 2630 &&
                  offsetof(SettingsRecord, environment) == 2798 && offsetof(SettingsRecord, debugFlag) == 2820 &&
                  offsetof(SettingsRecord, nationOverrides) == 2828 && offsetof(SettingsRecord, scoutFlag) == 2848,
              "SettingsRecord offsets");

// Folder numbers k of GetFolderPath and friends.
enum FolderIndex {
  kFolderZr = 0,          // "ZrPath", base + "run\"
  kFolderWeapon = 1,      // "WeaponPath", base + "real\"
  kFolderBackground = 2,  // "BackgroundPath", base + "realbg\"
  kFolderMusic = 3,       // "MusicPath", the program folder
  kFolderMapImage = 4,    // "MapImagePath", base + "map\"
  kFolderFire = 5,        // "FirePath", base + "fire\"
  kFolderMapFile = 6,     // "MapFilePath", base + "map\"
  kFolderGameFile = 7,    // "GameFilePath", program folder + "save\"
  kFolderChime = 8,       // "ChimePath", base + "chime\"
};

// A size that was never stored reads as this, twice.
const s32 kNoWindowSize = (s32)0x80000000u;

extern const char kSettingsFileName[];  // "ovwin.ini"
extern const char kSettingsSection[];   // "DI dar Udizuza"
extern const char kSettingsVersion[];   // "1.00 Rel2"
extern const char kInstallRegistryKey[];    // under HKEY_LOCAL_MACHINE
extern const char kInstallRegistryValue[];  // "OVTPATH"

// Reads the settings file of the program folder into the SettingsRecord and the live switches.
// A number, size, position or switch that is not a whole number, or lies outside what it may be,
// reads as its default (and is written back as that). The base folder is "CDROMDrive" as
// written, else the registry's install folder, else the program folder when it holds a "map"
// folder; with the registry's every folder but "MusicPath" takes its default, with the program
// folder every folder does. Returns 0 when
// there is no usable base folder (none of the three, or one too long for its field) or a folder
// default would not fit; the program then ends (ShowMissingBaseFolderMessage says why).
int ReadSettings();
// Writes the settings back (the keys the person may not change by hand stay as typed). With the
// program folder as the base, "CDROMDrive" is not written, so the folder works wherever it is
// moved. Returns 1 when written; 0 when nothing was written because no read succeeded, or a
// write failed.
int WriteSettings();
// The box of a start without a base folder (no owner, error icon): where the settings file is
// and what to write into it.
void ShowMissingBaseFolderMessage();
// Holds the saved window places and sizes to a screen of the given size, before any window is
// placed: a position a whole screen or more away from it, where no part of any window could
// show, becomes "no position" (the window takes its first place), and a size larger than the
// screen becomes the screen's. So what is written back at exit is sound even for a window the
// run never opened. Nothing for a screen size of 0 or less.
void HoldWindowSettingsToScreen(int screenWidth, int screenHeight);
// 1 after a successful ReadSettings, 0 before one and after a failed one.
int HaveSettingsBeenRead();

// The live switches that every user reads and the environment dialog edits.
EnvironmentSettings* GetEnvironmentSettings();

// The address of folder k (also stored through `out` when given); null for k outside 0-8.
char* GetFolderPath(int k, char** out);
// Copies `path` into folder k; 0 (and nothing changed) for a bad k or a path that does not fit.
int SetFolderPath(int k, const char* path);
// Writes folder k followed by `name` into `destination` of `size` bytes and returns it; null
// (and an empty destination) for a bad k or when the whole path would not fit.
char* MakeFolderFilePath(int k, char* destination, size_t size, const char* name);

// When a game starts: "Blue".."Yellow" 1 make a taking-part nation played by a person
// (controller 2), 2 by the computer (3); "ScoutFlag" 1 sets the fog switch, 2 clears it.
void ApplySettingsOverrides();
