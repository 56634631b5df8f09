// labels.h -- unit, terrain or site and victory-condition labels: setting, clearing and
// applying them, their relay, the victory-condition buildings at a game's start, the text shown
// for a site and the victory-label reminder at the end of a phase.
//
// Design notes.
// 1. LabelRecord row = (nation - 1) * 12 + k: k 0-3 unit labels, 4-7 terrain or site labels,
//    8-11 victory-condition labels. A row is used when its target (bytes 40-41) is not 255: a
//    party index + 1 (unit label or a victory label carried by a party), a site index, or 222
//    for a plain hex. Terrain and site labels are "placed" (byte 47); victory labels are breached
//    (byte 48) when their site is taken or their carrier destroyed.
// 2. A party carries at most one label of each labelling nation: PartyRecord byte 35 + n - 1
//    names the row nation n put on it (255 none).
// 3. Changes made here are relayed in a network game (the host broadcasts, a guest asks the
//    host); the Apply variants carry out a change received from another machine without
//    refusing or relaying it, and check every index they are handed.
// 4. A site or terrain match compares only placed rows, so a unit label whose target (party
//    index + 1) happens to equal a site index never counts as a label on that site.
#pragma once

#include "game/game_records.h"

enum {
  kLabelTargetTerrain = 222,  // a terrain label on a hex without site
  kLabelFirstUnit = 0,
  kLabelFirstSite = 4,
  kLabelFirstVictory = 8,
  kLabelsPerKind = 4,
  kLabelCommentSize = 33,
};

// Label edit kinds of the relay.
enum { kLabelEditParty = 0, kLabelEditSite = 1 };

// The row of label k (0-11) of nation 1-4; -1 outside.
int GetNationLabelRow(int nation, int k);

// Empties a row: empty texts, x and y 255, type and experience 0, target 255, class 255, the
// other bytes 0. Rows outside 0-59 are ignored.
void ClearLabelRow(int row);
void ClearAllLabels();

// Sets or clears a terrain, site or victory-condition label (rows k 4-11). site 255 with hex
// null empties the row; site 255 with a hex (x, y) makes a terrain label of `terrain` there; a
// site index makes a site label. A second label of the nation on the same hex or site is refused
// with a message box (caption "ラベル") and 0; 1 when the row was set or emptied. Relays the
// change in a network game.
int SetSiteLabel(int row, int site, const char* comment, int terrain, const u8* hex, int extra);
// The same for a change received from another machine: no refusal, no relay; then
// RefreshToolWindows. 0 (nothing changed) for indices outside their tables.
int ApplySiteLabel(int row, int site, const char* comment, int terrain, const u8* hex, int extra);

// Sets a unit label (rows k 0-3, or a victory label carried by a party, k 8-11) on party p, or
// clears the row with p = 255. A party that already carries a label of this nation is refused
// with a message box and 0. Relays the change in a network game.
int SetPartyLabel(int row, int party, const char* comment);
// The same for a received change: no refusal message, no relay; then RefreshToolWindows.
int ApplyPartyLabel(int row, int party, const char* comment);
// The refusals of SetSiteLabel and SetPartyLabel: 1 when another of the row's nation's terrain,
// site or victory rows already marks the site (an index) or the plain hex (site 255 with a hex);
// 1 when the party already carries a label of the row's nation. 0 otherwise, also for rows and
// indices outside their tables.
int IsSiteLabelPlaceTaken(int row, int site, const u8* hex);
int IsPartyLabelTaken(int row, int party);

// The nation's victory-condition buildings (byte 27 = 1) lose bytes 27, 60 and 62; its four
// victory rows are emptied.
void ClearNationVictoryLabels(int nation);
// Local game start: every nation's victory-condition building gets one of its victory labels
// (at most four) and marks its row in byte 62; sites with byte 60 get byte 63.
void SetUpVictoryBuildings();
// Network game start: sites with byte 60 get byte 63; nations' sites lose bytes 27, 62, 60.
void DropVictoryBuildings();

// The owner's unbreached victory row placed on the site (target = the site), or 255.
int FindSiteVictoryLabel(int site);
// 1 when one of the nation's victory rows is used and not breached (placed or carried).
int HasStandingVictoryLabel(int nation);
// The text shown for a site to viewing nation v (1-4, or another value for no label lookup),
// cut to 32 bytes without blanks, into out (33 bytes). 1 when a label gave it.
int GetSiteLabelText(int viewer, int site, char out[kLabelCommentSize]);

// The current nation's row of label `number` (1-4) on page 0 (unit), 1 (terrain or site) or 2
// (victory); -1 outside.
int GetLabelSlot(int page, int number);
// 1 when that label is used (its target or x is not 255); on the victory page of a network game
// only number 1 exists; with breachedCounts a breached label counts too.
int HasLabel(int page, int number, int breachedCounts);
// 1 when the nation in charge, a person's in a game with victory labels, has gone past the
// reminder's turn (from turn 10 on) without ever placing its victory label 1: the end of its
// production phase then carries its fall.
int IsVictoryLabelOverdue();
// Called when a person ends the action phase (offer 0) or the production phase (offer 1) of a
// network game: 1 when the phase may end. A nation whose label is overdue (IsVictoryLabelOverdue)
// is refused (offer 1: the demand to surrender is shown); in turn 9 it is reminded.
int RemindVictoryLabel(int offerSurrender);
