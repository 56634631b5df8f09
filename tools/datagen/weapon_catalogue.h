// weapon_catalogue.h -- the weapon catalogue: weapons.tsv (one readable row per weapon) into
// the 255 WeaponRecord of WEAPON.PRM, with the checks that keep the catalogue playable.
#pragma once

#include <string>
#include <vector>

#include "game/game_records.h"

enum {
  kCatalogueFileBytes = 16 + kWeaponCount * 65,  // 16,591 bytes
  kReachProbeWeapon = 67,                    // the computer player's reachability mover
  kLargeIconCount = 208,                     // sprites of the 32-pixel unit sheet
  kSmallIconCount = 19,                      // sprites of the 16-pixel unit sheet
  kFireSoundCount = 17,                      // fire00.wav - fire16.wav
  kMoveSoundCount = 5,                       // ovse00.wav - ovse04.wav
  kMakerCount = 11,                          // maker nations 0-9 and 10, none
  kPictureSizeCount = 7,
};

// The weapon class table the catalogue follows: each class's altitude (0 air, 1 ground, 2 sea).
int GetWeaponClassAltitude(int weaponClass);

// The parsed catalogue: the records and, per weapon, its UTF-8 name and source line (for
// look-ups and messages).
struct WeaponCatalogue {
  WeaponRecord records[kWeaponCount];
  std::string names[kWeaponCount];
  int lines[kWeaponCount];
};

// Parses and checks the text of weapons.tsv (`source` names it in messages). Returns 1, or 0
// with a message naming the file, the line and the weapon of the first bad row.
int ParseWeaponCatalogue(const std::string& text, const std::string& source, WeaponCatalogue* out,
                         std::string* error);

// The checks that span rows (transform pairs, carriers named by board flags, the probe), run
// by ParseWeaponCatalogue after every row parsed. Returns 1, or 0 with a message.
int CheckWeaponCatalogue(const WeaponCatalogue& catalogue, const std::string& source, std::string* error);

// Finds a weapon by its UTF-8 name or by its decimal index; -1 when none.
int FindWeaponByName(const WeaponCatalogue& catalogue, const std::string& nameOrIndex);

// The bytes of WEAPON.PRM: the header "ZRWPNIN" and the 255 records.
std::vector<u8> BuildWeaponFile(const WeaponCatalogue& catalogue);
