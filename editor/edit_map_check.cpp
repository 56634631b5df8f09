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

int IsOwner(int owner) { return owner >= 1 && owner <= kNeutralOwner; }

std::string NationName(int index) { return FormatEditorString(kStrNationFirst + index, nullptr); }

// The header's state and settings that a map holds one right value of, when the game's loader
// refuses what it holds: the editor's maps are 48 hexes wide, a map file starts no game in
// progress (turn, nation in charge, phase and sight nation 0), the game plays at most 100 turns
// and lets a nation hold at most 40 parties (the values of a new map and of a map just loaded).
void RepairHeaderValues() {
  GameHeader* h = reinterpret_cast<GameHeader*>(MapData::GetImage() + kMapOffsetHeader);
  if (h->mapSize < 1 || h->mapSize > kMapSize) h->mapSize = kMapSize;
  if (h->turnLimit > kTurnStatsTurns - 1) h->turnLimit = kTurnStatsTurns - 1;
  if (h->turn > kTurnStatsTurns - 1) h->turn = 0;
  if (h->nationInCharge > kNationCount) h->nationInCharge = 0;
  if (h->phase > kPhaseProduction) h->phase = kPhaseTurnStart;
  if (h->sightNation > kNationCount) h->sightNation = 0;
  if (h->unitLimit > kPartySlotsPerNation) h->unitLimit = kPartySlotsPerNation;
}

// The values the game's loader refuses that are left once the repairs ran, one message each,
// in table order. With `hexesReported` the hex pass has already stopped at a hex and repaired
// nothing after it: the hexes and sites are its to report. Of the hexes and of the sites only
// the first fault is told, as the hex pass tells only its first. 1 when there is none.
int CheckLoaderValues(std::string* text, int hexesReported) {
  RepairHeaderValues();
  int clean = 1, hexTold = 0, siteTold = 0;
  for (const MapImageFault& fault : ListMapImageFaults(MapData::GetImage(), kGamePlaceLabelCount)) {
    clean = 0;
    if (fault.table == kFaultHex || fault.table == kFaultSite) {
      int& told = fault.table == kFaultHex ? hexTold : siteTold;
      if (hexesReported || told) continue;
      told = 1;
    }
    Append(text, DescribeMapFault(fault));
  }
  return clean;
}

}  // namespace

std::string DescribeMapFault(const MapImageFault& fault) {
  char message[320];
  const int v = fault.value, x = v & 0xFF, y = v >> 8;
  switch (fault.table) {
    case kFaultHeader: {
      static const char* const kNames[] = {"マップの大きさ", "ターン制限", "ターン", "担当国",
                                           "フェイズ", "表示する国", "部隊数の上限"};
      const int k = fault.field - kFaultMapSize;
      snprintf(message, sizeof message, "マップの%s（値 %d）が正しくありません。",
               k >= 0 && k < (int)(sizeof kNames / sizeof kNames[0]) ? kNames[k] : "設定", v);
      break;
    }
    case kFaultSite: {
      const SiteRecord* site = MapData::GetImageSites() + (fault.record % kSiteCount);
      if (fault.field == kFaultSitePosition) {
        snprintf(message, sizeof message, "建物データ %d の位置（X=%d,Y=%d）がマップの外にあります。", fault.record, x,
                 y);
      } else {
        static const char* const kNames[] = {"種類", "所有国", "位置", "格納数", "格納部隊", "勝利条件ラベル"};
        const int k = fault.field - kFaultSiteKind;
        snprintf(message, sizeof message,
                 "建物データ %d（X=%d,Y=%d）の%s（値 %d）が正しくありません。一度建物を削除し再度置きなおしてください。",
                 fault.record, site->x, site->y, k >= 0 && k < 6 ? kNames[k] : "設定", v);
      }
      break;
    }
    case kFaultNation: {
      const std::string nation = NationName(fault.record & 3);
      if (fault.field == kFaultCapital) {
        snprintf(message, sizeof message, "%s国の首都の位置（X=%d,Y=%d）がマップの外にあります。", nation.c_str(), x, y);
      } else {
        const char* what = fault.field == kFaultController  ? "プレイヤーの設定"
                           : fault.field == kFaultThinkLevel ? "思考の設定"
                                                             : "生産タイプ";
        snprintf(message, sizeof message, "%s国の%s（値 %d）が正しくありません。マップ設定で選び直してください。",
                 nation.c_str(), what, v);
      }
      break;
    }
    case kFaultHex: {
      const int hx = fault.record % kMapSize, hy = fault.record / kMapSize;
      if (fault.field == kFaultHexOwner) {
        snprintf(message, sizeof message,
                 "X=%d,Y=%d の所有国（値 %d）が正しくありません。一度建物を削除し再度置きなおしてください。", hx, hy, v);
      } else {
        const char* what = fault.field == kFaultTerrain ? "地形" : fault.field == kFaultHexParty ? "部隊" : "建物番号";
        snprintf(message, sizeof message, "X=%d,Y=%d の%s（値 %d）が正しくありません。%s", hx, hy, what, v,
                 fault.field == kFaultTerrain ? "削除し再度置きなおしてください。" : "");
      }
      break;
    }
    default:
      snprintf(message, sizeof message,
               "座標ラベル %d の位置（X=%d,Y=%d）がマップの外にあります。削除し再度置きなおしてください。", fault.record,
               x, y);
      break;
  }
  return message;
}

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
      // A hex without a nation of its own (none, or a value no owner has) takes the record's,
      // unless that is no owner either: an owner the game refuses is never passed on.
      if (!IsOwner(hex->owner) && row != kNoIndex && (hex->owner == 0 || IsOwner(sites[row].owner)))
        hex->owner = sites[row].owner;
      if (hex->owner > kNeutralOwner) {
        *text = DescribeMapFault({kFaultHex, y * kMapSize + x, kFaultHexOwner, hex->owner, 0});
        return 0;
      }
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
  const int hexesClean = CheckEditorMapHexes(&hexMessage);
  if (!hexesClean) {
    Append(text, hexMessage);
    clean = 0;
  }
  if (!CheckLoaderValues(text, !hexesClean)) clean = 0;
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
