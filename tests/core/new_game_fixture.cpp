// new_game_fixture.cpp -- the sample map and the scripted dialog runner.
#include "tests/core/new_game_fixture.h"

#include <cstring>

#include "dialogs/game_conditions.h"
#include "display/game_state.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"

namespace {

// Fills the game's global tables with a small sample map and answers the program's dialogs from a
// test's script. The runner's hooks take no context argument, so they reach the script through
// this one pointer, which the install functions set and the uninstall clears. A dialog hook first
// records what it was asked, then takes the next answer from the front of its queue; most other
// hooks only add a line to the same log, so a test can check the order of calls across them.
ScriptedRunner* g_script = nullptr;

// Writes both ends of the link: the record holds the hex position and the hex holds the site's
// index. `kind` also serves as the hex's terrain.
void PlaceSite(int index, int kind, int owner, int x, int y) {
  SiteRecord& s = GetSiteTable()[index];
  memset(&s, 0, sizeof s);
  s.kind = (u8)kind;
  s.owner = (u8)owner;
  s.x = (u8)x;
  s.y = (u8)y;
  memset(s.stored, kNoIndex, sizeof s.stored);
  HexCell* cell = GetHexCell(x, y);
  cell->terrain = (u8)kind;
  cell->owner = (u8)owner;
  cell->site = (u8)index;
}

int RunFile(WindowRef, const FileDialogRequest* request, char* path, int size) {
  g_script->requests.push_back(*request);
  g_script->requestFolders.push_back(request->initialFolder ? request->initialFolder : "");
  // The filter is a run of null-ended strings closed by an empty one, so "Map\0*.map\0\0" is
  // recorded as "Map|*.map|". A null filter gives an empty string.
  const char* f = request->filter;
  std::string filter;
  while (f && *f) {
    filter += f;
    filter += '|';
    f += strlen(f) + 1;
  }
  g_script->requestFilters.push_back(filter);
  g_script->requestExtensions.push_back(request->defaultExtension ? request->defaultExtension : "");
  g_script->log.push_back(request->save ? "save-dialog" : "pick");
  // An empty queue and an empty answer both return 0 and leave `path` untouched, but the empty
  // answer is used up.
  if (g_script->picks.empty()) return 0;
  std::string answer = g_script->picks.front();
  g_script->picks.erase(g_script->picks.begin());
  if (answer.empty()) return 0;
  snprintf(path, (size_t)size, "%s", answer.c_str());
  return 1;
}

int RunConditions(WindowRef owner, int mode) {
  g_script->conditionModes.push_back(mode);
  g_script->log.push_back("conditions");
  if (g_script->conditions.empty()) return 0;
  int answer = g_script->conditions.front();
  g_script->conditions.erase(g_script->conditions.begin());
  // Other answers go back unchanged; this one runs the dialog's real setup and check, so the
  // conditions are truly stored or refused.
  if (answer != kConditionsLikeOk) return answer;
  ConditionDialogData data;
  if (!InitConditionDialogData(&data, mode, owner)) return kConditionsClosedAtOpening;  // as the dialog closes
  return CheckAndStoreConditions(&data, nullptr, owner);
}

int RunConfirm(WindowRef, int which) {
  g_script->confirmKinds.push_back(which);
  g_script->log.push_back("confirm");
  if (g_script->confirms.empty()) return 0;
  int answer = g_script->confirms.front();
  g_script->confirms.erase(g_script->confirms.begin());
  return answer;
}

// What the main frame's CloseGame leaves behind.
void CloseGameLikeTheFrame() {
  g_script->log.push_back("close");
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  ResetGameFlags();
}

void ResetToLocal() { g_script->log.push_back("reset-local"); }
// Keeps a balance rather than a state: matched on and off calls bring it back to where it began.
void WaitCursor(int on) { g_script->waitCursor += on ? 1 : -1; }
int Render(WindowRef, const char* path) {
  g_script->log.push_back(std::string("render ") + path);
  return 1;
}
void ViewGeometry(int size, int pixels) {
  g_script->log.push_back("geometry " + std::to_string(size) + " " + std::to_string(pixels));
}
void OpenWindows() { g_script->log.push_back("windows"); }
void PhaseStep(WindowRef) {
  g_script->log.push_back("step");
  // Runs the step inside this call, so a step that asks for another one nests.
  if (g_script->runPhaseSteps) OnPhaseStepMessage();
}
void CancelOrder() { g_script->log.push_back("cancel-order"); }

uint32_t Clock() {
  g_script->log.push_back("clock");
  return g_script->clock;
}

// The entries go by position and must follow the field order of DialogRunner. The seed hook stays
// null here.
const DialogRunner kScripted = {RunFile,   nullptr,       RunConditions, RunConfirm,  CloseGameLikeTheFrame,
                                ResetToLocal, WaitCursor, Render,        ViewGeometry, nullptr,
                                OpenWindows,  PhaseStep,  CancelOrder,   nullptr};

}  // namespace

void FillSampleMapTables() {
  GameHeader* h = GetGameHeader();
  memset(h, 0, sizeof *h);
  SetFieldText(h->title, sizeof h->title, "試験島");
  h->turnLimit = 30;
  h->mapSize = kMapSize;
  h->productionTypeChangeable = 1;
  h->level = 3;
  h->unitLimit = 20;
  // Must come before the PlaceSite calls, whose terrain, owner and site index it would otherwise
  // wipe.
  for (int i = 0; i < kHexCount; i++) GetHexTable()[i] = {kTerrainPlain, 0, kNoIndex, kNoIndex, 0, 0};
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord& s = GetSiteTable()[i];
    memset(&s, 0, sizeof s);
    s.kind = kSiteFree;
    s.x = s.y = kNoIndex;
    memset(s.stored, kNoIndex, sizeof s.stored);
  }
  PlaceSite(0, kSiteCapital, 1, 5, 5);
  PlaceSite(1, kSiteCapital, 2, 40, 40);
  PlaceSite(2, kSiteCity, kNeutralOwner, 20, 20);
  PlaceSite(3, kSiteAirBase, 1, 8, 6);
  const char* names[] = {"ＢＬＵＥ国", "ＲＥＤ国", "ＧＲＥＥＮ国", "ＹＥＬＬＯＷ国"};
  const u8 controllers[] = {kControllerHuman, kControllerComputer, kControllerNone0, kControllerNone0};
  for (int n = 0; n < kNationCount; n++) {
    NationRecord& r = GetNationTable()[n];
    memset(&r, 0, sizeof r);
    SetFieldText(r.name, sizeof r.name, names[n]);
    r.capital = kNoPosition;
    r.controller = controllers[n];
    r.thinkLevel = 1;
    // One bit per nation (1, 2, 4, 8), so no two nations share an alliance.
    r.allianceBits = (u8)(1 << n);
    r.anthem = 3;
    r.partySlots = kPartySlotsPerNation;
    r.funds = 50000;
    r.marketRate = 100;
    r.productionType = 0;
    memset(r.producible, kNoIndex, sizeof r.producible);
  }
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    PlaceLabel& l = GetPlaceLabelTable()[i];
    memset(&l, 0, sizeof l);
    l.type = 7;
    l.x = l.y = kNoIndex;
  }
  ProductionType* types = GetProductionTypeTable();
  memset(types, 0, sizeof(ProductionType) * kProductionTypeCount);
  // Zero would count as an entry, so unused places hold kNoIndex: list 1 of type 0 reads 9, 7,
  // then kNoIndex.
  for (int t = 0; t < kProductionTypeCount; t++) memset(types[t].lists, kNoIndex, sizeof types[t].lists);
  SetFieldText(types[0].name, sizeof types[0].name, "標準");
  types[0].lists[0][0] = 3;
  types[0].lists[1][0] = 9;
  types[0].lists[1][1] = 7;
  SetFieldText(types[2].name, sizeof types[2].name, "空軍");
  types[2].lists[0][0] = 1;
}

void WriteSampleMapFile(const std::string& path) {
  // Overwrites the live tables, so whatever game they held is lost.
  FillSampleMapTables();
  WriteTablesAsMapFile(path.c_str());
}

// Keeps the pointer, not a copy: the script must live until UninstallScriptedRunner.
void InstallScriptedRunner(ScriptedRunner* script) {
  g_script = script;
  SetDialogRunner(&kScripted);
}

void InstallScriptedRunnerWithClock(ScriptedRunner* script) {
  // Static, because its address is handed over and must stay valid after the return.
  static DialogRunner withClock;
  withClock = kScripted;
  withClock.newLocalGameSeed = Clock;
  g_script = script;
  SetDialogRunner(&withClock);
}

void UninstallScriptedRunner() {
  // The runner goes first, as the hooks use g_script without a null check.
  SetDialogRunner(nullptr);
  g_script = nullptr;
}
