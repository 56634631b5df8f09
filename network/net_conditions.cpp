// net_conditions.cpp -- the network conditions dialog's exchange: who chooses when, what each
// machine applies, the final block and the checks of received settings.
#include "network/net_conditions.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/occupation.h"
#include "graphics/string_table.h"
#include "network/chat.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "support/machine_state.h"
#include "support/sjis_text.h"

// Runs the conditions screen of a networked game: the host chooses first, the guests follow one
// slot at a time, and the host settles what is left. A press of the start button stores the
// dialog's rows in the nation table, then fills the wire records from that table. A received event
// goes the other way, from block to nation table to rows, and then refreshes the view.
// NetSetupState carries what these steps share: the open dialog's data, the view flags and
// finalPress, which switches the host's button from submitting its choice to starting the game.
// The checks on receipt judge messages without changing any of this.
const char kTextChooseNation[] = "%sさん参加国を選択してください";
const char kTextChoosing[] = "%sさんが参加国を設定中です";
const char kTextAllChosen[] = "全員の設定が終了しました";
const char kTextStartBattle[] = "戦闘開始";
const char kTextToBattlefield[] = "戦場へ";

namespace {

// A guest's own production types while the host's are in the table (notes 4).
struct OwnTypes {
  int held;                                // 1 while the host's types replace them
  u8 types[kProductionTypeTableSize];
};
OwnTypes g_own = {};
// The registration is the initializer of a namespace-scope constant, so it runs during static
// initialization and no function here has to call it.
const int kOwnTypesPerMachine = RegisterMachineState(&g_own, sizeof g_own);

NetSetupState* S() { return GetNetSetupState(); }

// Does nothing without an installed refresh hook or a current dialog, so the event handlers can
// call it unconditionally.
void Refresh() {
  const NetSetupUi* ui = GetNetSetupUi();
  if (ui->refresh && S()->currentDialog) ui->refresh(S()->currentDialog);
}

void Reload() {
  const NetSetupUi* ui = GetNetSetupUi();
  if (ui->reloadConditions && S()->currentDialog) ui->reloadConditions(S()->currentDialog);
}

// Falls back to slot 0 when there is no session or the slot is still negative, so the result can
// be added to kControllerNetSlot0 without a check.
int OwnSlot() {
  GameSession* session = GetGameSession();
  return session && session->ownSlot >= 0 ? session->ownSlot : 0;
}

// A name kept in the setup state wins over the session's own; a slot out of range gives an empty
// text instead of reading past slotNames.
const char* SlotName(int slot) {
  if (slot < 0 || slot >= kNetSlotCount) return "";
  if (S()->slotNames[slot][0]) return S()->slotNames[slot];
  GameSession* session = GetGameSession();
  return session ? session->GetSlotName(slot) : "";
}

// The format must hold exactly one %s, because the slot's name is the single argument; snprintf
// cuts a text too long for the status field.
void SetStatusFor(const char* format, int slot) {
  snprintf(S()->status, sizeof S()->status, format, SlotName(slot));
}

// The slot whose player holds `nation`, or -1.
int HolderOf(int nation) {
  // Nations count from 1 here, and 0 in a player's settings means no choice yet. The answer comes
  // from the session's settings, not from the nation table, so a choice counts once it is in the
  // settings block.
  GameSession* session = GetGameSession();
  if (!session || nation < 1 || nation > kNationCount) return -1;
  for (int s = 0; s < kNetSlotCount; ++s)
    if (session->settings.players[s].nation == nation) return s;
  return -1;
}

void MarkChosenRows() {
  // Row r stands for nation r + 1, so row 0 is marked when some slot holds nation 1.
  for (int r = 0; r < kConditionRowCount; ++r) S()->view.chosen[r] = HolderOf(r + 1) >= 0;
}

void DisableAllRows() {
  for (int r = 0; r < kConditionRowCount; ++r) S()->view.enable[r] = 0;
}

int IsTakingPartController(int controller) { return controller != kControllerNone0 && controller != kControllerNone1; }

// A 16-byte text field of the tables as the wire carries it: at most 15 bytes and a zero (the
// receiver terminates every text at its field). The field keeps what the others receive.
void CarryText(char wire[16], char field[16]) {
  // One byte more than the field, because a 16-byte field may be full and carry no zero of its
  // own.
  char full[17];
  CopyFieldText(full, field, 16);
  SjisCopy(wire, 16, full);
  // Writing the cut text back keeps the sender's table equal to what the others receive.
  SetFieldText(field, 16, wire);
}

// The position of production type `type` among the offered types, or -1.
int OfferedPosition(int type) {
  // Unoffered types are skipped without advancing the position. If types 0 and 2 are offered and 1
  // is not, type 2 has position 1. OfferedTypeAt is the inverse and must walk the table in the
  // same order.
  char name[kConditionNameSize];
  int position = 0;
  for (int t = 0; t < kProductionTypeCount; ++t) {
    if (!GetProductionTypeName(t, name)) continue;
    if (t == type) return position;
    ++position;
  }
  return -1;
}

// The production type at `position` among the offered types, or -1.
int OfferedTypeAt(int position) {
  char name[kConditionNameSize];
  for (int t = 0; t < kProductionTypeCount; ++t) {
    if (!GetProductionTypeName(t, name)) continue;
    // The position counts down over offered types only. With types 0 and 2 offered and position 1,
    // type 0 lowers it to 0 and type 2 is returned. A negative position never meets 0 and ends in
    // -1.
    if (position-- == 0) return t;
  }
  return -1;
}

// With production types in use, the nation's weapon lists become those of its chosen type.
void ApplyChosenTypeLists(NationRecord* nation) {
  // The range test keeps a nation without a valid type from indexing past the table; such a nation
  // keeps the lists it has.
  if (!GetGameHeader()->productionTypeChangeable || nation->productionType >= kProductionTypeCount) return;
  memcpy(nation->producible, GetProductionTypeTable()[nation->productionType].lists, sizeof nation->producible);
}

// A player's choice into its nation (ApplyNetPlayerSettings without the reload).
int ApplyPlayer(int slot, const NetPlayerSettings& p) {
  ConditionDialogData* data = S()->conditions;
  // The dialog must be open, because the offered types that translate the player's choice are read
  // from its rows.
  if (!data || p.nation < 1 || p.nation > kNationCount || slot < 0 || slot >= kNetSlotCount) return 0;
  NationRecord& nation = GetNationTable()[p.nation - 1];
  const ConditionCountryRow& row = data->rows[p.nation - 1];
  // The controller value encodes the slot: slot 2 becomes kControllerNetSlot0 + 2.
  // FillOwnNetPlayerSettings and PressNetConditionsStart find a machine's own nation by the same
  // sum.
  nation.controller = (u8)(kControllerNetSlot0 + slot);
  SetFieldText(nation.name, sizeof nation.name, p.nationName);
  // The wire carries a position in the row's list of offered types, not a table index. A position
  // out of range or an empty entry leaves the nation's present type alone.
  if (p.productionType >= 0 && p.productionType < kConditionOfferedCount &&
      row.offeredTypes[p.productionType] != kNoIndex)
    nation.productionType = row.offeredTypes[p.productionType];
  SetFieldText(nation.productionTypeName, sizeof nation.productionTypeName, p.productionTypeName);
  nation.thinkLevel = 2;
  nation.funds = p.funds;
  nation.anthem = (u8)p.anthem;
  nation.allianceBits = (u8)p.alliance;
  // Where production types are fixed, the nation keeps its own lists and the received ones are
  // ignored.
  if (GetGameHeader()->productionTypeChangeable) memcpy(nation.producible, p.weapons, sizeof nation.producible);
  return 1;
}

// Slots that have not chosen carry nation 0 and are passed over, so their nations stay untouched.
void ApplyPlayers(const NetSettingsBlock& block) {
  for (int s = 0; s < kNetSlotCount; ++s)
    if (block.players[s].nation >= 1 && block.players[s].nation <= kNationCount) ApplyPlayer(s, block.players[s]);
}

}  // namespace

// ---------------------------------------------------------------- the dialog's life

ConditionDialogData* OpenNetConditions(WindowRef dialog) {
  // The setup state is written only after both allocation and initialization succeed, so a failure
  // returns null and leaves it as it was. On success the state and the caller hold the same
  // pointer, and CloseNetConditions deletes it.
  ConditionDialogData* data = new (std::nothrow) ConditionDialogData();
  if (!data) return nullptr;
  if (!InitConditionDialogData(data, 0, dialog)) {
    delete data;
    return nullptr;
  }
  NetSetupState* st = S();
  st->conditions = data;
  SetCurrentSetupDialog(dialog, kSetupDialogConditions);
  SetChatTarget(dialog);
  st->finalPress = 0;
  memset(st->rowReset, 0, sizeof st->rowReset);
  st->anyRowReset = 0;
  NetConditionsView& v = st->view;
  memset(&v, 0, sizeof v);
  const int host = IsSessionHost();
  // A guest starts with every row disabled; OnSettingsBlock enables rows when its turn comes. The
  // host may use the rows of nations still standing at once.
  for (int r = 0; r < kConditionRowCount; ++r) v.enable[r] = host && IsNationStanding(r + 1);
  v.optionsEnabled = host;
  v.startEnabled = host;
  SjisCopy(v.startText, sizeof v.startText, kTextStartBattle);
  // Slot 0 is the host's and chooses first, so both texts name it: the host is asked to choose and
  // guests read that it is choosing.
  SetStatusFor(host ? kTextChooseNation : kTextChoosing, 0);
  return data;
}

// Handles a settings block that arrived before the dialog opened. Only the turn slot was
// remembered, so the contents are taken from the session's settings. A negative slot means nothing
// is waiting.
void ApplyPendingSettingsBlock() {
  NetSetupState* st = S();
  GameSession* session = GetGameSession();
  if (st->pendingTurnSlot < 0 || !st->conditions || !session) return;
  const int turnSlot = st->pendingTurnSlot;
  // Cleared before the call so that the same block is not applied a second time.
  st->pendingTurnSlot = -1;
  OnSettingsBlock(turnSlot, (intptr_t)&session->settings);
}

void CloseNetConditions(ConditionDialogData* data) {
  NetSetupState* st = S();
  // The shared pointer is dropped before the delete, so later events find no dialog instead of
  // freed data.
  if (st->conditions == data) st->conditions = nullptr;
  delete data;
  memset(st->rowReset, 0, sizeof st->rowReset);
  st->anyRowReset = 0;
  // The current dialog is cleared only if it is still this kind; another setup dialog that has
  // since become current stays.
  if (st->currentKind == kSetupDialogConditions) SetCurrentSetupDialog(nullptr, kSetupDialogNone);
  SetChatTarget(nullptr);
}

// Rebuilds the rows from the tables. A row that fails to load ends the work with 0, leaving the
// earlier rows already reloaded.
int ReloadNetConditionRows(WindowRef owner) {
  NetSetupState* st = S();
  ConditionDialogData* data = st->conditions;
  if (!data) return 0;
  for (int r = 0; r < kConditionRowCount; ++r) {
    if (!LoadConditionCountryRow(data, r, 0, owner)) return 0;
    // Loading gives the controller in the full list's numbering, while a reset row offers just two
    // entries: 0 for the computer and 1 for not taking part. The conversion therefore has to
    // follow each load.
    if (st->rowReset[r]) data->rows[r].controller = data->rows[r].controller == kConditionNotTakingPart ? 1 : 0;
  }
  return 1;
}

ConditionDialogData* GetNetConditionsData() { return S()->conditions; }
// One byte per row: 1 where the row uses the two-entry controller list of the final step, 0 where
// it uses the full list.
const u8* GetNetConditionListOffsets() { return S()->rowReset; }

// ---------------------------------------------------------------- the person's commands

void ChangeNetConditionController(int row, int selection) {
  ConditionDialogData* data = S()->conditions;
  if (!data || row < 0 || row >= kConditionRowCount || selection < 0 || selection > 2) return;
  data->rows[row].controller = (u8)selection;
  // A person holds one nation at most, so choosing human here turns any other enabled human row
  // over to the computer. Disabled rows are left alone. Once rows have been reset the test is
  // skipped, since the same numbers mean other choices in their shorter list.
  if (selection == kConditionHuman && !S()->anyRowReset) {
    for (int r = 0; r < kConditionRowCount; ++r)
      if (r != row && S()->view.enable[r] && data->rows[r].controller == kConditionHuman)
        data->rows[r].controller = kConditionComputer;
  }
  Refresh();
}

int IsNetConditionRowOwnEditable(int row) {
  const NetSetupState* st = S();
  if (!st->conditions || row < 0 || row >= kConditionRowCount) return 0;
  // A row the host may still see enabled at the end is refused if a player chose it or if it was
  // reset.
  if (!st->view.enable[row] || st->rowReset[row] || (st->view.hostFinal && st->view.chosen[row])) return 0;
  return st->conditions->rows[row].controller == kConditionHuman;
}

int PressNetConditionsStart(WindowRef dialog) {
  ConditionDialogData* data = S()->conditions;
  if (!data) return 0;
  // Names and budgets of the rows this machine's person does not hold stay as they are (notes 3).
  NationRecord* nations = GetNationTable();
  char names[kNationCount][16];
  s32 funds[kNationCount];
  for (int n = 0; n < kNationCount; ++n) {
    // Saved before CheckAndStoreConditions, which writes the dialog's rows into this same table.
    memcpy(names[n], nations[n].name, sizeof names[n]);
    funds[n] = nations[n].funds;
  }
  if (!CheckAndStoreConditions(data, S()->rowReset, dialog)) return 0;
  const int own = kControllerNetSlot0 + OwnSlot();
  for (int n = 0; n < kNationCount; ++n) {
    // The controller is read after the store, so a nation this person has just taken keeps the
    // name and budget entered, and all others get their saved values back.
    if (nations[n].controller == own) continue;
    memcpy(nations[n].name, names[n], sizeof names[n]);
    nations[n].funds = funds[n];
  }
  return SubmitNetworkConditions();
}

// The host comes through here twice: first to publish its own choice with the game settings, then,
// once finalPress is set, to start the game. A guest sends its choice to the host. A failed send
// returns 0 before the view changes, so the button remains usable for another try.
int SubmitNetworkConditions() {
  GameSession* session = GetGameSession();
  NetSetupState* st = S();
  if (!session || !st->conditions) return 0;
  NetConditionsView& v = st->view;
  if (IsSessionHost()) {
    if (!st->finalPress) {
      // The host's choice must be in the settings before MarkChosenRows, which looks there for
      // holders.
      FillOwnNetPlayerSettings(&session->settings.players[0]);
      CollectNetGameSettings(&session->settings.game);
      if (session->SendSettingsBlock() != kDpOk) return 0;
      DisableAllRows();
      MarkChosenRows();
      v.submitted = 1;
      v.startEnabled = 0;
      SjisCopy(v.startText, sizeof v.startText, kTextToBattlefield);
      if (session->settings.turnSlot == kNetNoSlot) {
        // Goes straight to the final step, which enables again the button and rows disabled just
        // above.
        OnSettingsDone();  // nobody else is left to choose
      } else {
        SetStatusFor(kTextChoosing, session->settings.turnSlot);
        Refresh();
      }
      return 1;
    }
    // The final press: the rows nobody chose take the lists of their production types.
    for (int n = 0; n < kNationCount; ++n) {
      NationRecord& nation = GetNationTable()[n];
      // Has to precede CollectNetGameSettings, which copies these lists into the block. Nations a
      // player holds are skipped because their lists came with that player's choice.
      if (IsTakingPartController(nation.controller) && HolderOf(n + 1) < 0) ApplyChosenTypeLists(&nation);
    }
    SetLocalGameFlag(0);
    CollectNetGameSettings(&session->settings.game);
    if (session->SendGameStart((uint32_t)time(nullptr)) != kDpOk) return 0;
    const NetSetupUi* ui = GetNetSetupUi();
    if (ui->endDialog && st->currentDialog) ui->endDialog(st->currentDialog, 1);
    BeginNetworkPlay();
    return 1;
  }
  NetPlayerSettings own;
  FillOwnNetPlayerSettings(&own);
  // Nation 0 means that no entry in the nation table has this slot as its controller; nothing is
  // sent and the dialog stays open.
  if (own.nation == 0) {
    char caption[80];
    LoadStringInto(2, caption, sizeof caption);
    ShowMessageBox(st->currentDialog, LoadStringMedium(kStrNoParticipants), caption, kMbOk);
    return 0;
  }
  if (session->SubmitGuestSettings(own) != kDpOk) return 0;
  DisableAllRows();
  v.submitted = 1;
  v.startEnabled = 0;
  SjisCopy(v.startText, sizeof v.startText, kTextToBattlefield);
  Refresh();
  return 1;
}

// ---------------------------------------------------------------- events

int OnSettingsBlock(int turnSlot, intptr_t payload) {
  NetSetupState* st = S();
  const NetSettingsBlock* block = reinterpret_cast<const NetSettingsBlock*>(payload);
  // The host is the source of these blocks and does not apply them to itself.
  if (IsSessionHost() || !block) return 0;
  if (!st->conditions) {
    st->pendingTurnSlot = turnSlot;  // the dialog applies it when it opens
    return 0;
  }
  // The table is written first and the rows reloaded from it afterwards; in the other order the
  // dialog would show the previous values.
  ApplyPlayers(*block);
  ApplyNetGameOptions(block->game);
  NationRecord* nations = GetNationTable();
  // A nation that takes no part carries a placeholder (0): its own bits stay as they are.
  for (int n = 0; n < kNationCount; ++n)
    if (IsTakingPartController(block->game.controller[n])) nations[n].allianceBits = (u8)block->game.alliance[n];
  Reload();
  MarkChosenRows();
  const int own = OwnSlot();
  NetConditionsView& v = st->view;
  if (turnSlot == own) {
    SetStatusFor(kTextChooseNation, own);
    for (int r = 0; r < kConditionRowCount; ++r) {
      const int holder = HolderOf(r + 1);
      // On its turn a guest may pick among standing nations that nobody holds, or the one it
      // already holds.
      v.enable[r] = IsNationStanding(r + 1) && (holder < 0 || holder == own);
    }
    OnSettingsTurn();
  } else {
    DisableAllRows();
    v.startEnabled = 0;
    if (turnSlot == kNetNoSlot)
      SjisCopy(st->status, sizeof st->status, kTextAllChosen);
    else
      SetStatusFor(kTextChoosing, turnSlot);
  }
  Refresh();
  return 0;
}

void OnSettingsTurn() {
  S()->view.startEnabled = 1;
  SjisCopy(S()->view.startText, sizeof S()->view.startText, kTextStartBattle);
  Refresh();
}

// The host's side of a guest's choice: table, rows and marks are updated, and when no slot is left
// to choose the dialog moves to its final step.
int OnGuestSettings(int turnSlot, intptr_t payload) {
  const NetSettingsBlock* block = reinterpret_cast<const NetSettingsBlock*>(payload);
  if (!IsSessionHost() || !block || !S()->conditions) return 0;
  ApplyPlayers(*block);
  Reload();
  MarkChosenRows();
  if (turnSlot == kNetNoSlot) {
    OnSettingsDone();
    return 0;
  }
  if (turnSlot != OwnSlot()) SetStatusFor(kTextChoosing, turnSlot);
  Refresh();
  return 0;
}

// Opens the host's final step. From here the next press in SubmitNetworkConditions starts the game
// instead of submitting a choice.
void OnSettingsDone() {
  NetSetupState* st = S();
  ConditionDialogData* data = st->conditions;
  if (!data) return;
  NetConditionsView& v = st->view;
  st->finalPress = 1;
  v.startEnabled = 1;
  v.hostFinal = 1;
  SjisCopy(v.startText, sizeof v.startText, kTextToBattlefield);
  SjisCopy(st->status, sizeof st->status, kTextAllChosen);
  // The loop below reads these marks to tell players' rows from those left to the host.
  MarkChosenRows();
  for (int r = 0; r < kConditionRowCount; ++r) {
    if (!IsNationStanding(r + 1)) {
      v.enable[r] = 0;
      continue;
    }
    v.enable[r] = 1;
    if (v.chosen[r]) continue;  // a player's row stays as the player set it
    // ResetNetConditionRow: the host sets it, "ｺﾝﾋﾟｭｰﾀ" or "不参戦".
    st->rowReset[r] = 1;
    st->anyRowReset = 1;
    // Converts the present selection to the two-entry list: not taking part becomes 1, and
    // anything else, a human selection included, becomes 0.
    data->rows[r].controller = data->rows[r].controller == kConditionNotTakingPart ? 1 : 0;
  }
  Refresh();
}

int OnNetGameStart(int, intptr_t payload) {
  NetSetupState* st = S();
  const NetSettingsBlock* block = reinterpret_cast<const NetSettingsBlock*>(payload);
  if (IsSessionHost() || !block || !st->conditions) return 0;
  // Players come first and the host's nation settings last, so the host's final controllers,
  // alliances and types win. Names and budgets come only from the players' records, which the
  // later steps do not overwrite.
  ApplyPlayers(*block);
  ApplyNetGameOptions(block->game);
  ApplyNetNationSettings(block->game);
  const NetSetupUi* ui = GetNetSetupUi();
  if (ui->endDialog && st->currentDialog) ui->endDialog(st->currentDialog, 1);
  BeginNetworkPlay();
  return 0;
}

int OnHostProductionTypes(int, intptr_t payload) {
  if (IsSessionHost() || !payload) return 0;
  u8* table = reinterpret_cast<u8*>(GetProductionTypeTable());
  // Only the first arrival saves the guest's table. A second one would otherwise store the host's
  // types as the guest's own.
  if (!g_own.held) {
    memcpy(g_own.types, table, sizeof g_own.types);
    g_own.held = 1;
  }
  // The payload must hold at least kProductionTypeTableSize bytes; its length is not passed along.
  memcpy(table, reinterpret_cast<const void*>(payload), kProductionTypeTableSize);
  return 0;
}

// May be called at any time: without a held copy it leaves the table alone, and after restoring it
// clears the mark so that the next host's types are saved against afresh.
void RestoreOwnProductionTypes() {
  if (!g_own.held) return;
  memcpy(GetProductionTypeTable(), g_own.types, sizeof g_own.types);
  g_own.held = 0;
}

// ---------------------------------------------------------------- the records

int ApplyNetPlayerSettings(int slot, const NetPlayerSettings& settings) {
  if (!ApplyPlayer(slot, settings)) return 0;
  Reload();
  return 1;
}

// The block's values are narrowed to the header's byte fields. Nation settings are applied
// separately by ApplyNetNationSettings.
void ApplyNetGameOptions(const NetGameSettings& game) {
  GameHeader* header = GetGameHeader();
  header->turnLimit = (u8)game.turnLimit;
  header->unitLimit = (u8)game.unitLimit;
  header->victoryLabels = (u8)game.victoryLabels;
  header->victoryLabelKind = (u8)game.victoryLabelKind;
  header->searchFlag = (u8)game.fog;
}

void ApplyNetNationSettings(const NetGameSettings& game) {
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; ++n) {
    NationRecord& nation = nations[n];
    nation.controller = (u8)game.controller[n];
    // For such a nation the other fields are placeholders from FillNetNationSettings, which sends
    // both kinds of absence as kControllerNone1. Only the controller is taken, and testing this
    // one value is enough.
    if (game.controller[n] == kControllerNone1) continue;
    nation.allianceBits = (u8)game.alliance[n];
    nation.anthem = (u8)game.anthem[n];
    nation.thinkLevel = (u8)game.thinkLevel[n];
    memcpy(nation.producible, game.weapons[n], sizeof nation.producible);
    nation.productionType = (u8)game.productionType[n];
    SetFieldText(nation.productionTypeName, sizeof nation.productionTypeName, game.productionTypeName[n]);
  }
}

void FillOwnNetPlayerSettings(NetPlayerSettings* out) {
  memset(out, 0, sizeof *out);
  out->slot = OwnSlot();
  // Without an own nation the result keeps nation 0 and lists filled with kNoIndex.
  memset(out->weapons, kNoIndex, sizeof out->weapons);
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; ++n) {
    NationRecord& nation = nations[n];
    if (nation.controller != kControllerNetSlot0 + out->slot) continue;
    // Brings the lists in line with the chosen type before they are copied, since the receiver
    // compares them byte for byte in CheckSetupMessage.
    ApplyChosenTypeLists(&nation);
    out->nation = n + 1;
    out->funds = nation.funds;
    out->anthem = nation.anthem;
    out->alliance = nation.allianceBits & 0x0F;
    // Sent as a position among offered types: with types 0 and 2 offered, type 2 goes out as 1. A
    // type that is not offered goes out as 0.
    const int position = OfferedPosition(nation.productionType);
    out->productionType = position < 0 ? 0 : position;
    memcpy(out->weapons, nation.producible, sizeof out->weapons);
    CarryText(out->productionTypeName, nation.productionTypeName);
    CarryText(out->nationName, nation.name);
    return;
  }
}

void FillNetNationSettings(NetGameSettings* out) {
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; ++n) {
    NationRecord& nation = nations[n];
    const int part = IsTakingPartController(nation.controller);
    // Both kinds of absence become kControllerNone1, so receivers have one value to test. Here
    // productionType is the table index itself, unlike the position in a player's record.
    out->controller[n] = part ? (int)nation.controller : (int)kControllerNone1;
    out->alliance[n] = part ? (nation.allianceBits & 0x0F) : 0;
    out->anthem[n] = part ? (nation.anthem & 3) : n;
    out->thinkLevel[n] = part ? nation.thinkLevel : 0;
    out->productionType[n] = nation.productionType;
    memcpy(out->weapons[n], nation.producible, sizeof out->weapons[n]);
    CarryText(out->productionTypeName[n], nation.productionTypeName);
  }
}

void CollectNetGameSettings(NetGameSettings* out) {
  memset(out, 0, sizeof *out);
  const GameHeader* header = GetGameHeader();
  const ConditionDialogData* data = S()->conditions;
  // While the dialog is open its values count, as they may differ from the header's; otherwise the
  // header supplies them.
  out->turnLimit = data ? data->turnLimit : header->turnLimit;
  out->unitLimit = data ? data->unitLimit : header->unitLimit;
  out->victoryLabels = data ? data->victoryLabels : header->victoryLabels;
  out->victoryLabelKind = data ? data->labelKind : header->victoryLabelKind;
  out->fog = data ? data->fog : header->searchFlag;
  FillNetNationSettings(out);
}

int CountOfferedProductionTypes() {
  char name[kConditionNameSize];
  int count = 0;
  for (int t = 0; t < kProductionTypeCount; ++t) count += GetProductionTypeName(t, name);
  return count;
}

// ---------------------------------------------------------------- checks on receipt

void TakeChosenTypeName(NetPlayerSettings* choice) {
  char name[kConditionNameSize];
  GetProductionTypeName(OfferedTypeAt(choice->productionType), name);
  memset(choice->productionTypeName, 0, sizeof choice->productionTypeName);
  SjisCopy(choice->productionTypeName, sizeof choice->productionTypeName, name);
}

// Returns 1 for an acceptable message and also for ids it does not judge. On 0, *why points to a
// fixed text; on 1 it is left unset, so callers should read it only after a refusal.
int CheckSetupMessage(const GameSession* session, int senderSlot, int id, const uint8_t* m, const char** why) {
  if (id == OVCMSG_PRODUCTION_TYPES && session->phase != kNetPhaseMapSelection) {
    *why = "production types outside the set-up";
    return 0;
  }
  if (id != OVCMSG_GAMESETTING_GAME && id != OVCMSG_GAMESETTING_DONE && id != OVCMSG_GAMESETTING_NEXT) return 1;
  if (session->phase != kNetPhaseMapSelection) {
    *why = "settings outside the choosing of nations";
    return 0;
  }
  const int offered = CountOfferedProductionTypes();
  if (id == OVCMSG_GAMESETTING_DONE) {
    NetPlayerSettings p;
    ReadNetPlayerSettings(m + 4, &p);
    if (senderSlot != session->settings.turnSlot) {
      *why = "a choice from a slot whose turn it is not";
      return 0;
    }
    // The range test comes first because p.nation - 1 indexes the controllers; a nation number of
    // 0 stops here.
    if (p.nation < 1 || p.nation > kNationCount || !IsTakingPartController(session->settings.game.controller[p.nation - 1])) {
      *why = "a choice of a nation that takes no part";
      return 0;
    }
    for (int s = 0; s < kNetSlotCount; ++s) {
      // The sender's own slot is skipped, so naming the nation it already holds is no conflict.
      if (s != senderSlot && session->settings.players[s].nation == p.nation) {
        *why = "a choice of a nation another player holds";
        return 0;
      }
    }
    if (!HasVisibleCharacter(p.nationName, sizeof p.nationName)) {
      *why = "a nation name the conditions dialog refuses";
      return 0;
    }
    // The choice is a position, so with 3 types offered 0 to 2 pass and 3 is refused.
    if (p.productionType >= offered) {
      *why = "a production type beyond those offered";
      return 0;
    }
    // What the conditions dialog lets a player send: a budget it accepts and, where production
    // types may change, the lists of the type chosen (the host's types are everyone's).
    if (p.funds < 1 || p.funds > kConditionMaxFunds) {
      *why = "a budget the conditions do not accept";
      return 0;
    }
    if (GetGameHeader()->productionTypeChangeable) {
      const int type = OfferedTypeAt(p.productionType);
      // The comparison uses this machine's table, which matches the sender's once
      // OnHostProductionTypes has copied the host's types there.
      if (type < 0 || memcmp(p.weapons, GetProductionTypeTable()[type].lists, sizeof p.weapons) != 0) {
        *why = "weapon lists that are not the chosen type's";
        return 0;
      }
    }
    // A guest's alliance boxes are disabled: its choice carries back the alliances of the
    // host's settings block, and the host keeps those it set.
    if (p.alliance != session->settings.game.alliance[p.nation - 1]) {
      *why = "alliances the host did not set";
      return 0;
    }
    return 1;
  }
  NetSettingsBlock block;
  // The block begins 8 bytes into OVCMSG_GAMESETTING_NEXT and 4 bytes into
  // OVCMSG_GAMESETTING_GAME.
  ReadNetSettingsBlock(m + (id == OVCMSG_GAMESETTING_NEXT ? 8 : 4), &block);
  for (const NetPlayerSettings& p : block.players) {
    // Slots without a nation are passed over, as they have made no choice to judge.
    if (p.nation != 0 && p.productionType >= offered) {
      *why = "a production type beyond those offered";
      return 0;
    }
  }
  if (id == OVCMSG_GAMESETTING_NEXT) {
    char name[kConditionNameSize];
    for (int n = 0; n < kNationCount; ++n) {
      if (!IsTakingPartController(block.game.controller[n])) continue;
      // These are table indexes, so each is looked up rather than compared with the count: with
      // types 0 and 2 offered, index 2 is valid although the count is 2.
      if (!GetProductionTypeName(block.game.productionType[n], name)) {
        *why = "a production type that is not offered";
        return 0;
      }
    }
  }
  return 1;
}
