// edit_map_check.cpp -- the map check's rules over MapData's map.
#include "editor/edit_map_check.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_map_buffer.h"
#include "editor/edit_windows.h"
#include "game/game_records.h"
#include "game/map_data.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

enum {
  kStrClean = 4,
  kStrNationFirst = 25,
  kStrNotAllied1 = 85,
  kStrNotAllied2 = 86,
  kStrNotAllied3 = 87,
  kStrNoEnemy = 88,
  kStrNoMapName = 91,
  kStrNoNationName = 92,
  kStrNoCapital = 93,
  kStrNoWeapons = 94,
};

const char kCrLf[] = "\r\n";

// The text is empty once single-byte white space and the double-byte space are taken off both
// ends.
bool IsBlankText(const char* text) {
  static const char kWideSpace[] = "　";
  for (size_t i = 0; text[i];) {
    const unsigned char c = (unsigned char)text[i];
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      i++;
    } else if (IsSjisLeadByte(c) && text[i + 1]) {
      if ((unsigned char)text[i] != (unsigned char)kWideSpace[0] || (unsigned char)text[i + 1] != (unsigned char)kWideSpace[1])
        return false;
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// A nation takes part when its controller is neither 0 nor 1.
bool TakesPart(const NationRecord& nation) { return nation.controller != 0 && nation.controller != 1; }

void Append(std::string* text, const std::string& message) {
  *text += message;
  *text += kCrLf;
}

}  // namespace

std::string FormatEditorString(int id, const char* argument) {
  char format[256], out[512];
  LoadStringInto(id, format, sizeof format);
  if (!argument) return format;
  snprintf(out, sizeof out, format, argument);
  return out;
}

int FindSiteAtHex(int x, int y) {
  const SiteRecord* sites = MapData::GetImageSites();
  if (!sites) return kNoIndex;
  for (int i = 0; i < kSiteCount; i++)
    if (sites[i].kind != kSiteFree && sites[i].x == x && sites[i].y == y) return i;
  return kNoIndex;
}

int HasNationCapital(int nation) {
  const SiteRecord* sites = MapData::GetImageSites();
  if (!sites) return 0;
  for (int i = 0; i < kSiteCount; i++)
    if (sites[i].kind == kSiteCapital && sites[i].owner == nation && sites[i].x < kMapSize && sites[i].y < kMapSize)
      return 1;
  return 0;
}

int HasNationWeaponLists(int nation) {
  const NationRecord* nations = MapData::GetImageNations();
  if (!nations || nation < 1 || nation > 4) return 0;
  const NationRecord& r = nations[nation - 1];
  if (r.producible[0][0] == 0 && r.producible[0][1] == 0) return 0;
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 20; i++)
      if (r.producible[k][i] != kNoIndex) return 1;
  return 0;
}

int CheckEditorMapHexes(std::string* text) {
  SiteRecord* sites = MapData::GetImageSites();
  char message[256];
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) {
      HexCell* hex = MapData::GetImageHex(x, y);
      if (!hex) continue;
      if (hex->terrain < kSiteCapital || hex->terrain > kSiteNavalBase) {
        // Plain terrain keeps no site: what is left of one is cleaned silently.
        if (hex->owner != 0 || hex->site != kNoIndex) {
          MapData::DeleteSiteAt(x, y);
          hex->site = kNoIndex;
          hex->owner = 0;
        }
        continue;
      }
      // The record of a site hex: the one its index names when that one stands here, else the
      // first that stands here; a hex without an owner takes the record's.
      int rows[kSiteCount];
      const int standing = FindSiteRowsAt(sites, x, y, rows);
      int row = kNoIndex;
      for (int i = 0; i < standing; i++)
        if (rows[i] == hex->site) row = rows[i];
      if (row == kNoIndex && standing > 0) row = rows[0];
      if (hex->owner == 0 && row != kNoIndex) hex->owner = sites[row].owner;
      if (hex->owner != 0) {
        // A repair changes the record that stands here, or makes one where none does: a hex
        // never gets a second record, and the record says what the hex shows.
        if (row == kNoIndex)
          row = MapData::AddSite(x, y, hex->owner, hex->terrain);
        else
          FitSiteRecordToHex(&sites[row], hex->terrain, hex->owner);
      }
      if (hex->owner == 0 || row == kNoIndex) {
        snprintf(message, sizeof message,
                 "X=%d,Y=%d の建物にデータエラーが発見されました。一度建物を削除し再度置きなおしてください。", x, y);
        *text = message;
        return 0;
      }
      hex->site = (u8)row;
      for (int i = 0; i < standing; i++)
        if (rows[i] != row) FreeSiteRecord(&sites[rows[i]]);
    }
  // A record that no site hex names (one left off the map or under plain terrain) is no site of
  // the map, but the game would count it: it goes.
  for (int i = 0; i < kSiteCount; i++) {
    if (sites[i].kind == kSiteFree) continue;
    const HexCell* hex = MapData::GetImageHex(sites[i].x, sites[i].y);
    if (!hex || hex->site != i || hex->terrain < kSiteCapital || hex->terrain > kSiteNavalBase) FreeSiteRecord(&sites[i]);
  }
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) {
      const HexCell* hex = MapData::GetImageHex(x, y);
      if (hex && (hex->terrain == 0 || hex->terrain > 15)) {
        snprintf(message, sizeof message, "X=%d,Y=%d の地形が認識できていません。削除し再度置きなおしてください。", x, y);
        *text = message;
        return 0;
      }
    }
  return 1;
}

int CheckEditorMap(WindowRef, std::string* text) {
  int clean = 1;
  const NationRecord* nations = MapData::GetImageNations();
  if (!nations) return 0;
  if (IsBlankText(MapData::GetName().c_str())) {
    Append(text, LoadStringShort(kStrNoMapName));
    clean = 0;
  }
  std::string names[5];
  for (int n = 1; n <= 4; n++) names[n] = FormatEditorString(kStrNationFirst + n - 1, nullptr);
  int taking = 0;
  for (int n = 1; n <= 4; n++) {
    const NationRecord& r = nations[n - 1];
    if (!TakesPart(r)) continue;
    taking++;
    char name[17];
    memcpy(name, r.name, 16);
    name[16] = 0;
    if (IsBlankText(name)) Append(text, names[n] + LoadStringShort(kStrNoNationName)), clean = 0;
    if (!HasNationCapital(n)) Append(text, names[n] + LoadStringShort(kStrNoCapital)), clean = 0;
    const s32 funds = r.funds;
    if (funds < 1 || funds > 9999999) Append(text, names[n] + "国の初期予算が1～9999999以外で設定されています。"), clean = 0;
    if (!MapData::GetTypeChangeable() && !HasNationWeaponLists(n))
      Append(text, names[n] + LoadStringShort(kStrNoWeapons)), clean = 0;
  }
  bool haveEnemy = false;
  if (taking > 1) {
    for (int n = 1; n <= 4; n++) {
      if (!TakesPart(nations[n - 1])) continue;
      for (int m = 1; m <= 4; m++)
        if ((nations[n - 1].allianceBits & (1 << (m - 1))) && !TakesPart(nations[m - 1])) {
          Append(text, FormatEditorString(kStrNotAllied1, names[n].c_str()) +
                           FormatEditorString(kStrNotAllied2, names[m].c_str()) + LoadStringShort(kStrNotAllied3));
          clean = 0;
        }
    }
    for (int n = 1; n <= 4 && !haveEnemy; n++)
      for (int m = 1; m <= 4; m++)
        if (m != n && TakesPart(nations[n - 1]) && TakesPart(nations[m - 1]) &&
            !(nations[n - 1].allianceBits & (1 << (m - 1)))) {
          haveEnemy = true;
          break;
        }
  }
  if (!haveEnemy) {
    Append(text, LoadStringShort(kStrNoEnemy));
    clean = 0;
  }
  std::string hexMessage;
  if (!CheckEditorMapHexes(&hexMessage)) {
    Append(text, hexMessage);
    clean = 0;
  }
  return clean;
}

int RunMapCheckText(WindowRef window, std::string* shown) {
  std::string text;
  const std::vector<uint8_t> before = SnapshotEditorMap();
  const int clean = CheckEditorMap(window, &text);
  MarkModifiedIfMapChanged(before);  // the check's repairs are edits of the map
  *shown = clean ? std::string(LoadStringShort(kStrClean)) : text;
  return clean;
}
