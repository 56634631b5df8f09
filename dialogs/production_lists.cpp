// production_lists.cpp -- ListItemData records and the item painter's layout rules.
#include "dialogs/production_lists.h"

#include <cstdlib>
#include <cstring>

#include "support/sjis_text.h"

namespace {
// Packs what an owner-drawn item needs into a heap record, unpacks it for painting, and computes
// where the item's text and columns go. The record's address travels as the item data, with 0 and
// -1 reserved for no record and list error, so the decoders test for both before following the
// pointer. The painter mode is shared by the whole program and must be set by a dialog before its
// lists are painted.
int g_painterMode = kPainterProduction;
}  // namespace

void SetListPainterMode(int mode) { g_painterMode = mode == kPainterEditor ? kPainterEditor : kPainterProduction; }
int GetListPainterMode() { return g_painterMode; }

ListItemData* MakeListItemData(int iconCode, int available, int nation, int value) {
  ListItemData* data = (ListItemData*)malloc(sizeof(ListItemData));
  if (!data) return nullptr;
  data->bitmap = 0;
  data->iconCode = (int16_t)iconCode;
  // Flag and nation share one word: available with nation 3 gives 256 + 3 = 259, which decodes as
  // 259 >> 8 = 1 and 259 & 0xFF = 3. The nation must therefore fit in the low byte.
  data->availability = (int16_t)((available ? 1 : 0) * 256 + nation);
  data->value = (int16_t)value;
  return data;
}

void FreeListItemDataRecord(intptr_t data) {
  if (data != kListItemNoData && data != kListItemError) free((void*)data);
}

void DecodeListItemData(int32_t* bitmap, int16_t* word, intptr_t data) {
  int32_t b = 0;
  int16_t w = 0;
  if (data == kListItemError) {
    b = -1;
    w = -1;
  } else if (data != kListItemNoData) {
    const ListItemData* record = (const ListItemData*)data;
    b = record->bitmap;
    w = record->availability;
  }
  if (bitmap) *bitmap = b;
  if (word) *word = w;
}

DecodedListItem DecodeListItemFields(intptr_t data) {
  DecodedListItem out = {0, 0, 0, 0, 0};
  if (data == kListItemError) {
    out.bitmap = -1;
    out.available = 0;
    out.nation = 0;
    out.iconCode = 255;
    out.value = 255;
    return out;
  }
  if (data == kListItemNoData) {
    out.iconCode = 255;  // no record: the text alone
    out.value = 255;
    return out;
  }
  const ListItemData* record = (const ListItemData*)data;
  out.bitmap = record->bitmap;
  out.available = (record->availability >> 8) & 0xFF;
  out.nation = record->availability & 0xFF;
  out.iconCode = record->iconCode;
  out.value = record->value;
  return out;
}

int ListItemTextStart(int controlId, int mode, int left) {
  if (controlId == kComboNationality) return left;
  if (controlId == kListControlStock && mode == kPainterProduction) return left + 38;
  return left + 20;
}

// The division is done first, in whole numbers: with an item right of 250, 230 / 3 = 76, so column
// 1 starts 152 pixels after the text start.
int ListItemColumnX(int textStart, int itemRight, int column) { return textStart + column * ((itemRight - 20) / 3 * 2); }

void SplitListItemText(const char* text, char columns[kListColumns][kListColumnBytes + 1]) {
  for (int i = 0; i < kListColumns; i++) columns[i][0] = 0;
  if (!text) return;
  const char* p = text;
  for (int i = 0; i < kListColumns && *p; i++) {
    const char* tab = strchr(p, '\t');
    size_t length = tab ? (size_t)(tab - p) : strlen(p);
    // A plain cut at 25 bytes could split a double-byte character, so the length is fitted to a
    // character boundary.
    size_t keep = SjisFitLength(p, length < (size_t)kListColumnBytes ? length : (size_t)kListColumnBytes);
    memcpy(columns[i], p, keep);
    columns[i][keep] = 0;
    if (!tab) break;
    p = tab + 1;
  }
}

int ListItemDrawsSmallIcon(int controlId, int mode) {
  return controlId == kListControlProducible || (controlId == kListControlStock && mode == kPainterEditor);
}
