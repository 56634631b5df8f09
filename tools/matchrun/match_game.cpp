// match_game.cpp -- one headless game between computer nations (see match_game.h).
#include "tools/matchrun/match_game.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "dialogs/new_game.h"
#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "game/parameter_files.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"
#include "think/party_order.h"
#include "think/region_survey.h"
#include "think/think_hooks.h"
#include "think/think_program.h"
#include "tools/datagen/think_programs.h"

namespace {

enum {
  // In hexes and inclusive; the capital's own hex, at distance 0, counts as near too.
  kNearRadius = 2,
  kStepLimit = 20000000,  // far beyond any game; a runaway program is reported, not looped
};

// Set by PrepareMatchData and read by SetUpGame, so the data must be prepared before a game is
// played.
std::string g_folder;
// Indexed by nation number from 1; slot 0 stays unused. PlayMatchGame clears it at the start and
// copies it into the result at the end.
int g_battles[kNationCount + 1];
MatchInvariantCheck g_check = nullptr;
// The first fault found between two phases. Once it is filled, the loop in PlayMatchGame stops.
std::string g_phaseFault;
FILE* g_trace = nullptr;
// Altitude of the weapon named by the latest transform order, or -1 when that order named none. A
// capital's fall reports it as takerAltitude.
int g_lastTransformAltitude = -1;
// Where the parties stood before the current think step, so the trace can print an order's
// starting hex even if the party has moved by then.
u8 g_fromX[kPartyCount], g_fromY[kPartyCount];

// Indexed by order type, so the sequence must follow the order type values, with "end" at
// kOrderTypeEnd.
const char* const kOrderNames[] = {"move", "battle", "merge", "transform", "stow", "load", "end"};

// The think hook for orders. The transform altitude is noted on every call, because the falls need
// it without a trace too; the rest only writes the trace.
void CountOrder(const PartyOrder* order) {
  // An end order is not tied to a party, so its nation comes from the game header.
  int nation = order->type == kOrderTypeEnd ? GetGameHeader()->nationInCharge : GetPartyNation(order->party);
  if (order->type == kModeTransform) g_lastTransformAltitude = order->weapon ? order->weapon->altitude : -1;
  // Besides the missing trace, this keeps types outside kOrderNames from being used as an index.
  if (!g_trace || order->type < 0 || order->type > kOrderTypeEnd) return;
  const ThinkContext* c = GetThinkContext();
  // An end order gets a line of its own: the parties stored in the capital and the one on its hex,
  // which shows what was left to defend it.
  if (order->type == kOrderTypeEnd) {
    fprintf(g_trace, "t%d n%d end; capital stores", GetGameHeader()->turn, nation);
    if (IsOnMap(c->capitalX, c->capitalY)) {
      const HexCell* cell = GetHexCell(c->capitalX, c->capitalY);
      const SiteRecord* site = cell->site != kNoIndex ? GetSite(cell->site) : nullptr;
      for (int i = 0; site && i < kSiteStoreSlots; ++i) {
        const PartyRecord* p = GetParty(site->stored[i]);
        if (p && p->weapon != kNoIndex)
          fprintf(g_trace, " p%d w%d c%d f%x", site->stored[i], p->weapon, GetWeapon(p->weapon)->thinkType, p->flags);
      }
      fprintf(g_trace, "; on hex %d", cell->party == kNoIndex ? -1 : cell->party);
    }
    fprintf(g_trace, "\n");
    return;
  }
  int p = order->party;
  const PartyRecord* party = GetParty(p);
  const WeaponRecord* weapon = party && party->weapon != kNoIndex ? GetWeapon(party->weapon) : nullptr;
  // Missing values are printed as '-' or -1, so the fields keep their places in the line.
  fprintf(g_trace, "t%d n%d %c p%d w%d c%d (%d,%d) %s -> (%d,%d)", GetGameHeader()->turn, nation,
          c->command.letter ? c->command.letter : '-', p, party ? party->weapon : -1, weapon ? weapon->thinkType : -1,
          g_fromX[p], g_fromY[p], kOrderNames[order->type], order->destX, order->destY);
  if (order->type == kModeBattle || order->type == kModeLoad)
    fprintf(g_trace, " target (%d,%d)", order->targetX, order->targetY);
  fprintf(g_trace, " threat %d str %d\n", c->nearThreat, party ? party->strength : 0);
}

// The map's battle effect, which only a battle that took place shows: one battle fought by the
// attacker's nation (a battle order refused at its target shows none).
int CountBattle(const BattleRecord* record, int) {
  // A missing record or an attacker outside the party table gives nation 0, which the range test
  // below leaves uncounted.
  int nation = record && record->attacker < kPartyCount ? (int)GetPartyNation(record->attacker) : 0;
  if (nation >= 1 && nation <= kNationCount) ++g_battles[nation];
  return 1;
}

// The tables between two phases (the driver pumps messages before each phase it runs): the
// first broken invariant is kept for the game loop, which stops the game when the step ends.
int CheckBetweenPhases() {
  // Once a fault is held the check is not run again, so the message names the phase before which
  // the tables were first found broken, not a later one.
  if (g_check && g_phaseFault.empty()) {
    std::string broken = g_check();
    if (!broken.empty()) {
      char where[96];
      snprintf(where, sizeof where, "turn %d nation %d before phase %d: ", GetGameHeader()->turn,
               GetGameHeader()->nationInCharge, GetGameHeader()->phase);
      g_phaseFault = where + broken;
    }
  }
  return 0;  // an empty queue: the driver goes on with the phase
}

std::string MapPath(const std::string& folder, const std::string& map) { return folder + "/map/" + map; }

// Two controller values both mean that nobody plays the nation. SetUpGame and ReadMapNations share
// this test, so the nations planned for are the ones set to play.
int TakesPart(const NationRecord* nation) {
  return nation->controller != kControllerNone0 && nation->controller != kControllerNone1;
}

// The coordinates alone are not enough: a stored party can carry those of its site, which is how
// CountAround finds the parties stored in a capital.
int IsOnTheMap(const PartyRecord* p) {
  return p->weapon != kNoIndex && IsOnMap(p->x, p->y) &&
         !(p->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing));
}

// What stands around a nation's capital at (x, y).
struct CapitalWatch {
  int x = kNoIndex, y = kNoIndex;  // kNoIndex: no capital (or already fallen)
  int ownNear = 0, ownOnHex = 0, stored = 0;
  int warned = 0;       // the nation's last action phase began under near threat
  int leftGuarded = 0;  // and ended with an own party on the capital hex
};

// The hex must still hold a site of the capital kind with this nation as owner, so a change of
// owner or of kind both count as a fall. A watch without a hex gives 0.
int StillHoldsCapital(int nation, const CapitalWatch& w) {
  if (!IsOnMap(w.x, w.y)) return 0;
  const HexCell* cell = GetHexCell(w.x, w.y);
  const SiteRecord* site = cell->site != kNoIndex ? GetSite(cell->site) : nullptr;
  return site && site->kind == kSiteCapital && site->owner == nation;
}

// Counts afresh on each call. With no capital to watch, the three counts stay 0.
void CountAround(int nation, CapitalWatch* w) {
  w->ownNear = w->ownOnHex = w->stored = 0;
  if (!IsOnMap(w->x, w->y)) return;
  // A nation's parties fill one block of the party table: nation 1 starts at slot 0, nation 2 at
  // kPartySlotsPerNation.
  int first = (nation - 1) * kPartySlotsPerNation;
  for (int i = first; i < first + kPartySlotsPerNation; ++i) {
    const PartyRecord* p = GetParty(i);
    if (p->weapon == kNoIndex) continue;
    if (IsOnTheMap(p)) {
      int d = GetHexDistance(w->x, w->y, p->x, p->y);
      if (d <= kNearRadius) ++w->ownNear;
      // A party on the capital hex is counted in ownNear as well as here.
      if (d == 0) w->ownOnHex = 1;
    } else if ((p->flags & (kPartyStored | kPartyStoredReplenishing)) && p->x == w->x && p->y == w->y) {
      ++w->stored;
    }
  }
}

// The new-game resets of a map that was just loaded, every taking-part nation computer-run.
int SetUpGame(const MatchGameSetup& setup, std::string* fault) {
  std::string path = MapPath(g_folder, setup.map);
  // Loading comes first because the resets below work on the tables it fills. On failure the
  // caller gets the path in the fault and no game is started.
  if (!LoadMapFileIntoTables(path.c_str(), nullptr)) {
    *fault = "cannot load " + path;
    return 0;
  }
  ResetMapForNewGame();
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ResetAllParties();
  ApplySiteKindDefaults();
  ResetNationsForGame();
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    nation->anthem = (u8)(n - 1);
    // Nations that take no part keep their controller; the others are all handed to the computer,
    // whatever the map says.
    if (!TakesPart(nation)) continue;
    nation->controller = kControllerComputer;
    // A level outside 1 to kMatchLevelCount, such as 0, leaves the nation's think level as the
    // resets above set it.
    if (setup.levels[n] >= 1 && setup.levels[n] <= kMatchLevelCount) nation->thinkLevel = (u8)setup.levels[n];
  }
  // A limit of 0 keeps the one already in the header.
  if (setup.turnLimit > 0) GetGameHeader()->turnLimit = (u8)setup.turnLimit;
  SetLocalGame(1);
  ApplyProductionTypeLists();
  SortNationWeaponLists();
  ResetTurnDriver();
  ClearGameOverDeclared();
  ResetPartyOrder(1);
  ResetSelectedHex();
  ClearAttackMarks();
  ResetFixedRandom();
  ClearRecordedMessageBoxes();
  // Two games with the same map, levels and turn limit differ in this seed alone.
  SetLocalRandomSeed(setup.seed);
  SetGameRunState(2);
  InitGameProgress();
  return 1;
}

}  // namespace

// A sole nation still in play wins. With several left, the winner is the conqueror of the
// lowest-numbered fallen nation whose conqueror is another nation still in play: if 3 fell to 2
// while 1 and 2 stand, the answer is 2. With nobody in play, or no such conqueror, it is 0.
int FindMatchWinner() {
  int standing = 0, count = 0;
  for (int n = 1; n <= kNationCount; ++n)
    if (IsNationInPlay(n)) {
      standing = n;
      ++count;
    }
  if (count == 1) return standing;
  for (int n = 1; n <= kNationCount && count > 1; ++n) {
    const NationRecord* nation = GetNation(n);
    // The top bit is not part of the nation number: 0x82 gives nation 2.
    int conqueror = nation->conqueror & 0x7F;
    if (nation->turnOfFall && conqueror != n && IsNationInPlay(conqueror)) return conqueror;
  }
  return 0;
}

int PrepareMatchData(const std::string& programFolder, const std::string& programsFile, std::string* error) {
  // Tables that exist already are used again, so a call after ReadMapNations does not allocate
  // them twice.
  if (!GetGameHeader() && !AllocGameData()) {
    *error = "cannot allocate the game tables";
    return 0;
  }
  if (!AllocRegionSurvey()) {
    *error = "cannot allocate the region survey";
    return 0;
  }
  g_folder = programFolder;
  if (!SetProgramFolder(programFolder.c_str()) || !LoadParameterFiles()) {
    *error = "cannot load WEAPON.PRM, THINKCMD.PRM and product.zrp from " + programFolder;
    return 0;
  }
  // This has to follow LoadParameterFiles, which would otherwise overwrite the replacement
  // programs.
  if (!programsFile.empty()) {
    FILE* f = fopen(programsFile.c_str(), "rb");
    if (!f) {
      *error = "cannot read " + programsFile;
      return 0;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    ThinkProgramSet set;
    // The text is parsed in full before the table is touched, so a bad file leaves the loaded
    // programs as they were; the parser fills in the error.
    if (!ParseThinkPrograms(text, programsFile, &set, error)) return 0;
    std::vector<u8> bytes = BuildThinkCommandFile(set);
    // The built bytes are copied whole, so the table must be at least as large as they are.
    memcpy(GetThinkCommandTable(), bytes.data(), bytes.size());
  }
  ThinkHooks hooks = {CountOrder};
  // This hook stays in place for all later games, unlike the two that PlayMatchGame sets and puts
  // back.
  SetThinkHooks(&hooks);
  return 1;
}

// A null trace switches the order lines off.
void SetMatchTrace(FILE* trace) { g_trace = trace; }

// Loads the map into the same tables a game plays in, so it must not be called while one is
// running. A map that cannot be loaded gives an empty list.
std::vector<int> ReadMapNations(const std::string& programFolder, const std::string& map) {
  std::vector<int> nations;
  if (!GetGameHeader() && !AllocGameData()) return nations;
  std::string path = MapPath(programFolder, map);
  if (!LoadMapFileIntoTables(path.c_str(), nullptr)) return nations;
  for (int n = 1; n <= kNationCount; ++n)
    if (TakesPart(GetNation(n))) nations.push_back(n);
  return nations;
}

MatchGameResult PlayMatchGame(const MatchGameSetup& setup, MatchInvariantCheck check) {
  MatchGameResult r;
  r.setup = setup;
  memset(g_battles, 0, sizeof g_battles);
  // A failed setup returns before any hook is changed, so there is nothing to put back.
  if (!SetUpGame(setup, &r.fault)) return r;
  // The hooks this game needs, put back as they were when it ends.
  int (*const oldPump)() = GetFrameHooks()->pumpMessage;
  int (*const oldBattleEffect)(const BattleRecord*, int) = GetDisplayHooks()->putBomberPattern;
  GetFrameHooks()->pumpMessage = CheckBetweenPhases;
  GetDisplayHooks()->putBomberPattern = CountBattle;
  g_check = check;
  g_phaseFault.clear();
  CapitalWatch watch[kNationCount + 1];
  for (int n = 1; n <= kNationCount; ++n) {
    u8 x = kNoIndex, y = kNoIndex;
    if (IsNationInPlay(n)) GetCapitalHex(n, &x, &y);
    watch[n].x = x;
    watch[n].y = y;
    // A position that is not a standing capital of this nation is dropped now; otherwise the first
    // step would report it as fallen.
    if (!StillHoldsCapital(n, watch[n])) watch[n].x = watch[n].y = kNoIndex;
  }
  OnPhaseStepMessage();
  // The loop ends with the game, at the step limit or on a fault between phases; the breaks inside
  // end it on a broken check or when no phase step is queued. All of these lead to the code that
  // puts the hooks back.
  while (GetGameInProgress() && r.steps < kStepLimit && g_phaseFault.empty()) {
    // While no nation is thinking, the turn driver's queued steps move the game on. They are not
    // counted in r.steps.
    if (!GetThinkingFlag()) {
      if (!RunQueuedPhaseStep()) break;
      continue;
    }
    int nation = GetGameHeader()->nationInCharge;
    // Counted before the step, because a capital that falls during it may have lost its defenders
    // by the time the fall is noticed.
    for (int n = 1; n <= kNationCount; ++n) CountAround(n, &watch[n]);
    // Read before the step as well, so that it is the threat the nation acted under.
    int threatened = GetThinkContext()->nearThreat;
    for (int i = 0; i < kPartyCount; ++i) {
      g_fromX[i] = GetParty(i)->x;
      g_fromY[i] = GetParty(i)->y;
    }
    StepThinkAction();
    ++r.steps;
    if (check) {
      std::string broken = check();
      if (!broken.empty()) {
        char where[96];
        snprintf(where, sizeof where, "turn %d nation %d step %d: ", GetGameHeader()->turn, nation, r.steps);
        r.fault = where + broken;
        break;
      }
    }
    // All capitals are looked at, not just the acting nation's rivals; the fall is credited to the
    // nation that was in charge when the step began.
    for (int n = 1; n <= kNationCount; ++n) {
      if (watch[n].x == kNoIndex || StillHoldsCapital(n, watch[n])) continue;
      CapitalFall fall;
      fall.nation = n;
      fall.level = GetNation(n)->thinkLevel;
      fall.turn = GetGameHeader()->turn;
      fall.by = nation;
      fall.ownNear = watch[n].ownNear;
      fall.ownOnHex = watch[n].ownOnHex;
      fall.stored = watch[n].stored;
      // These two date from the end of the fallen nation's own last action phase, while the counts
      // above are from just before this step.
      fall.warned = watch[n].warned;
      fall.leftGuarded = watch[n].leftGuarded;
      fall.takerAltitude = g_lastTransformAltitude;
      r.falls.push_back(fall);
      if (g_trace)
        fprintf(g_trace, "t%d capital of %d taken by %d: %d own near, %d stored\n", fall.turn, n, nation, fall.ownNear,
                fall.stored);
      // Forgetting the hex makes a capital fall once per game at most, so there are never more
      // falls than nations. ParseMatchResult relies on this limit.
      watch[n].x = watch[n].y = kNoIndex;
    }
    // The flag was set before the step, so finding it clear means that this step ended the
    // nation's action phase. What stands at the capital now is what guards it during the other
    // nations' turns.
    if (!GetThinkingFlag() && nation >= 1 && nation <= kNationCount) {
      CountAround(nation, &watch[nation]);
      watch[nation].warned = threatened;
      watch[nation].leftGuarded = watch[nation].ownOnHex;
      if (threatened) {
        ++r.threatened[nation];
        // ownOnHex is 0 or 1, so guarded counts the threatened phases that ended with a party on
        // the capital and cannot exceed threatened.
        r.guarded[nation] += watch[nation].ownOnHex;
      }
    }
  }
  // A fault found by a step comes first; later findings fill in only when none is recorded yet.
  if (r.fault.empty()) r.fault = g_phaseFault;
  if (r.fault.empty() && check) {
    std::string broken = check();
    if (!broken.empty()) r.fault = "at the end of the game: " + broken;
  }
  // Reached without a broken table, this means the step limit was hit or the driver had nothing
  // queued.
  if (r.fault.empty() && GetGameInProgress()) r.fault = "the game did not end";
  r.turns = GetGameHeader()->turn;
  r.winnerNation = FindMatchWinner();
  r.winnerLevel = r.winnerNation ? GetNation(r.winnerNation)->thinkLevel : 0;
  // Runs downwards so that the lowest number is the one left: if 2 and 4 fell, fallenNation is 2.
  for (int n = kNationCount; n >= 1; --n)
    if (GetNation(n)->turnOfFall) r.fallenNation = n;
  for (int n = 1; n <= kNationCount; ++n) r.battles[n] = g_battles[n];
  GetFrameHooks()->pumpMessage = oldPump;
  GetDisplayHooks()->putBomberPattern = oldBattleEffect;
  g_check = nullptr;
  SetGameRunState(0);
  return r;
}

// One line of fields separated by spaces, with the fault after " |". ParseMatchResult reads them
// by position, so a field added or moved here must be changed there too. A map name with a space
// would shift the fields.
std::string FormatMatchResult(const MatchGameResult& r) {
  std::ostringstream out;
  out << r.setup.map << ' ' << r.setup.seed << ' ' << r.setup.turnLimit;
  for (int n = 1; n <= kNationCount; ++n) out << ' ' << r.setup.levels[n];
  out << ' ' << r.turns << ' ' << r.winnerNation << ' ' << r.winnerLevel << ' ' << r.fallenNation << ' ' << r.steps;
  for (int n = 1; n <= kNationCount; ++n) out << ' ' << r.battles[n];
  for (int n = 1; n <= kNationCount; ++n) out << ' ' << r.threatened[n] << ' ' << r.guarded[n];
  out << ' ' << r.falls.size();
  for (const CapitalFall& f : r.falls)
    out << ' ' << f.nation << ' ' << f.level << ' ' << f.turn << ' ' << f.by << ' ' << f.ownNear << ' ' << f.ownOnHex << ' ' << f.stored << ' ' << f.warned << ' ' << f.leftGuarded << ' ' << f.takerAltitude;
  std::string fault = r.fault;
  // A check's message may run over several lines, but a result must stay on one.
  for (char& c : fault)
    if (c == '\n' || c == '\r') c = ' ';
  out << " |" << fault;
  return out.str();
}

// Everything is read into a local result first, so a refused line leaves *r untouched.
int ParseMatchResult(const std::string& line, MatchGameResult* r) {
  // The first " |" ends the fields, so the fault text may itself contain that pair of characters.
  size_t bar = line.find(" |");
  if (bar == std::string::npos) return 0;
  std::istringstream in(line.substr(0, bar));
  MatchGameResult parsed;
  size_t falls = 0;
  in >> parsed.setup.map >> parsed.setup.seed >> parsed.setup.turnLimit;
  for (int n = 1; n <= kNationCount; ++n) in >> parsed.setup.levels[n];
  in >> parsed.turns >> parsed.winnerNation >> parsed.winnerLevel >> parsed.fallenNation >> parsed.steps;
  for (int n = 1; n <= kNationCount; ++n) in >> parsed.battles[n];
  for (int n = 1; n <= kNationCount; ++n) in >> parsed.threatened[n] >> parsed.guarded[n];
  in >> falls;
  // Stops a damaged count from driving the loop below.
  if (!in || falls > kNationCount) return 0;
  for (size_t i = 0; i < falls; ++i) {
    CapitalFall f;
    in >> f.nation >> f.level >> f.turn >> f.by >> f.ownNear >> f.ownOnHex >> f.stored >> f.warned >> f.leftGuarded >> f.takerAltitude;
    parsed.falls.push_back(f);
  }
  if (!in) return 0;
  std::string rest;
  // Anything left before the bar means the line has more fields than expected, and it is refused.
  if (in >> rest) return 0;
  // Skips the two characters of " |"; nothing after them gives an empty fault, a game without one.
  parsed.fault = line.substr(bar + 2);
  *r = parsed;
  return 1;
}
