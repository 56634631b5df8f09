// edit_labels.h -- the rules of the editor's label dialogs: building labels (a site's name,
// name-shown flag and victory option) and coordinate labels (the map's place labels), and the
// rows of their two list dialogs. The Win32 dialogs call these.
//
// Every routine here that changes the map marks the document modified (and only then), so a
// label set from the Edit menu's lists is never lost without the close prompt.
#pragma once

#include <string>
#include <vector>

enum {
  kVictoryLabelsPerNation = 4,  // victory-condition sites a nation may have
};

// Kind names by site kind 10-14 ("首都" ...); "" for another kind.
const char* GetSiteKindLabelName(int kind);
// Owner names by owner 0-5 ("NONE", "青国" ... "中立"); "" for another owner.
const char* GetSiteOwnerLabelName(int owner);
// The victory options of the building label: 0 "なし", 1 "首都＋この建物"; "" for another.
const char* GetVictoryOptionName(int option);
// The victory-label limit: 1 when more than 3 other used sites of the site's owner carry a
// nonzero victory flag.
int IsVictoryLabelLimitReached(int siteRow);
// Opening the building label dialog on a site row: 0 for an invalid row or a free record. Else
// *victoryEnabled is 1 for a site of owner 1-4 that is not a capital; otherwise 0 and the site's
// victory flag is cleared at once. Returns 1.
int OpenSiteLabel(int siteRow, int* victoryEnabled);
// OK of the building label dialog: 0 (nothing written) when the option is nonzero and the limit
// is reached; else writes the name (32 bytes), the victory flag and the name-shown flag; 1.
int WriteSiteLabel(int siteRow, const char* name, int victoryOption, int nameShown);
// The site's current values for the dialog: name (33 bytes with its zero), victory option (0 or
// 1), name-shown flag, kind. 0 for an invalid row or a free record.
int GetSiteLabel(int siteRow, char name[33], int* victoryOption, int* nameShown, int* kind);

// Opening the coordinate label dialog on hex (x, y): the label standing there, else the first
// free one; -1 when all 255 are in use or the hex is off the map.
int OpenPlaceLabelAt(int x, int y);
// OK of the coordinate label dialog: the text (at most 32 bytes) and the shown flag; with
// `setPosition` also the position (x, y) (the dialog opened from the map). 0 for an invalid
// index, else 1.
int WritePlaceLabel(int index, const char* text, int shown, int setPosition, int x, int y);
// "削除": the label freed (text cleared, type 255, position (255, 255), not shown). 1, or 0 for an
// invalid index.
int DeletePlaceLabel(int index);
// The label's position as x and y (255 when unset); 0 for an invalid index.
int GetPlaceLabelXY(int index, int* x, int* y);
// The refusal's text and caption.
const char* GetVictoryLimitMessage();
const char* GetLabelSettingCaption();
// A place label is listed when its x is not 255 and its position word is below 0xFF00.
int IsPlaceLabelListed(int index);
// "(%2d,%2d)", or "(--,--)" when x or y is 255.
std::string FormatLabelPosition(int x, int y);
// The rows of the building list (each used site row 0-199: number, kind, name, owner,
// position, shown, victory) and of the coordinate list (each listed label: number, text,
// position, shown); `rows` receives the site row or label index of each list row.
std::vector<std::vector<std::string>> BuildSiteLabelRows(std::vector<int>* rows);
std::vector<std::vector<std::string>> BuildPlaceLabelRows(std::vector<int>* rows);
