// net_setup.cpp -- the chain of setup dialogs, the setup state, and the steps of the provider,
// battlefield-name, host-selection, waiting, map-choice and sending dialogs.
#include "network/net_setup.h"

#include <cstdio>
#include <cstring>

#include "dialogs/file_pickers.h"
#include "game/game_files.h"
#include "game/map_data.h"
#include "game/map_preview.h"
#include "game/settings.h"
#include "graphics/text_helpers.h"
#include "network/chat.h"
#include "network/file_transfer.h"
#include "network/game_session.h"
#include "network/net_conditions.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/transport_socket.h"
#include "support/sjis_text.h"

namespace {

// The host's and the guest's set-up each run as a chain of dialogs, and these three variables are
// all that the steps share. A step leaves its result in the state g_state points to, then Refresh
// asks the open dialog to redraw from it; network events write into the same state, so a message
// that arrives between two dialogs is not lost. Windows are reached only through the callbacks in
// g_ui, and a missing run callback counts as a cancelled dialog.
NetSetupState g_own = {};
NetSetupState* g_state = &g_own;
NetSetupUi g_ui = {};

const char kTitleHost[] = "ネットワークゲーム送信側";
const char kTitleGuest[] = "ネットワークゲーム受信側";
const char kTextNoBattlefieldName[] = "対戦場名称が認識できません";
const char kTextCannotJoin[] = "ゲームが進行中です。参加できません。";
const char kTextSessionFull[] = "セッションに参加することができませんでした。";
const char kTextNoAnswer[] = "ホストから応答がありません。";
const char kTextNoHost[] = "ホストが見つかりません。";
const char kTextConnectionBroke[] = "ホストとの接続が切れました。";
const char kTextJoinFailed[] = "セッションに参加できませんでした。";
const char kTextJoining[] = "ホストに接続しています...";
const char kTextJoinCancelled[] = "参加を取り消しました。";
// Used as a format string with exactly one unsigned argument, so a reworded text must keep the
// single %u.
const char kTextPortInUse[] = "ポート %u は他のプログラムが使用中のため、ゲームを開けません。";
const char kTextCannotHost[] = "ゲームを開けませんでした。";
const char kTextTooManyPlayers[] = "参加人数が多すぎます。マップを選びなおしてください。";
const char kTextUnreadableMap[] = "ファイルを読み込めません。";
const char kTextWelcome[] = "ようこそ！接続確認できました。";
const char kTextHostChoosingMap[] = "ホストがマップを選択中です。";
const char kCaptionGame[] = "Orvanta";
const unsigned kSystemModal = 0x1000;
const int kNetworkMapTemplate = 10006;

void ClearState(NetSetupState* s) {
  memset(s, 0, sizeof *s);
  // Slot numbers start at 0, so the zeroed field alone would read as slot 0.
  s->pendingTurnSlot = -1;
}

void Refresh() {
  // With no dialog open the change stays in the state, and the next dialog that refreshes shows
  // it.
  if (g_ui.refresh && g_state->currentDialog) g_ui.refresh(g_state->currentDialog);
}

void SetStatus(const char* text) { SjisCopy(g_state->status, sizeof g_state->status, text); }

// The placeholder lines of the waiting dialog until the first slot table.
void PlaceholderLines(char lines[4][kSetupLineSize]) {
  for (int s = 0; s < 4; ++s) snprintf(lines[s], kSetupLineSize, "%s Ｎｏ．%d： ", s < 3 ? "┠" : "┗", s + 1);
}

// The OK button of the host's waiting dialog: enabled while a guest is connected.
int AnyGuestConnected() {
  GameSession* session = GetGameSession();
  if (!session) return 0;
  // Starts at 1 because slot 0 is the host itself. The connection state is in the low four bits,
  // so the higher bits are masked off before comparing.
  for (int s = 1; s < kNetSlotCount; ++s)
    if ((session->slotState[s] & 0xF) == kNetSlotConnected) return 1;
  return 0;
}

}  // namespace

NetSetupState* GetNetSetupState() { return g_state; }
// Only the pointer is kept, so the caller's state must outlive its use here; null goes back to the
// module's own.
void SetCurrentNetSetupState(NetSetupState* state) { g_state = state ? state : &g_own; }
void ResetNetSetupState() {
  // Wipes everything, including the abort flag, the current dialog and the battlefield name, so it
  // must not run in the middle of a chain that still needs them.
  ClearState(g_state);
  RestoreOwnProductionTypes();
}

// The table is copied, so the caller's may go away; null empties every callback.
void SetNetSetupUi(const NetSetupUi* ui) { g_ui = ui ? *ui : NetSetupUi{}; }
const NetSetupUi* GetNetSetupUi() { return &g_ui; }

void InstallNetSetup() {
  SetNetEventHandler(OVCMSG_SETSLOTID, OnSlotGranted);
  SetNetEventHandler(OVCMSG_SETSLOTDATA, ShowSlotList);
  SetNetEventHandler(OVCMSG_NEXTMAPSELECT, ShowHostChoosingMap);
  SetNetEventHandler(OVCMSG_NEXTGAMESETTING, StartWaitPress);
  SetNetEventHandler(OVCMSG_GAMESETTING_GAME, OnSettingsBlock);
  SetNetEventHandler(OVCMSG_GAMESETTING_DONE, OnGuestSettings);
  SetNetEventHandler(OVCMSG_GAMESETTING_NEXT, OnNetGameStart);
  SetNetEventHandler(OVCMSG_PRODUCTION_TYPES, OnHostProductionTypes);
  SetNetEventHandler(OVCMSG_CHATDATA, OnChatData);
  // Lets the general network reset clear the set-up state as well, without calling this module by
  // name.
  GetNetResetHooks()->resetSetupState = ResetNetSetupState;
}

void SetCurrentSetupDialog(WindowRef dialog, int kind) {
  g_state->currentDialog = dialog;
  // A null dialog forces the kind to none, whatever was passed. ShowSlotList tests the kind alone
  // and relies on the two agreeing.
  g_state->currentKind = dialog ? kind : kSetupDialogNone;
}

// ---------------------------------------------------------------- entry

int StartHostingSession(WindowRef frame) {
  GameSession* session = GetGameSession();
  if (!session) return 0;
  g_state->frame = frame;
  g_state->host = 1;
  // The old session is closed before new objects are created, and the frame is bound again
  // afterwards because the objects it was bound to have been replaced.
  session->CloseGameSession();
  session->CreateSessionObjects();
  if (g_ui.rebind) g_ui.rebind(frame);
  // The && chain stops at the first cancelled dialog, so the game is opened only after both the
  // provider and the name were accepted.
  int ok = g_ui.runProviderDialog && g_ui.runProviderDialog(frame, 1);
  ok = ok && g_ui.runBattlefieldNameDialog && g_ui.runBattlefieldNameDialog(frame);
  if (ok && !session->HostGameSession(kNetSlotCount, GetBattlefieldName())) {
    // The reason is read before LeaveNetworkGame below disconnects. Only this failure brings up a
    // box; a cancelled dialog leaves without one.
    const DpResult why = session->dpSession ? session->dpSession->GetLastSessionResult() : kEFail;
    char text[kSetupStatusSize];
    if (why == kDpErrPortInUse)
      snprintf(text, sizeof text, kTextPortInUse, (unsigned)GetSocketGamePort());
    else
      SjisCopy(text, sizeof text, kTextCannotHost);
    ShowMessageBox(frame, text, kTitleHost, kMbOk);
    ok = 0;
  }
  if (!ok) {
    LeaveNetworkGame();
    return 0;
  }
  return 1;
}

int StartJoiningSession(WindowRef frame) {
  GameSession* session = GetGameSession();
  if (!session) return 0;
  g_state->frame = frame;
  g_state->host = 0;
  session->CloseGameSession();
  session->CreateSessionObjects();
  if (g_ui.rebind) g_ui.rebind(frame);
  // The guest only picks a provider here. The session itself is chosen and joined later, in the
  // host selection.
  if (!g_ui.runProviderDialog || !g_ui.runProviderDialog(frame, 0)) {
    LeaveNetworkGame();
    return 0;
  }
  return 1;
}

int RunNetworkGameSetup(WindowRef frame, int host) {
  // An abort left from an earlier set-up would otherwise stop this one after its first dialog.
  g_state->abort = 0;
  g_state->frame = frame;
  g_state->host = host;
  int result = 0;
  if (host) {
    result = g_ui.runWaitingDialog ? g_ui.runWaitingDialog(frame, 1) : 0;
    // The abort flag is tested beside the result because a network event can set it while a dialog
    // is ending with success.
    if (result && !g_state->abort) result = ChooseNetworkMap(frame);
    if (result && !g_state->abort) result = g_ui.runConditionsDialog ? g_ui.runConditionsDialog(frame) : 0;
  } else {
    result = g_ui.runHostSelectDialog ? g_ui.runHostSelectDialog(frame) : 0;
    if (result && !g_state->abort) result = g_ui.runWaitingDialog ? g_ui.runWaitingDialog(frame, 0) : 0;
    if (result && !g_state->abort) result = g_ui.runConditionsDialog ? g_ui.runConditionsDialog(frame) : 0;
  }
  // From here on a late event must not refresh a window that is already gone.
  SetCurrentSetupDialog(nullptr, kSetupDialogNone);
  // Catches an abort during the last dialog, which no later step would test.
  if (g_state->abort) result = 0;
  if (!result) RestoreOwnProductionTypes();  // no game came of it: this machine's own types again
  return result;
}

void RunNetworkSetupTestEntry(WindowRef frame) { RunNetworkGameSetup(frame, 0); }

void LeaveNetworkGame() {
  if (IsLocalGame()) return;
  GameSession* session = GetGameSession();
  if (!session) return;
  // The provider list is freed while the session object is still at hand, before the disconnect.
  if (GameDirectPlaySession* dp = session->dpSession) dp->FreeServiceProviderList();
  session->SendDisconnect();
}

void DisconnectFromSession() {
  // Unlike LeaveNetworkGame, this also sends in a local game and leaves the provider list alone.
  if (GameSession* session = GetGameSession()) session->SendDisconnect();
}

void AbortNetworkSetup() {
  // Set before the presses, so the chain finds it as soon as the dialog returns. With no dialog
  // open, the flag alone stops the chain at its next test.
  g_state->abort = 1;
  if (!g_state->currentDialog || !g_ui.press) return;
  g_ui.press(g_state->currentDialog, kSetupCancel);
  g_ui.press(g_state->currentDialog, kSetupCancelSetup);
}

// ---------------------------------------------------------------- provider dialog

int OpenProviderDialog(UiHandle list, int host, const char** title) {
  // Filled before the session is looked up, so the caller has a title even when 0 is returned.
  if (title) *title = host ? kTitleHost : kTitleGuest;
  GameDirectPlaySession* dp = GetDPSession();
  if (!dp) return 0;
  dp->ListServiceProviders(list);
  const char* name = UiComputerName();
  dp->SetDirectPlayPlayerName(name ? name : "");
  return 1;
}

int ProviderAsksHostAddress(int host) {
  GameDirectPlaySession* dp = GetDPSession();
  // A host is never asked for an address, and a guest only when the chosen provider is TCP/IP.
  return !host && dp && dp->IsSelectedProviderTcpIp();
}

int ConfirmProviderChoice(const char* address) {
  GameDirectPlaySession* dp = GetDPSession();
  if (!dp) return 0;
  if (dp->IsSelectedProviderTcpIp()) {
    char clean[kHostAddressSize];
    SjisCopy(clean, sizeof clean, RemoveSpaces(address ? address : ""));
    // The address has to be in place before InitializeServiceProvider below.
    dp->SetSelectedProviderAddress(clean);
  }
  // Starts as none, so a provider that initialises without reporting a kind is refused, as is
  // every kind but the one with an address.
  int kind = kProviderNone;
  return dp->InitializeServiceProvider(&kind) && kind == kProviderWithAddress;
}

// ---------------------------------------------------------------- battlefield name

const char* GetInitialBattlefieldName() {
  const char* name = UiComputerName();
  // Each call puts the computer's name back, replacing a name accepted earlier.
  SjisCopy(g_state->battlefieldName, sizeof g_state->battlefieldName, name ? name : "");
  return g_state->battlefieldName;
}

int AcceptBattlefieldName(WindowRef dialog, const char* text) {
  // Spaces are removed only for this test: a name of spaces alone is refused, while one with
  // spaces inside or around it is stored as typed.
  if (!text || !RemoveSpaces(text)[0]) {
    ShowMessageBox(dialog, kTextNoBattlefieldName, kTitleHost, kMbOk);
    return 0;
  }
  SjisCopy(g_state->battlefieldName, sizeof g_state->battlefieldName, text);
  return 1;
}

const char* GetBattlefieldName() { return g_state->battlefieldName; }

// ---------------------------------------------------------------- host selection

void InitHostSelection(WindowRef dialog, UiHandle list, UiHandle searchButton, UiHandle joinButton,
                       uint32_t statusMessage) {
  SetCurrentSetupDialog(dialog, kSetupDialogHostSelect);
  g_state->searching = 0;
  GameDirectPlaySession* dp = GetDPSession();
  if (!dp) return;
  dp->SetStatusTarget(dialog, statusMessage);
  dp->SetSessionButtons(searchButton, joinButton);
  dp->ResetSessionSearchList(list, searchButton, joinButton);
  // The list has just been reset and has no session selected, so there is nothing to join yet.
  UiEnable(joinButton, 0);
}

void ToggleSearch() {
  // The session gets the flag's address and keeps it up to date. Since this is a toggle, callers
  // that want to stop a search test the flag first; otherwise they would start one.
  if (GameDirectPlaySession* dp = GetDPSession()) dp->ToggleSessionSearch(&g_state->searching);
}

namespace {

// The box of a join that failed with `why`.
const char* JoinFailureText(DpResult why) {
  switch (why) {
    case kDpErrNoSessions:  // nothing selected, or the session is gone
    case kDpErrNoNewPlayers: return kTextCannotJoin;
    case kDpErrCantCreatePlayer: return kTextSessionFull;
    case kDpErrTimeout: return kTextNoAnswer;
    case kDpErrNoConnection: return kTextNoHost;
    case kDpErrConnectionLost:
    case kDpErrSessionLost: return kTextConnectionBroke;
    default: return kTextJoinFailed;
  }
}

// A join step's answer to the host selection.
int JoinStep(WindowRef dialog, DpResult result) {
  // Still connecting is no failure: the joining flag stays set and the caller goes on with
  // ContinueJoinSelectedSession.
  if (result == kDpErrConnecting) return kJoinUnderWay;
  // Cleared before the message box, so a tick that arrives while the box is open finds no join
  // under way and cannot open a second one.
  g_state->joining = 0;
  if (result == kDpOk) {
    if (g_state->searching) ToggleSearch();
    return kJoinJoined;
  }
  SetStatus("");
  Refresh();
  ShowMessageBox(dialog, JoinFailureText(result), kCaptionGame, kMbOk | kSystemModal);
  return kJoinFailed;
}

}  // namespace

int BeginJoinSelectedSession(WindowRef dialog) {
  GameSession* session = GetGameSession();
  if (!session) return JoinStep(dialog, kEFail);
  // JoinStep clears this again unless the attempt is still under way, so a join that is answered
  // at once never shows the connecting text.
  g_state->joining = 1;
  const DpResult result = session->BeginJoinGameSession();
  if (result == kDpErrConnecting) {
    SetStatus(kTextJoining);
    Refresh();
  }
  return JoinStep(dialog, result);
}

int ContinueJoinSelectedSession(WindowRef dialog) {
  GameSession* session = GetGameSession();
  // A tick after a cancelled or finished join ends here, without a message box.
  if (!g_state->joining) return kJoinFailed;
  return JoinStep(dialog, session ? session->ContinueJoinGameSession() : kEFail);
}

int CancelJoinInProgress() {
  // The return value tells the caller whether there was an attempt to cancel.
  if (!g_state->joining) return 0;
  g_state->joining = 0;
  if (GameSession* session = GetGameSession()) session->CancelJoinGameSession();
  SetStatus(kTextJoinCancelled);
  Refresh();
  return 1;
}

void CancelHostSelection() {
  // The join attempt and the search are ended while the session still exists; only then is it
  // disconnected.
  CancelJoinInProgress();
  if (g_state->searching) ToggleSearch();
  DisconnectFromSession();
  LeaveNetworkGame();
}

// ---------------------------------------------------------------- waiting dialog

void OpenWaitingDialog(WindowRef dialog, int host) {
  SetCurrentSetupDialog(dialog, kSetupDialogWaiting);
  g_state->host = host;
  g_state->waitPressTicks = 0;
  // A slot table may have arrived before this dialog opened; its lines are kept rather than
  // overwritten by placeholders.
  if (!g_state->haveSlotTable) PlaceholderLines(g_state->slotLines);
  g_state->okEnabled = host && g_state->haveSlotTable && AnyGuestConnected();
  Refresh();
}

void CancelWaitingDialog() {
  // Both places here that set okEnabled require the host, so a guest's cancel leaves the game. On
  // a host with a guest connected this call does nothing.
  if (!g_state->okEnabled) LeaveNetworkGame();
}

int WaitPressTick() {
  // The first tick returns 0, the second returns 1 and rewinds the count, so the press comes one
  // full timer interval or more after StartWaitPress.
  if (++g_state->waitPressTicks < 2) return 0;
  g_state->waitPressTicks = 0;
  return 1;
}

// ---------------------------------------------------------------- events

int OnSlotGranted(int, intptr_t) {
  SetStatus(kTextWelcome);
  Refresh();
  return 0;
}

void BuildSlotListLines(const NetSlotData& data, char lines[4][kSetupLineSize]) {
  for (int s = 0; s < kNetSlotCount; ++s) {
    if ((data.state[s] & 0xF) != kNetSlotConnected) {
      snprintf(lines[s], kSetupLineSize, "｜－Ｎｏ．%d：空き", s + 1);
    } else {
      char name[kSetupSlotNameSize], tag[kNetSlotVersionSize];
      SjisCopy(name, sizeof name, data.name[s]);
      SjisCopy(tag, sizeof tag, data.tag[s]);
      // Slot 0 named A with tag 1 gives "ホ－Ｎｏ．1：A(1)"; an empty slot 2 gives "｜－Ｎｏ．3：空き".
      snprintf(lines[s], kSetupLineSize, "%sＮｏ．%d：%s(%s)", s == 0 ? "ホ－" : "｜－", s + 1, name, tag);
    }
  }
}

int ShowSlotList(int, intptr_t payload) {
  const NetSlotData* data = reinterpret_cast<const NetSlotData*>(payload);
  // Without a table the previous lines and names stay.
  if (!data) return 0;
  BuildSlotListLines(*data, g_state->slotLines);
  for (int s = 0; s < kNetSlotCount; ++s) {
    if ((data->state[s] & 0xF) == kNetSlotConnected)
      SjisCopy(g_state->slotNames[s], sizeof g_state->slotNames[s], data->name[s]);
    else
      g_state->slotNames[s][0] = 0;
  }
  g_state->haveSlotTable = 1;
  int guests = 0;
  // With slots 0 and 2 connected this counts 1 and the host may go on; with slot 0 alone it counts
  // 0 and OK stays disabled.
  for (int s = 1; s < kNetSlotCount; ++s) guests += (data->state[s] & 0xF) == kNetSlotConnected;
  g_state->okEnabled = g_state->host && guests > 0;
  // The table is stored whichever dialog is open, but only the waiting dialog is redrawn for it.
  if (g_state->currentKind == kSetupDialogWaiting) Refresh();
  return 0;
}

int ShowHostChoosingMap(int, intptr_t) {
  SetStatus(kTextHostChoosingMap);
  Refresh();
  return 0;
}

int StartWaitPress(int, intptr_t) {
  g_state->waitPressTicks = 0;
  if (g_state->currentDialog && g_ui.startWaitPress) g_ui.startWaitPress(g_state->currentDialog);
  return 0;
}

// ---------------------------------------------------------------- map choice

void AnnounceMapSelection(WindowRef dialog) {
  SetCurrentSetupDialog(dialog, kSetupDialogMapChoice);
  if (GameSession* session = GetGameSession()) session->SendNextMapSelect();
}

int CheckMapPlayerCount(WindowRef owner, const char* path) {
  if (!MapData::LoadMapPreview(owner, path, 1) || !MapData::GetMapPreview()) {
    ShowMessageBox(owner, kTextUnreadableMap, kCaptionGame, kMbOk);
    return 0;
  }
  const int nations = MapData::GetMapPreview()->nationCount;
  // A map for 3 nations passes with up to 3 connected slots; with 4 it is refused. More nations
  // than players is allowed.
  if (nations >= CountConnectedSlots()) return 1;
  ShowMessageBox(owner, kTextTooManyPlayers, kCaptionGame, kMbOk);
  return 0;
}

int ChooseNetworkMap(WindowRef frame) {
  SetPreviewSavedGameFlag(0);
  MapData::InitMapPreview();
  int chosen = 0;
  // A refused map uses up one try and the picker opens again. Cancelling the picker ends the loop
  // at once, and running out of tries counts as a cancel.
  for (int i = 0; i < kMapChoiceTries && !g_state->abort; ++i) {
    SetFileDialogHook(g_ui.networkMapPreviewHook ? g_ui.networkMapPreviewHook() : nullptr, kNetworkMapTemplate);
    if (!ShowMapFileDialog(frame, "マップファイル", "*.ozm", GetFolderPath(kFolderMapFile, nullptr), kPickOpenMap))
      break;
    // The abort may have come while the picker was open; its choice is then dropped unchecked.
    if (g_state->abort) break;
    if (CheckMapPlayerCount(frame, GetLastFilePath())) {
      chosen = 1;
      break;
    }
  }
  SetCurrentSetupDialog(nullptr, kSetupDialogNone);
  int result = 0;
  if (chosen && !g_state->abort) {
    // The preview loaded by the check stays in memory during the sending and is freed below on
    // every path.
    result = g_ui.runMapSendingDialog ? g_ui.runMapSendingDialog(frame) : 0;
  } else {
    DisconnectFromSession();
    LeaveNetworkGame();
  }
  MapData::FreeMapPreview();
  return result;
}

void OpenMapSendingDialog(WindowRef dialog) {
  SetCurrentSetupDialog(dialog, kSetupDialogMapSending);
  // Starts the wait afresh, so nothing left from an earlier sending counts for this one.
  ResetMapSendWait();
}

int StartMapSending(WindowRef) { return SendChosenMap(GetGameSession()); }

int MapSendingTick() { return PollMapSendDone(GetGameSession()); }

void CancelMapSending() {
  DisconnectFromSession();
  LeaveNetworkGame();
}

// ---------------------------------------------------------------- start of play

void BeginNetworkPlay() {
  // Set before beginPlay, so the chosen map is already the game's file when play starts.
  SetGameFilePath(GetLastFilePath());
  if (g_ui.beginPlay) g_ui.beginPlay(g_state->frame);
}
