// edit_map_settings.h -- the map settings dialog's buffer and its rules: what it reads from the
// map, what it writes back on OK, the alliance check boxes that merge and split groups, the
// line ends of the comment boxes and the budget text.
//
// Design notes:
//  1. The dialog works on a MapSettingsBuffer only; the map changes only in
//     WriteMapSettingsBuffer (OK). Cancel drops the buffer.
//  2. Comments: the boxes hold 512 bytes with CR LF line ends, so a comment of the map with
//     many line ends is shown cut. A comment the person did not touch (its box holds what was
//     shown) is left in the map byte for byte; an edited one is written as the box holds it,
//     which ends on a character boundary. Before OK writes an edited comment that was shown
//     cut, the dialog says so and lets the person go back (GetCutEditedComments).
//  3. Think mode: the dialog's radio buttons 0 "Hard", 1 "Normal", 2 "Easy" are stored in the
//     nation's think level as they are; a level above 1 opens as "Normal". A new game gives its
//     computer nations their think program anyway, so the value only matters to the editor.
#pragma once

#include <cstddef>
#include <string>

#include "game/game_records.h"

#pragma pack(push, 1)
// One nation's page, 539 bytes.
struct MapSettingsNation {
  char name[17];           // NationRecord name and a zero
  u8 productionType;       // NationRecord byte 59
  s32 budget;              // funds
  u8 playerKind;           // 0 not taking part, 1 person, 2 computer
  u8 thinkMode;            // 0 "Hard", 1 "Normal", 2 "Easy"
  u8 allianceBits;         // NationRecord byte 20
  u8 productionPosition;   // slider 1051 (0-1); not kept in the map
  char comment[513];       // comment n + 1, CR LF line ends
};
// The dialog's buffer, 2,706 bytes.
struct MapSettingsBuffer {
  char name[33];           // GameHeader title and a zero
  char comment[513];       // comment 0, CR LF line ends
  u8 searchFlag;           // GameHeader byte 43
  u8 typeChangeable;       // GameHeader byte 52
  u8 level;                // GameHeader byte 53, 0-9
  u8 page;                 // the nation page shown, 0-3
  MapSettingsNation nations[4];
};
#pragma pack(pop)
static_assert(sizeof(MapSettingsNation) == 539, "MapSettingsNation");
static_assert(sizeof(MapSettingsBuffer) == 2706, "MapSettingsBuffer");
static_assert(offsetof(MapSettingsBuffer, nations) == 550, "MapSettingsBuffer nations");
static_assert(offsetof(MapSettingsNation, comment) == 26, "MapSettingsNation comment");

enum {
  kLineEndsToMap = 0,      // CR LF -> LF
  kLineEndsToEditBox = 1,  // LF -> CR LF
  kMapCommentLimit = 512,
};

// Copies at most `limit` bytes of `text` into `out` (`outSize` >= 1) converting its line ends
// by `mode`; a double-byte character is copied whole and a lead byte at the last position read is
// dropped; the result is cut at 512 bytes (never inside a character or a CR LF) and terminated.
// Returns the bytes written.
int ConvertLineEnds(const char* text, int limit, int mode, char* out, int outSize);

// Player kind <-> NationRecord controller: 2 -> 1 person, 3 -> 2 computer, other -> 0; back
// 0 -> 1, 1 -> 2, 2 -> 3.
int PlayerKindFromController(int controller);
int ControllerFromPlayerKind(int kind);
// Think mode <-> the nation's think level (see the design notes).
int ThinkModeFromLevel(int level);
int ThinkLevelFromMode(int mode);

// Fills the buffer from MapData's map (page 0) and sets each nation's byte 40 to 1 when its
// think mode is "Hard", else 0.
void FillMapSettingsBuffer(MapSettingsBuffer* buffer);
// Writes the buffer into the map (OK); the document counts as modified when the map changed.
// A comment whose box holds what it was shown as stays in the map as it is.
void WriteMapSettingsBuffer(const MapSettingsBuffer* buffer);
// The comments (bit 0 the map's, bit n nation n's) that the person edited although their boxes
// showed them cut: OK would lose what the box did not show. 0 when there are none.
int GetCutEditedComments(const MapSettingsBuffer* buffer);
// The question the dialog asks before such an OK, naming the comments; "" for none.
std::string DescribeCutComments(int cut);

// The alliance check box of nation k (0-3) on the current page was checked (1) or unchecked
// (0): groups merge when checked; unchecking takes k out of the page's whole group.
void SetMapSettingsAlliance(MapSettingsBuffer* buffer, int k, int checked);

// The budget box's text as an unsigned decimal number (blanks around it allowed); 0 for a text
// that is not a number or does not fit 31 bits.
s32 ParseBudgetText(const char* text);
