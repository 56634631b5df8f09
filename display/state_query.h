// state_query.h -- read-only answers about the game in play, for the test scripts' window driver
// (tools/wintools/tavctl_win32.cpp): one byte of a game table, the view geometry, the selected
// hex, the order in progress and the movement range shown. The main frame answers the
// registered message kStateQueryMessageName with AnswerStateQuery; nothing here changes the game.
// Only a program started for tests answers (the environment variable kStateQuerySwitch set to
// "1" by the test scripts): the answers see through the fog of war, so a player's game, and above
// all a network game, must not give them to any local process that asks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/game_records.h"

// The name both sides register the query message under.
inline constexpr char kStateQueryMessageName[] = "TavrinStateQuery";
// The environment variable that switches the answers on, and the answer to kQueryProbe, by which
// the driver tells a game that answers from one that ignores the message (which returns 0).
inline constexpr char kStateQuerySwitch[] = "TAV_TEST_STATE_QUERY";
inline constexpr int32_t kStateQueryProbeAnswer = 0x51415654;

// 1 when the switch's value (null when the variable is not set) turns the answers on: "1" only.
int StateQuerySwitchedOn(const char* value);

// The environment variable that gives a program started for tests (the switch on) a network port
// of its own, for the search (UDP) and the game (TCP) alike: the tests' games then never take the
// game's port from a person's game on the same machine, nor a person's from them.
inline constexpr char kTestNetPortVariable[] = "TAV_TEST_NET_PORT";
// The port given by kTestNetPortVariable's value `port` (null when not set) to a program whose
// switch has the value `switchValue`: 1-65535 written in decimal digits alone. 0 (the program
// keeps the game's own port) when the switch is not on, or the value is missing or anything else.
int TestNetPort(const char* switchValue, const char* port);

// What a query asks for (the message's wParam); the argument is its lParam.
enum StateQueryItem {
  kQueryTableByte = 1,  // argument: table | record << 4 | offset << 16 (StateQueryTable)
  kQueryView = 2,       // argument: StateQueryViewField
  kQuerySelection = 3,  // argument: 0 x, 1 y, 2 unit (255 none)
  kQueryOrder = 4,      // argument: StateQueryOrderField
  kQueryReached = 5,    // argument: x | y << 8; 1 when the hex lies in the movement range shown
  kQueryOpening = 6,    // argument: StateQueryOpeningField; -1 while no opening plays (but two fields answer after it)
  kQueryProbe = 7,      // argument: 0; kStateQueryProbeAnswer
  kQueryPlay = 8,       // argument: StateQueryPlayField; what the driver of play waits for
};

// The tables of kQueryTableByte and their records (record numbers up to 4095, offsets up to 255).
enum StateQueryTable {
  kQueryHeader = 1,   // the GameHeader, record 0
  kQueryParties = 2,  // PartyRecord 0-159
  kQueryNations = 3,  // NationRecord of nation 1-4 (record = nation)
  kQuerySites = 4,    // SiteRecord 0-199
  kQueryCells = 5,    // HexCell y * 48 + x
  kQueryLabels = 6,   // LabelRecord 0-59
};

enum StateQueryViewField {
  kViewOriginColumn = 0,
  kViewOriginRow = 1,
  kViewHexWidth = 2,
  kViewVisibleColumns = 3,
  kViewVisibleRows = 4,
};

enum StateQueryOrderField {
  kOrderFieldState = 0,
  kOrderFieldMode = 1,
  kOrderFieldParty = 2,
  kOrderFieldOriginX = 3,
  kOrderFieldOriginY = 4,
  kOrderFieldPointedX = 5,
  kOrderFieldPointedY = 6,
  kOrderFieldDestX = 7,
  kOrderFieldDestY = 8,
};

// Why play may not go on by itself: a stalled game names its cause.
enum StateQueryPlayField {
  kPlayFieldLocalBusy = 0,    // this machine's busy bits (network/net_play.h)
  kPlayFieldRemoteBusy = 1,   // host: the bits of the guests that are busy
  kPlayFieldStepPending = 2,  // a network phase step waits for the idle pass
  kPlayFieldStepQueued = 3,   // a phase step asked for that has not run
  kPlayFieldWaiting = 4,      // the turn's start waits for the main frame to become active
  kPlayFieldFrameActive = 5,  // the main frame (or a window in it) is active
  kPlayFieldIdlePasses = 6,   // the main loop's idle passes so far (answered by the frame alone)
  kPlayFieldMarketNotices = 7,  // the market notices shown so far in this run, each at its first paint
};

enum StateQueryOpeningField {
  kOpeningFieldState = 0,  // the opening's state, 0-59
  kOpeningFieldTick = 1,   // ticks within the state
  kOpeningFieldMovie = 2,  // 1 while the logo movie is open
  // These two are answered after the opening too, for the last one (-1 before any opening):
  kOpeningFieldMovieEnd = 3,     // how the logo movie ended (OpeningMovieEnd, opening_sequence_win32.h)
  kOpeningFieldMovieClicks = 4,  // the clicks taken while the movie was open
};

// Packs the argument of kQueryTableByte.
inline int32_t MakeTableByteQuery(int table, int record, int offset) {
  return (int32_t)((table & 0xF) | (record & 0xFFF) << 4 | (offset & 0xFF) << 16);
}

// The answer to one query: the value (0-255 for a byte), or -1 when the item, table, record,
// offset or field does not exist or the game tables are not allocated (the probe answers
// without them).
int32_t AnswerStateQuery(int item, int32_t argument);

// The one-line forms in which the window driver shows a live record and tavdatagen a saved one,
// so that scripts can compare the two:
//   "weapon W strength S x X y Y fuel F flags 0xFFFF carrier C cargo N a,b experience E
//    morale M ammunition A labels a,b" (lists "-" when empty)
//   "funds F market M controller C fell T" (T the turn of its fall, 0 while it stands)
inline std::string FormatIndexList(const u8* entries, int count) {
  std::string out;
  for (int i = 0; i < count; i++)
    if (entries[i] != 255) out += (out.empty() ? "" : ",") + std::to_string(entries[i]);
  return out.empty() ? "-" : out;
}

inline std::string FormatPartyState(const PartyRecord& p) {
  char line[256];
  snprintf(line, sizeof line,
           "weapon %d strength %d x %d y %d fuel %d flags 0x%04x carrier %d cargo %d %s experience %d morale %d "
           "ammunition %d labels %s",
           p.weapon, p.strength, p.x, p.y, p.fuel, p.flags, p.carrier, p.cargoCount,
           FormatIndexList(p.cargo, kCargoSlots).c_str(), p.experience, p.morale, p.ammunition,
           FormatIndexList(p.labelSlots, 4).c_str());
  return line;
}

inline std::string FormatNationState(const NationRecord& n) {
  char line[96];
  snprintf(line, sizeof line, "funds %ld market %d controller %d fell %d", (long)n.funds, n.marketRate, n.controller,
           n.turnOfFall);
  return line;
}
