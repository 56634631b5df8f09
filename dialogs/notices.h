// notices.h -- what the small notices of play show and whether they show at all: the crash for
// lack of fuel, a nation's ruin, a breached victory label, an occupation, the market price at a
// turn's start, the surrender offer and the surrender demand. Portable; the dialogs are in
// notices_win32.h.
//
// The rules decide when a notice is opened; the gates here are the notices' own tests (the
// game window active, the market notice only for the person here after turn 1, a breach seen
// by this machine's nation). A gate answers -1 to show, else the answer to give unshown.
#pragma once

#include "game/game_records.h"

enum {
  kNoticeLineBytes = 96,
  kFallNoticeTimer = 1,
  kFallNoticeMs = 1500,
  kRuinNoticeTimer = 1,
  kRuinNoticeMs = 2000,
  kLabelBreachTimer = 8500,
  kLabelBreachMs = 3000,
  kOccupationTimer = 100,
  kOccupationMs = 2000,
  kPliceNoticeTimer = 1,
  kPliceNoticeMs = 4000,
  kOccupationCellWidth = 208,
  kOccupationCellHeight = 112,
};

// ---- Crash ----
// The unit's name (16 bytes, terminated) and the second line: string 22814 "輸送中でした。"
// when it carries units, else empty. 0 (both empty) for a free or unknown slot.
int FormatFallNoticeLines(int party, char name[17], char second[kNoticeLineBytes]);

// ---- Ruin ----
// The nation's name followed by string 22815 "は、滅亡しました。"; empty outside 1-4.
void FormatRuinNoticeText(int nation, char out[kNoticeLineBytes]);

// ---- Victory label breached ----
// -1 show; 1 when the main frame is not the active window tree; 0 when the application is
// inactive, for a label index outside 0-59, and in a network game when the label's hex is not
// seen by this machine's nation.
int GetLabelBreachGate(int label);
// The three lines right of the label box: "%sの" with the name of the label's nation,
// "勝利条件ラベルが", "突破されました！".
void FormatLabelBreachLines(int label, char lines[3][kNoticeLineBytes]);

// ---- Occupation ----
// -1 show; 0 when the main frame is not the active window tree.
int GetOccupationGate();
// The picture cell of a site kind in the 624 x 224 sheet: capital (0, 1), city (1, 1), air base
// (0, 0), army base (1, 0), naval base (2, 0). 0 for any other kind (not a site).
int GetOccupationPictureCell(int kind, int* column, int* row);
// "%s%s" of the kind's terrain name and "占領"; empty for a kind outside the terrain table.
void FormatOccupationTitle(int kind, char out[kNoticeLineBytes]);
// The text of a label on the site as the capturing nation sees it, as "｢%s｣": 1 when a label
// gave one, else 0 and an empty text.
int FormatOccupationLabelLine(int capturingNation, int site, char out[kNoticeLineBytes]);

// ---- Market price ----
// -1 show; 0 when the nation is played by the computer or not at this machine, or on turn 1
// or earlier (and for a nation outside 1-4).
int GetPliceNoticeGate(int nation);
// The three values: funds "%ld", the market rate "%d%c" with '%', the income "%ld".
void FormatPliceValues(int nation, char funds[32], char rate[32], char income[32]);
// The market notices shown in this run, each counted once, at its first paint (where its time
// to close by itself begins). The test scripts' state query answers the count, so that a script
// knows the notice came even when it closed before the script looked.
void CountMarketNoticeShown();
int GetMarketNoticesShown();

// ---- Surrender ----
// "%sが" with the surrendering nation B's name and "%sに" with the accepting nation A's name.
void FormatSurrenderLines(int acceptor, int surrendering, char byLine[kNoticeLineBytes],
                          char toLine[kNoticeLineBytes]);
// "%sは" with the nation's name.
void FormatSurrenderRecommendationLine(int nation, char out[kNoticeLineBytes]);
