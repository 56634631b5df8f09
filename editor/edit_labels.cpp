// edit_labels.cpp -- building and coordinate labels: the dialogs' rules and the list rows.
#include "editor/edit_labels.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_windows.h"
#include "game/game_records.h"
#include "game/map_data.h"
#include "support/sjis_text.h"

namespace {

// Entry 0 stands for site kind 10 and entry 4 for kind 14, so the order here is tied to the range
// check and the "kind - 10" in GetSiteKindLabelName.
const char* const kKindNames[] = {"首都", "都市", "空軍基地", "陸軍基地", "海軍基地"};
const char* const kOwnerNames[] = {"NONE", "青国", "赤国", "緑国", "黄国", "中立"};
const char* const kVictoryOptions[] = {"なし", "首都＋この建物"};

// The common gate for site rows: no loaded image, a row outside 0 to kSiteCount - 1 and a free
// record all give null, which callers treat as "no site". The pointer leads into the map image
// itself, so a write through it changes the map at once.
SiteRecord* UsedSite(int row) {
  SiteRecord* sites = MapData::GetImageSites();
  if (!sites || row < 0 || row >= kSiteCount || sites[row].kind == kSiteFree) return nullptr;
  return &sites[row];
}

int IsPlaceLabelIndex(int index) {
  return index >= 0 && index < kMapBuildLayout.placeLabelCount && MapData::GetImagePlaceLabels() != nullptr;
}

// Pads to three characters, so row 7 becomes "  7" and lines up with row 123.
std::string RowNumber(int row) {
  char text[16];
  snprintf(text, sizeof text, "%3d", row);
  return text;
}

}  // namespace

const char* GetSiteKindLabelName(int kind) { return kind >= 10 && kind <= 14 ? kKindNames[kind - 10] : ""; }
const char* GetSiteOwnerLabelName(int owner) { return owner >= 0 && owner <= 5 ? kOwnerNames[owner] : ""; }
const char* GetVictoryOptionName(int option) { return option == 0 || option == 1 ? kVictoryOptions[option] : ""; }
const char* GetVictoryLimitMessage() { return "勝利条件ラベルは１カ国に４枚までしかつけられません。"; }
const char* GetLabelSettingCaption() { return "ラベル設定"; }

// The site itself is left out of the count, so a site that already has the flag can be saved
// again. With four flagged sites of one owner, editing one of them counts 3 and is allowed;
// flagging a fifth counts 4 and is refused.
int IsVictoryLabelLimitReached(int siteRow) {
  const SiteRecord* site = UsedSite(siteRow);
  const SiteRecord* sites = MapData::GetImageSites();
  if (!site) return 0;
  int count = 0;
  for (int i = 0; i < kSiteCount; i++)
    if (i != siteRow && sites[i].kind != kSiteFree && sites[i].owner == site->owner && sites[i].victoryFlag) count++;
  return count > 3;
}

int OpenSiteLabel(int siteRow, int* victoryEnabled) {
  SiteRecord* site = UsedSite(siteRow);
  *victoryEnabled = 0;
  if (!site) return 0;
  *victoryEnabled = site->owner >= 1 && site->owner <= 4 && site->kind != kSiteCapital;
  // Only a nation's building other than its capital can be a victory-condition site.
  if (!*victoryEnabled && site->victoryFlag) {
    // This takes effect on opening, so cancelling the dialog does not bring the flag back. The
    // write bypasses the snapshot comparison used elsewhere, hence the explicit mark.
    site->victoryFlag = 0;
    MarkEditorDocumentModified();
  }
  return 1;
}

int WriteSiteLabel(int siteRow, const char* name, int victoryOption, int nameShown) {
  if (!UsedSite(siteRow)) return 0;
  // Tested before anything is written, so a refusal leaves the name and shown flag untouched too.
  // Option 0 skips the test, so a flag can be removed even at the limit.
  if (victoryOption && IsVictoryLabelLimitReached(siteRow)) return 0;
  // Must be taken before the first setter, since the comparison at the end needs the old bytes.
  const std::vector<uint8_t> before = SnapshotEditorMap();
  // The three setters below take no row; they act on the site selected here.
  MapData::SelectSite(siteRow);
  MapData::SetSiteName(name ? name : "");
  MapData::SetSiteVictoryFlag(victoryOption ? 1 : 0);
  MapData::SetSiteNameShown(nameShown ? 1 : 0);
  MarkModifiedIfMapChanged(before);
  return 1;
}

int GetSiteLabel(int siteRow, char name[33], int* victoryOption, int* nameShown, int* kind) {
  const SiteRecord* site = UsedSite(siteRow);
  if (!site) return 0;
  // A full 32-byte name has no terminator in the record, so the zero is added in the caller's 33rd
  // byte.
  memcpy(name, site->name, 32);
  name[32] = 0;
  *victoryOption = site->victoryFlag ? 1 : 0;
  *nameShown = site->nameShown ? 1 : 0;
  *kind = site->kind;
  return 1;
}

int OpenPlaceLabelAt(int x, int y) {
  if (!MapData::GetImagePlaceLabels() || x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) return -1;
  return MapData::FindPlaceLabelAt(x, y);
}

int WritePlaceLabel(int index, const char* text, int shown, int setPosition, int x, int y) {
  if (!IsPlaceLabelIndex(index)) return 0;
  const std::vector<uint8_t> before = SnapshotEditorMap();
  if (setPosition) MapData::SetPlaceLabelPos(index, MakePositionWord(x, y));
  char field[33] = {};
  SjisCopy(field, sizeof field, text ? text : "");  // 32 bytes at most, never half a character
  MapData::SetPlaceLabelText(index, field);
  MapData::SetPlaceLabelShown(index, shown ? 1 : 0);
  MarkModifiedIfMapChanged(before);
  return 1;
}

int DeletePlaceLabel(int index) {
  if (!IsPlaceLabelIndex(index)) return 0;
  const std::vector<uint8_t> before = SnapshotEditorMap();
  MapData::ClearPlaceLabel(index);
  MarkModifiedIfMapChanged(before);
  return 1;
}

int GetPlaceLabelXY(int index, int* x, int* y) {
  *x = *y = 255;
  if (!IsPlaceLabelIndex(index)) return 0;
  // The low byte is x and the high byte is y: 0x0503 gives x 3, y 5.
  const u16 word = MapData::GetPlaceLabelPos(index);
  *x = word & 0xFF;
  *y = word >> 8;
  return 1;
}

int IsPlaceLabelListed(int index) {
  const u16 word = MapData::GetPlaceLabelPos(index);
  // The second test rejects a y of 255: 0xFF05 has a valid x of 5 but is still not listed. The
  // index is not checked here, so callers must pass a valid one with a map loaded.
  return (word & 0xFF) != 0xFF && word < 0xFF00;
}

std::string FormatLabelPosition(int x, int y) {
  if (x == 255 || y == 255) return "(--,--)";
  char text[16];
  snprintf(text, sizeof text, "(%2d,%2d)", x, y);
  return text;
}

std::vector<std::vector<std::string>> BuildSiteLabelRows(std::vector<int>* rows) {
  std::vector<std::vector<std::string>> out;
  // Cleared first so that the entries stay parallel to the returned rows, whatever the caller's
  // vector held.
  rows->clear();
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord* s = UsedSite(i);
    if (!s) continue;
    char name[33] = {};
    for (int k = 0; k < 32; k++) name[k] = s->name[k];
    out.push_back({RowNumber(i), GetSiteKindLabelName(s->kind), name, GetSiteOwnerLabelName(s->owner),
                   FormatLabelPosition(s->x, s->y), s->nameShown ? "ON" : "OFF",
                   kVictoryOptions[s->victoryFlag ? 1 : 0]});
    // Skipped free records make list rows and site rows differ: with only sites 0 and 2 in use,
    // list row 1 maps to site 2.
    rows->push_back(i);
  }
  return out;
}

std::vector<std::vector<std::string>> BuildPlaceLabelRows(std::vector<int>* rows) {
  std::vector<std::vector<std::string>> out;
  rows->clear();
  const PlaceLabel* labels = MapData::GetImagePlaceLabels();
  // Without label data both the result and `rows` are empty; the position reads below rely on this
  // check.
  if (!labels) return out;
  for (int i = 0; i < 255; i++) {
    if (!IsPlaceLabelListed(i)) continue;
    const u16 word = MapData::GetPlaceLabelPos(i);
    out.push_back({RowNumber(i), MapData::GetPlaceLabelText(i).c_str(), FormatLabelPosition(word & 0xFF, word >> 8),
                   MapData::GetPlaceLabelShown(i) ? "ON" : "OFF"});
    rows->push_back(i);
  }
  return out;
}
