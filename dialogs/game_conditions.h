// game_conditions.h -- the game conditions (template 121, "条件設定"): the working record of the
// dialog, how it is loaded from and stored into the GameHeader and the four NationRecord, the
// checks of OK, the alliance boxes, the anthem button and the small map picture's cells.
//
// Design notes:
//  1. The record holds what the controls show. The functions here work on the record and the
//     tables only; the dialog's functions of the same names (game_conditions_win32.h) take the
//     dialog window, find the record in its user data and show or read the controls. The network
//     conditions dialog uses the same functions with its own list offsets (below).
//  2. Rows are nations 1-4 (row = nation - 1). Only standing nations (IsNationStanding) are
//     read, checked and stored; the rows of the others stay as loaded and are disabled.
//  3. Controller selection 0 human, 1 computer, 2 not taking part. A network dialog may shorten a
//     row's list to "ｺﾝﾋﾟｭｰﾀ" and "不参戦"; its list offset 1 then gives the effective controller
//     selection + 1. Null list offsets are the local dialog (all 0).
//  4. A check that fails shows its message (caption string 2) and stores nothing.
#pragma once

#include <cstddef>

#include "game/game_records.h"
#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;

enum {
  kConditionsTemplate = 121,
  kConditionRowCount = 4,
  kConditionNameSize = 17,     // 16 bytes and a zero
  kConditionMapNameSize = 33,  // 32 bytes and a zero
  kConditionOfferedCount = 16,
  kConditionMaxFunds = 9999999,
  kConditionMaxTurns = 100,
  kConditionMaxUnits = 40,
  kSetupPreviewSize = 144,
  kSetupSiteTableSize = 40,    // owner o (1-5), kind k (10-14) at (o - 1) * 8 + (k - 10)
  kSetupPictureNone = 255,
};

// Controls of template 121; a row's controls are kConditionRowFirst + 12 * row + offset.
enum {
  kCondMapName = 3001,
  kCondPicture0 = 3002,   // 3002-3005: pictures 0-3
  kCondFog = 3006,
  kCondVictoryLabels = 3007,
  kCondLabelOnUnits = 3008,
  kCondLabelOnSites = 3009,
  kCondTurnLimit = 3010,
  kCondUnitLimit = 3011,
  kConditionRowFirst = 3012,
  kConditionRowStride = 12,
  kRowController = 0,
  kRowName = 1,
  kRowType = 2,
  kRowNormal = 3,
  kRowHard = 4,
  kRowFunds = 5,
  kRowAnthem = 6,
  kRowPlay = 7,
  kRowAlly = 8,  // 8-11: allied with nation 1-4
};

// Controller selections.
enum { kConditionHuman = 0, kConditionComputer = 1, kConditionNotTakingPart = 2 };

// Strings of the dialog.
enum {
  kStrControllerHuman = 22905,
  kStrControllerComputer = 22906,
  kStrControllerNone = 22907,
  kStrTurnLimitOutside = 22908,
  kStrUnitLimitOutside = 22909,
  kStrNoParticipants = 22910,
  kStrNoNationName = 22911,
  kStrFundsOutside = 22912,
  kStrNoEnemy = 22913,
  kStrAlliedWithAbsent = 22914,
  kStrTypeNotFound = 22923,
  kStrAnthemFirst = 22500,
};

// One nation's column.
struct ConditionCountryRow {
  u8 controller;                          // selection: 0 human, 1 computer, 2 not taking part
  char name[kConditionNameSize];          // nation name, 16 bytes and a zero
  u8 offeredTypes[kConditionOfferedCount];  // production types offered, in order; 255 after them
  u8 chosen;                              // mode 0: index into offeredTypes; mode 1: the type
  u8 level;                               // 0 Normal, 1 Hard
  s32 funds;                              // budget
  u8 anthem;                              // music track 0-3
  u8 anthemPlaying;                       // 1 while this row's anthem plays from the dialog
  u8 allianceBits;                        // bit n - 1 per nation n of its alliance, own bit too
};

// The dialog's working record, one per open dialog.
struct ConditionDialogData {
  s32 startParameter;                 // mode: 0 new game from a map, 1 resumed or reviewed
  char mapName[kConditionMapNameSize];  // GameHeader title and a zero
  u8 picture;                         // 0 terrain, 1 sites by owner, 2 units, 3 site counts
  u8 fog;                             // GameHeader byte 43
  u8 victoryLabels;                   // GameHeader byte 48
  u8 labelKind;                       // GameHeader byte 49: 0 on units, 1 on buildings
  s32 turnLimit;                      // GameHeader byte 32
  u8 unitLimit;                       // GameHeader byte 50
  ConditionCountryRow rows[kConditionRowCount];
};

// ---- the dialog ----
// Runs the conditions dialog modally (mode 0 a new game from a map, 1 a resumed game or a review
// during play). 1 when it ended with OK or closed itself at opening (a nation's production type
// missing: its message shown, nothing stored, and the caller goes on as after OK); 0 when it was
// cancelled; -1 when it could not open (no record, the template missing): the reason was shown
// and the caller does not start the game.
int ShowGameConditionsDialog(WindowRef owner, int mode);
// What the dialog ends with when its opening loaded no rows (InitConditionDialogData gave 0).
enum { kConditionsClosedAtOpening = 1 };

// ---- the record ----
// What the dialog's opening loads: the mode, the options and the four rows; 0 at the first row
// that fails (its message shown), when the dialog closes at once with kConditionsClosedAtOpening
// and nothing is stored.
int InitConditionDialogData(ConditionDialogData* data, int mode, WindowRef owner);
// What OK does once the controls were read: every check, then, only when all passed, every
// store. 1 stored; 0 when a check failed (its message shown, nothing stored).
int CheckAndStoreConditions(const ConditionDialogData* data, const u8* listOffsets, WindowRef owner);
int SetConditionDialogParam(ConditionDialogData* data, int value);
// Unless keep: title, picture 0, fog, victory labels, label kind and limits from the header. 1.
int LoadConditionOptions(ConditionDialogData* data, int keep);
// Unless keep, the row from its NationRecord (controller 3 -> computer, 2 and 4-8 -> human,
// others not taking part; level Hard from think level 3 up). Mode 0 also offers the production
// types that have a name and finds the nation's among them: when it is missing, string 22923 is
// shown and 0 returned. 1 otherwise; 0 for a row outside 0-3.
int LoadConditionCountryRow(ConditionDialogData* data, int row, int keep, WindowRef owner);
// True when the text (at most size bytes, or up to its zero) has a character other than a
// half-width blank or a full-width space "　": a nation name the dialog's OK accepts.
bool HasVisibleCharacter(const char* text, size_t size);
// Turn limit 1-100 and unit limit 1-40; otherwise the message and 0.
int CheckConditionOptions(const ConditionDialogData* data, WindowRef owner);
// The rules of OK for one row (the first that fails shows its message and gives 0): a name of
// blanks only; funds outside 1 (0 outside mode 0) to 9,999,999; no human or fewer than two
// taking part; allied with a nation that takes no part; no enemy left. 1 for a nation that is
// not standing.
int CheckConditionCountryRow(const ConditionDialogData* data, int row, const u8* listOffsets, WindowRef owner);
// Writes the options into the GameHeader. 1.
int StoreConditionOptions(const ConditionDialogData* data);
// Writes a standing row into its NationRecord: controller (computer 3, not taking part 1, human
// 2 locally or 5 + this machine's slot in a network game unless it is already a slot), name,
// production type and its name (mode 0), think level 2 or 3, funds, anthem, alliance bits. 1.
int StoreConditionCountryRow(const ConditionDialogData* data, int row, const u8* listOffsets);
// The effective controller selection of a row (selection plus its list offset).
int GetConditionController(const ConditionDialogData* data, int row, const u8* listOffsets);
// The alliance box of nation index t (0-3) in `row` ticked (1) or cleared (0): ticked joins the
// two alliances into one; cleared takes nation t out of the row's whole alliance.
void ChangeConditionAlliance(ConditionDialogData* data, int row, int t, int ticked);
// The row (0-3) of a row control id: 3024-3035 give 1, 3036-3047 2, 3048-3059 3, others 0.
int GetConditionRowOfControl(int id);

// ---- anthems (through the sound hooks) ----
// A new selection of the row's anthem list: it becomes the anthem and, while the row's anthem
// plays, the music switches to it.
void ChangeConditionAnthem(ConditionDialogData* data, int row, int selection);
// The "♪" button: stops the music; a playing row stops (the theme resumes if nothing plays),
// another row starts its anthem (only that row marked playing).
void ToggleConditionAnthemPlay(ConditionDialogData* data, int row);
// The music when the dialog closes, before a game and during one (the review of the
// conditions) alike: the title theme, whether an anthem was played here or not.
void FinishConditionMusic();

// ---- production types ----
// 1 and the type's name (16 bytes and a zero) when type < 16 and one of its lists holds a
// weapon (an entry other than 255); else 0 and "".
int GetProductionTypeName(int type, char out[kConditionNameSize]);

// ---- the small map picture ----
// Counts every used site with owner 1-5 and kind 10-14 into the 40-byte table (others skipped).
void CountSetupSitesByOwner(u8 table[kSetupSiteTableSize]);
// The cell of "Hqtera.bmp" (its column index, cells 3 pixels wide) of hex (x, y) in picture
// 0-2; -1 for a hex left white.
int GetSetupPreviewCell(int picture, int x, int y);
// The entry of the bitmap's colour table nearest to white (the first of the brightest).
int GetWhitestColourIndex(const DibBitmap* bitmap);
// Fills the 144 x 144 picture white and draws the cells of picture 0-2 from the strip.
void DrawSetupPreviewCells(DibBitmap* target, const DibBitmap* strip, int picture);
