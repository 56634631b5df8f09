// edit_map_settings.cpp -- the map settings dialog's buffer: filled from the map, written back on
// OK, the alliance groups, the comment line ends and the budget text.
#include "editor/edit_map_settings.h"

#include <cstring>
#include <string>

#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "support/sjis_text.h"

// Carries the map's settings into a MapSettingsBuffer, applies the rules for editing it, and
// carries it back to the map. Comments go through ConvertLineEnds both ways, and the inward
// conversion is repeated later to learn whether a box was edited. That works only while the map
// still holds the comments the buffer was filled from, so GetCutEditedComments has to run before
// WriteMapSettingsBuffer. Nation values are reached through the nation MapData has selected, so
// SelectNation(n + 1) precedes them in both directions.
int ConvertLineEnds(const char* text, int limit, int mode, char* out, int outSize) {
  if (!out || outSize <= 0) return 0;
  const int cap = outSize - 1 < kMapCommentLimit ? outSize - 1 : kMapCommentLimit;
  int n = 0;
  if (text) {
    for (int i = 0; i < limit && text[i];) {
      const unsigned char c = (unsigned char)text[i];
      if (IsSjisLeadByte(c)) {
        if (i + 1 >= limit || !text[i + 1]) break;  // a lead byte at the end is dropped
        if (n + 2 > cap) break;
        out[n++] = text[i];
        out[n++] = text[i + 1];
        i += 2;
      } else if (mode == kLineEndsToEditBox && c == '\n') {
        // The pair goes in whole or the copy ends: with n at 511 and a cap of 512, the CR would
        // fit but its LF would not.
        if (n + 2 > cap) break;
        out[n++] = '\r';
        out[n++] = '\n';
        i++;
      } else if (mode == kLineEndsToMap && c == '\r' && i + 1 < limit && text[i + 1] == '\n') {
        if (n + 1 > cap) break;
        out[n++] = '\n';
        i += 2;
      } else {
        if (n + 1 > cap) break;
        out[n++] = (char)c;
        i++;
      }
    }
  }
  out[n] = 0;
  return n;
}

int PlayerKindFromController(int controller) {
  switch (controller) {
    case kControllerHuman: return 1;
    case kControllerComputer: return 2;
    default: return 0;
  }
}

// Controllers other than person and computer become kind 0 on filling, so an OK writes them back
// as kControllerNone1.
int ControllerFromPlayerKind(int kind) { return kind == 1 ? kControllerHuman : kind == 2 ? kControllerComputer : kControllerNone1; }

// Not the inverse of ThinkLevelFromMode: a stored level 2 opens as mode 1, and an OK with the
// button left alone stores 1.
int ThinkModeFromLevel(int level) { return level == 0 ? 0 : 1; }

int ThinkLevelFromMode(int mode) { return mode >= 0 && mode <= 2 ? mode : 1; }

void FillMapSettingsBuffer(MapSettingsBuffer* buffer) {
  memset(buffer, 0, sizeof *buffer);
  SjisCopy(buffer->name, sizeof buffer->name, MapData::GetName().c_str());
  ConvertLineEnds(MapData::GetComment(0).c_str(), kMapCommentLimit, kLineEndsToEditBox, buffer->comment,
                  sizeof buffer->comment);
  buffer->searchFlag = (u8)MapData::GetSearchFlag();
  buffer->typeChangeable = (u8)MapData::GetTypeChangeable();
  buffer->level = (u8)MapData::GetLevel();
  for (int n = 0; n < 4; n++) {
    MapSettingsNation& block = buffer->nations[n];
    MapData::SelectNation(n + 1);
    SjisCopy(block.name, sizeof block.name, MapData::GetNationName().c_str());
    block.productionType = (u8)MapData::GetNationProductionType();
    block.budget = MapData::GetNationFunds();
    block.playerKind = (u8)PlayerKindFromController(MapData::GetNationController());
    block.thinkMode = (u8)ThinkModeFromLevel(MapData::GetNationThinkLevel());
    block.allianceBits = (u8)MapData::GetNationAlliance();
    ConvertLineEnds(MapData::GetComment(n + 1).c_str(), kMapCommentLimit, kLineEndsToEditBox, block.comment,
                    sizeof block.comment);
    if (NationRecord* nations = MapData::GetImageNations()) nations[n].byte40 = block.thinkMode == 0 ? 1 : 0;
  }
}

namespace {

const char* CommentText(const MapSettingsBuffer* buffer, int index) {
  return index == 0 ? buffer->comment : buffer->nations[index - 1].comment;
}

// Comment `index` of the map as its box shows it (line ends converted, cut at 512 bytes).
void ShownComment(int index, char out[kMapCommentLimit + 1]) {
  ConvertLineEnds(MapData::GetComment(index).c_str(), kMapCommentLimit, kLineEndsToEditBox, out, kMapCommentLimit + 1);
}

// 1 when the box holds comment `index` as it was shown: the person did not touch it.
int CommentUntouched(const MapSettingsBuffer* buffer, int index) {
  // Compares with a fresh conversion of the map's comment, so it must run before SetComment for
  // that index; text changed and then typed back counts as untouched.
  char shown[kMapCommentLimit + 1];
  ShownComment(index, shown);
  return strcmp(shown, CommentText(buffer, index)) == 0;
}

// 1 when the box shows comment `index` whole (converted back it is the map's comment again).
int CommentShownWhole(int index) {
  char shown[kMapCommentLimit + 1], back[kMapCommentLimit + 1];
  ShownComment(index, shown);
  // Cutting shows up as a difference: 300 LF bytes need 600 in the box, only 256 pairs fit, and
  // these convert back to 256 LF.
  ConvertLineEnds(shown, (int)sizeof shown, kLineEndsToMap, back, sizeof back);
  return strcmp(back, MapData::GetComment(index).c_str()) == 0;
}

// An edited comment into the map; an untouched one keeps the map's bytes as they are.
void WriteComment(const MapSettingsBuffer* buffer, int index) {
  if (CommentUntouched(buffer, index)) return;
  char text[kMapCommentLimit + 1];
  ConvertLineEnds(CommentText(buffer, index), kMapCommentLimit + 1, kLineEndsToMap, text, sizeof text);
  MapData::SetComment(index, text);
}

}  // namespace

int GetCutEditedComments(const MapSettingsBuffer* buffer) {
  int cut = 0;
  // Both conditions are needed: a comment shown whole loses nothing, and WriteComment skips an
  // untouched one. Comments 0 and 2 give 1 | 4 = 5.
  for (int index = 0; index < kMapCommentCount; index++)
    if (!CommentShownWhole(index) && !CommentUntouched(buffer, index)) cut |= 1 << index;
  return cut;
}

std::string DescribeCutComments(int cut) {
  static const char* const kNames[kMapCommentCount] = {"マップ", "BLUE", "RED", "GREEN", "YELLOW"};
  std::string names;
  for (int index = 0; index < kMapCommentCount; index++)
    if (cut & (1 << index)) names += std::string(names.empty() ? "" : "、") + kNames[index];
  if (names.empty()) return "";
  return "次のコメントは長いため、改行を含めて512バイトまでしか表示されていません：" + names +
         "\n編集したコメントは表示されている分だけが保存され、その先は失われます。よろしいですか？";
}

void WriteMapSettingsBuffer(const MapSettingsBuffer* buffer) {
  // Taken before the first setter, since MarkModifiedIfMapChanged needs the old bytes to compare
  // with.
  const std::vector<uint8_t> before = SnapshotEditorMap();
  MapData::SetName(buffer->name);
  WriteComment(buffer, 0);
  MapData::SetSearchFlag(buffer->searchFlag);
  MapData::SetTypeChangeable(buffer->typeChangeable);
  MapData::SetLevel(buffer->level);
  for (int n = 0; n < 4; n++) {
    const MapSettingsNation& block = buffer->nations[n];
    MapData::SelectNation(n + 1);
    MapData::SetNationName(block.name);
    MapData::SetNationProductionType(block.productionType);
    MapData::SetNationFunds(block.budget);
    MapData::SetNationController(ControllerFromPlayerKind(block.playerKind));
    MapData::SetNationThinkLevel(ThinkLevelFromMode(block.thinkMode));
    if (NationRecord* nations = MapData::GetImageNations()) nations[n].byte40 = block.thinkMode == 0 ? 1 : 0;
    MapData::SetNationAlliance(block.allianceBits);
    WriteComment(buffer, n + 1);
  }
  MarkModifiedIfMapChanged(before);
}

void SetMapSettingsAlliance(MapSettingsBuffer* buffer, int k, int checked) {
  const int page = buffer->page & 3;
  if (k < 0 || k > 3 || k == page) return;  // the page's own box is disabled
  u8* bits[4];
  for (int i = 0; i < 4; i++) bits[i] = &buffer->nations[i].allianceBits;
  u8& own = *bits[page];
  // With page 0 alone (binary 0001) and k = 2 allied to 3 (1100), own becomes 0101, then takes in
  // nation 2's bits as 1101; the loop gives that mask to nations 0, 2 and 3.
  if (checked) {
    own |= (u8)(1 << k);
    *bits[k] |= own;
    own |= *bits[k];
    for (int i = 0; i < 4; i++)
      if (own & (1 << i)) *bits[i] |= own;
  } else {
    // The link is cleared in both directions for every remaining member: in a group of 0, 1 and 2
    // (0111), page 0 unchecking 1 leaves 0 and 2 with 0101 and nation 1 with 0010.
    own &= (u8)~(1 << k);
    *bits[k] &= (u8)~(1 << page);
    for (int i = 0; i < 4; i++)
      if (own & (1 << i)) {
        *bits[i] &= (u8)~(1 << k);
        *bits[k] &= (u8)~(1 << i);
      }
  }
}

s32 ParseBudgetText(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  if (*p < '0' || *p > '9') return 0;
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so the value is at most 2147483647 before the next multiplication
    // and long long cannot overflow.
    if (value > 0x7FFFFFFFLL) return 0;
    p++;
  }
  while (*p == ' ' || *p == '\t') p++;
  // Anything after the trailing blanks makes the whole text invalid: "12 3" gives 0, not 12.
  return *p ? 0 : (s32)value;
}
