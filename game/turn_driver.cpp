// turn_driver.cpp -- the turn and phase driver.
#include "game/turn_driver.h"

#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/order_links.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"

namespace {

enum {
  kMaxTurn = kTurnStatsTurns - 1,  // 100: the statistics keep turns 0 to 100
  kSiteTries = kSiteCount + 1,
  kLastPhase = kPhaseProduction,
};

struct DriverState {
  int runState;      // GameRunState
  int thinking;
  int autoPlay;
  int stepPending;   // network: a phase step is pending for the host's idle pass
  int waiting;       // WaitForLocalPlayer
  int nextParty;     // next-unit counter, slot 0-39
  int nextSite;      // next-site counter, row 0-199
  int depth;         // RunPendingPhases running (never nested)
  int stepQueued;    // a phase step asked for that has not run yet
};

DriverState g_driver = {};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kDriverPerMachine = RegisterMachineState(&g_driver, sizeof g_driver);

GameHeader* Header() { return GetGameHeader(); }
int CurrentNation() { return Header()->nationInCharge; }

int IsNetworkHost() { return !IsLocalGame() && SessionIsHost(); }
int IsLocalGameOrHost() { return IsLocalGame() || SessionIsHost(); }
// The computer plays the person's nation here: auto-play, which only a local game knows.
int IsAutoPlaying() { return g_driver.autoPlay && IsLocalGame(); }

PartyRecord* NationSlot(int nation, int slot) { return GetParty((nation - 1) * kPartySlotsPerNation + slot); }

int StartThinkProgram() {
  if (!links::StartThinkAction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch)) return 1;
  SetThinkingFlag(1);
  OpenThinkProgressWindow();
  return 0;
}

void RunPlanner() { links::RunThinkProduction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch); }

int StoredCount(const SiteRecord* site) {
  int count = 0;
  for (u8 entry : site->stored)
    if (entry != kNoIndex) ++count;
  return count;
}

int SiteCapacity(const SiteRecord* site) {
  return site->capacity < kSiteStoreSlots ? site->capacity : (int)kSiteStoreSlots;
}

// Whether the next-site command offers the site in the current phase.
int OffersSite(const SiteRecord* site, int nation, int phase) {
  if (site->kind == kSiteFree || site->owner != nation || !IsOnMap(site->x, site->y)) return 0;
  if (phase == kPhaseProduction) {
    int kind = site->kind;
    if (kind != kSiteCapital && kind != kSiteAirBase && kind != kSiteArmyBase && kind != kSiteNavalBase) return 0;
    return StoredCount(site) < site->capacity;
  }
  if (phase == kPhaseAction) {
    for (int i = 0; i < SiteCapacity(site); ++i) {
      const PartyRecord* party = GetParty(site->stored[i]);
      if (party && party->weapon != kNoIndex && GetPartyNation(site->stored[i]) == nation &&
          !(party->flags & kPartyActed))
        return 1;
    }
  }
  return 0;
}

// The local loop: pumps messages and runs phases until one waits.
void RunLocalPhases() {
  for (;;) {
    int pumped = PumpMessage();
    if (pumped < 0) return;  // the quit message: posted again by the pump for the main loop
    if (pumped > 0) continue;
    NotifyToolPanelPhase();
    if (!RunCurrentPhase()) return;
    AdvancePhase();
  }
}

// One step of the host. The position goes out before the phase runs here: what the phase does
// (a production, a replenishment) is relayed after it, so every guest has entered the phase
// (and, entering the production phase, burnt the idle aircraft's fuel) before it applies that.
void RunHostPhaseStep() {
  if (IsAnyoneBusy()) return;
  NotifyToolPanelPhase();
  SendTurnPhase(CurrentNation(), Header()->phase, Header()->turn);
  int done = RunPhase(Header()->phase);
  if (done)
    AdvancePhase();
  else
    ClearPhaseStepPending();
}

void SendCurrentTurnPhase(int nationWithFall) { SendTurnPhase(nationWithFall, Header()->phase, Header()->turn); }

}  // namespace

// ---- Game run state and flags ----
int SetGameRunState(int state) {
  int old = g_driver.runState;
  g_driver.runState = state;
  return old;
}
int GetGameInProgress() { return g_driver.runState; }

int GetThinkingFlag() { return g_driver.thinking; }
void SetThinkingFlag(int value) { g_driver.thinking = value; }
int GetAutoPlayFlag() { return g_driver.autoPlay; }
void ToggleAutoPlay() {
  if (IsLocalGame()) g_driver.autoPlay = !g_driver.autoPlay;
}
void ClearAutoPlayFlag() { g_driver.autoPlay = 0; }
void SetPhaseStepPending() { g_driver.stepPending = 1; }
int IsPhaseStepPending() { return g_driver.stepPending; }
void ClearPhaseStepPending() { g_driver.stepPending = 0; }
int IsPhaseStepQueued() { return g_driver.stepQueued; }
int IsWaitingForLocalPlayer() { return g_driver.waiting; }
int GetNextPartyCounter() { return g_driver.nextParty; }
int GetNextSiteCounter() { return g_driver.nextSite; }

void ResetTurnDriver() {
  int runState = g_driver.runState;
  g_driver = DriverState{};
  g_driver.runState = runState;
}

int GetEffectiveTurnLimit() {
  int limit = Header()->turnLimit;
  if (limit < 1) return 1;
  return limit > kMaxTurn ? kMaxTurn : limit;
}

int GetNationSlotCount(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record) return 0;
  return record->partySlots > kPartySlotsPerNation ? (int)kPartySlotsPerNation : record->partySlots;
}

// ---- Position of play ----
void InitGameProgress() {
  GameHeader* header = Header();
  if (!header->started) {
    header->turn = 1;
    header->nationInCharge = 1;
    header->phase = kPhaseTurnStart;
    links::InitSitesForGame();
    header->started = 1;
  }
  ResetSelectedHex();
  UpdateViewingCountry(0);
}

int RunPhase(int phase) {
  if (!GetGameInProgress()) return 0;
  int nation = CurrentNation();
  if (!IsNationInPlay(nation)) return 1;
  switch (phase) {
    case kPhaseTurnStart:
      if (!IsMainFrameActive() && IsNationLocalHuman(nation)) SetCaptionFlash(0);
      return RunTurnStartPhase();
    case kPhaseSupply: links::RunSupplyPass(); return 1;
    case kPhaseReplenish: links::RunReplenishmentPass(); return 1;
    case kPhaseNothing: return 1;
    case kPhaseAction: return RunActionPhase();
    case kPhaseProduction: return RunProductionPhase();
    default: return 1;
  }
}

int RunCurrentPhase() { return RunPhase(Header()->phase); }

int RunTurnStartPhase() {
  int nation = CurrentNation();
  int here = IsNationLocalHuman(nation);
  NetTurnStartHook(nation);
  StopMusic();
  WaitForLocalPlayer();
  ResetSelectedHex();
  ClearActedFlags();
  if (!here) ShowPlayerWindows(0);
  UpdateViewingCountry(0);
  ClearWorkGridValues(GetWorkGrid());
  ResetWorkGrid(GetWorkGrid());
  RecomputeFog();
  ClearAttackMarks();
  links::UpdateMarketRate();
  links::BookTurnIncome();
  if (!links::GetHalvikSetting()) {
    u8 x, y;
    GetCapitalHex(nation, &x, &y);
    if (IsOnMap(x, y)) ScrollToHexForced(x, y);
    ForceNextToolRefresh();
    RefreshToolWindows();
  }
  NotifyToolPanelPhase();
  ShowPliceDialog(nation);
  if (here) ShowPlayerWindows(1);
  SelectNationMusic();
  if (IsAppActive()) StartMusic();
  return 1;
}

void WaitForLocalPlayer() {
  if (!IsNationLocalHuman(CurrentNation()) || !HasMessagePump()) return;
  int chimeOn = links::GetEnvironmentSwitch(kEnvChimeSw) == 1;
  int limit = links::GetEnvironmentSwitch(kEnvChimeCnt);
  int chime = links::GetEnvironmentSwitch(kEnvChimeSelect);
  int played = 0;
  if (!IsMainFrameActive()) {
    SetCaptionFlash(1);
    g_driver.waiting = 1;
    while (g_driver.waiting) {
      int pumped = PumpMessage();
      if (pumped < 0) break;
      if (pumped > 0) continue;
      if (IsMainFrameActive()) g_driver.waiting = 0;
      if (chimeOn) PlayChime(chime, limit, &played);
    }
    g_driver.waiting = 0;
    SetCaptionFlash(0);
  } else if (chimeOn) {
    while (played < limit) {
      int pumped = PumpMessage();
      if (pumped < 0) break;
      if (pumped == 0) PlayChime(chime, limit, &played);
    }
  }
}

int RunActionPhase() {
  SetThinkingFlag(0);
  int nation = CurrentNation();
  const NationRecord* record = GetNation(nation);
  if (!record) return 1;
  if (IsNationLocalHuman(nation)) {
    if (CountDeployedParties(nation) == 0) return 1;
    return IsAutoPlaying() ? StartThinkProgram() : 0;
  }
  if (record->controller == kControllerComputer) return IsLocalGameOrHost() ? StartThinkProgram() : 1;
  return CountDeployedParties(nation) == 0 ? 1 : 0;
}

int RunProductionPhase() {
  int nation = CurrentNation();
  const NationRecord* record = GetNation(nation);
  if (!record) return 1;
  if (IsNationLocalHuman(nation)) {
    if (!IsAutoPlaying()) return 0;
    RunPlanner();
    return 1;
  }
  if (record->controller == kControllerComputer) {
    if (IsLocalGameOrHost()) RunPlanner();
    return 1;
  }
  return 0;
}

int AdvancePhase() {
  GameHeader* header = Header();
  int phase = header->phase;
  // An order left half given (a party selected or walked, a battle mode chosen) is taken back
  // before anything of the next phase runs: kept, it would outlive its nation's phase, refuse
  // the next nation's selection and, at the next full reset, wipe the cells it stood over.
  CancelOrderInProgress();
  // Every machine that ends an action phase burns the idle aircraft's fuel here exactly once:
  // the local game, the host, and a guest ending its own phase (the host's broadcast of the
  // new phase then repeats the guest's state and changes nothing there).
  if (phase == kPhaseAction) links::ConsumeIdleAircraftFuel();
  if (phase < kLastPhase) {
    header->phase = (u8)(phase + 1);
    BroadcastToToolWindows(kWmPhaseChanged, 0, 0);
    return 0;
  }
  header->phase = kPhaseTurnStart;
  if (!SelectNextNation()) {
    BroadcastToToolWindows(kWmPhaseChanged, 1, 0);
    return 1;
  }
  int above = AdvanceTurn();
  BroadcastToToolWindows(kWmPhaseChanged, 1, 1);
  return above ? 3 : 2;
}

int SelectNextNation() {
  GameHeader* header = Header();
  int old = header->nationInCharge;
  int nation = old;
  for (int i = 0; i < kNationCount; ++i) {
    nation = nation % kNationCount + 1;
    if (IsNationInPlay(nation)) {
      header->nationInCharge = (u8)nation;
      return nation <= old;
    }
  }
  return 1;  // nobody in play: the turn advances and the game ends at its limit
}

int AdvanceTurn() {
  GameHeader* header = Header();
  int limit = GetEffectiveTurnLimit();
  if (header->turn < limit) {
    header->turn = (u8)(header->turn + 1);
    return header->turn > kMaxTurn;
  }
  header->turn = (u8)limit;
  SetThinkingFlag(0);
  if (IsLocalGame()) {
    DeclareGameOver();
  } else if (IsNetworkHost()) {
    SendTurnPhase(CurrentNation(), kPhaseNothing, 0);
    DeclareGameOver();
  }
  return header->turn > kMaxTurn;
}

int RunPendingPhases() {
  if (g_driver.depth > 0) {  // asked from inside a running step: served when it returns
    g_driver.stepQueued = 1;
    return 0;
  }
  ++g_driver.depth;
  if (IsLocalGame()) {
    do {
      g_driver.stepQueued = 0;
      RunLocalPhases();
    } while (g_driver.stepQueued && IsLocalGame() && GetGameInProgress());
  } else if (IsNetworkHost()) {
    g_driver.stepQueued = 0;
    RunHostPhaseStep();
  }
  --g_driver.depth;
  return 0;
}

// ---- Phase steps ----
void RequestPhaseStep() {
  if (!PostPhaseStep()) g_driver.stepQueued = 1;
}

void OnPhaseStepMessage() {
  if (g_driver.depth > 0) {
    g_driver.stepQueued = 1;
    return;
  }
  if (IsLocalGame())
    RunPendingPhases();
  else
    SetPhaseStepPending();
}

int RunQueuedPhaseStep() {
  if (!g_driver.stepQueued || g_driver.depth > 0) return 0;
  g_driver.stepQueued = 0;
  OnPhaseStepMessage();
  return 1;
}

// ---- Commands ----
void EndActionPhase() {
  int nation = CurrentNation();
  if (Header()->phase != kPhaseAction || !IsNationLocalHuman(nation)) return;
  if (IsLocalGame()) {
    AdvancePhase();
    return;
  }
  links::RemindVictoryLabel(0);
  AdvancePhase();
  if (SessionIsHost())
    SendCurrentTurnPhase(CurrentNation());
  else
    RequestTurnPhase(nation, kRequestEndAction);
}

void EndProductionPhase() {
  int nation = CurrentNation();
  if (Header()->phase == kPhaseProduction && IsNationLocalHuman(nation)) {
    if (IsLocalGame()) {
      AdvancePhase();
    } else if (links::RemindVictoryLabel(1)) {
      ShowPlayerWindows(0);
      if (SessionIsHost()) {
        AdvancePhase();
        SendCurrentTurnPhase(CurrentNation());
      } else {
        RequestTurnPhase(nation, kRequestEndProduction);
      }
    } else if (SessionIsHost()) {  // no victory label placed in time: the nation falls
      // The fall is applied and announced in the position where it was found, with the end's
      // code in the phase byte, as the host does for a guest's fall; then the phase goes on.
      // Carried by the next position instead, it would be booked here after the advance (in
      // the next turn when this nation ends the turn) but by every guest before it, in this one.
      // So this end sends one position message more than the others: a guest books the fall
      // from it and takes its phase byte (the end's code, no phase of the turn) as a phase that
      // runs nothing (RunPhase), and the new position follows at once.
      SendTurnPhase(nation * 16 + nation, kRequestEndProduction, Header()->turn);
      AdvancePhase();
      SendCurrentTurnPhase(CurrentNation());
    } else {
      RequestTurnPhase(nation * 16 + nation, kRequestEndProduction);
    }
  }
  RequestPhaseStep();
  g_driver.nextParty = g_driver.nextSite = 0;
}

void AdvancePhaseForGuest() {
  AdvancePhase();
  SendCurrentTurnPhase(CurrentNation());
}

void AdvanceProductionPhaseForGuest() {
  AdvancePhaseForGuest();
  RequestPhaseStep();
  g_driver.nextParty = g_driver.nextSite = 0;
}

void SelectNextParty() {
  int nation = CurrentNation();
  int slots = GetNationSlotCount(nation);
  int action = Header()->phase == kPhaseAction;
  for (int tries = 0; tries < slots; ++tries) {
    if (++g_driver.nextParty >= slots) g_driver.nextParty = 0;
    const PartyRecord* party = NationSlot(nation, g_driver.nextParty);
    if (!party || party->weapon == kNoIndex || !IsOnMap(party->x, party->y)) continue;
    if (action && (party->flags & (kPartyActed | kPartyAboard))) continue;
    SelectHex(party->x, party->y, 1);
    SetSelectedUnit((nation - 1) * kPartySlotsPerNation + g_driver.nextParty);
    ShowHexCursor(party->x, party->y, 0);
    return;
  }
}

void SelectNextSite() {
  int nation = CurrentNation();
  int phase = Header()->phase;
  for (int tries = 0; tries < kSiteTries; ++tries) {
    if (++g_driver.nextSite >= kSiteCount) g_driver.nextSite = 0;
    const SiteRecord* site = GetSite(g_driver.nextSite);
    if (!OffersSite(site, nation, phase)) continue;
    SelectHex(site->x, site->y, 1);
    ShowHexCursor(site->x, site->y, 0);
    return;
  }
}

// ---- Nations ----
int IsNationInPlay(int nation) {
  const NationRecord* record = GetNation(nation);
  return record && record->controller != kControllerNone0 && record->controller != kControllerNone1 &&
         record->turnOfFall == 0;
}

int HasEnemyLeft(int nation) {
  for (int other = 1; other <= kNationCount; ++other)
    if (other != nation && IsNationInPlay(other) && !AreNationsAllied(nation, other)) return 1;
  return 0;
}

int IsGameDecided() {
  // A local game asks the current nation; when that nation has just fallen itself (its own
  // aircraft or carrier), the nations left decide as in a network game.
  if (!IsLocalGame() || !IsNationInPlay(CurrentNation())) {
    int enemies = 0;
    for (int nation = 1; nation <= kNationCount; ++nation)
      if (IsNationInPlay(nation) && HasEnemyLeft(nation)) enemies = 1;
    if (!enemies) return 1;
  } else if (!HasEnemyLeft(CurrentNation())) {
    return 1;
  }
  for (int nation = 1; nation <= kNationCount; ++nation)
    if (IsNationInPlay(nation) && GetNation(nation)->controller != kControllerComputer) return 0;
  return 1;
}

int CountSurvivingHumanNations() {
  if (IsLocalGame()) {
    int count = 0;
    for (int nation = 1; nation <= kNationCount; ++nation)
      if (IsNationInPlay(nation) && GetNation(nation)->controller != kControllerComputer) ++count;
    return count;
  }
  const NationRecord* own = GetNation(GetLocalPlayerNationIndex() + 1);
  return own && own->turnOfFall == 0 ? 1 : 0;
}

int IsComputerReadyToSurrender(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record || record->controller != kControllerComputer || Header()->turn <= 9) return 0;
  if (CountPartiesOfNation(nation) > 10) return 0;
  int sites = 0;
  for (u8 count : record->siteCounts) sites += count;
  return sites <= 5;
}

int CountPartiesOfNation(int nation) {
  if (!GetNation(nation)) return 0;
  int count = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot)
    if (NationSlot(nation, slot)->weapon != kNoIndex) ++count;
  return count;
}

int CountDeployedParties(int nation) {
  if (!GetNation(nation)) return 0;
  int count = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    const PartyRecord* party = NationSlot(nation, slot);
    if (party->weapon != kNoIndex && !(party->flags & kPartyFlag2)) ++count;
  }
  return count;
}

void ClearActedFlags() {
  int nation = CurrentNation();
  if (!GetNation(nation)) return;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    PartyRecord* party = NationSlot(nation, slot);
    if (party->weapon != kNoIndex) party->flags &= ~kPartyActed;
  }
}

int StopComputerAndShowResults() {
  SetThinkingFlag(0);
  ShowGameResults();
  return 0;
}
