// net_setup.h -- setting a network game up: the chain of dialogs from the two menu commands to
// the start of play, the setup state, and the steps of each dialog as functions that the Win32
// dialogs call (and native tests drive message by message).
//
// Design notes:
//  1. The chain (RunNetworkGameSetup): the host's waiting dialog, its map choice with the
//     sending dialog, then the conditions dialog; a guest's host selection, waiting dialog, then
//     the conditions dialog. Each next dialog runs only when the previous one returned non-zero
//     and the abort flag is clear. The dialogs themselves are the platform's (NetSetupUi);
//     unfilled, every dialog answers "cancelled".
//  2. What a dialog shows lives in the setup state (status text, slot lines, the OK button, the
//     rows of the conditions); a step changes the state and asks the dialog to show it again
//     (NetSetupUi::refresh). So a native test reads what the person would see.
//  3. Events of the setup go to the current setup dialog: 1 (slot granted), 2 (slot table), 4
//     (the host chooses the map), 5 (go on to the conditions) here; 7, 8, 9 in
//     net_conditions.h; 12 in chat.h. An event that finds no dialog of its kind keeps what it
//     brought in the state, and the dialog shows it when it opens.
//  4. One setup state per program (GetNetSetupState); tests that run several machines in one
//     process give each its own (SetCurrentNetSetupState), as they do with the GameSession.
//  5. Nothing here closes the session inside a network event: a step that must leave the setup
//     from an event presses the dialog's Cancel by a posted command (NetSetupUi::press), and
//     the dialog leaves after the event has returned.
//  6. A join runs in steps while the host selection stays open: the join button begins it,
//     the dialog asks how it goes on a timer, and its Cancel button ends it; a failure or a
//     cancel says why, and the search (which leaves the list alone meanwhile) goes on, so the
//     guest can join again.
#pragma once

#include <cstdint>

#include "dialogs/game_conditions.h"
#include "graphics/message_boxes.h"  // WindowRef
#include "network/net_messages.h"
#include "support/direct_play_ui.h"  // UiHandle

// Which setup dialog is the current one.
enum NetSetupDialogKind {
  kSetupDialogNone = 0,
  kSetupDialogHostSelect,  // template 104 (guest)
  kSetupDialogWaiting,     // template 105 (both)
  kSetupDialogMapChoice,   // the map picker, template 10006 (host)
  kSetupDialogMapSending,  // template 10007 (host)
  kSetupDialogConditions,  // template 106 (both)
};

enum {
  kSetupStatusSize = 96,
  kSetupLineSize = 96,
  kBattlefieldNameSize = 16,  // 15 bytes and a zero
  kBattlefieldNameLimit = 15,
  kSetupSlotNameSize = 17,    // 16 bytes and a zero
  kHostAddressSize = 64,      // 63 bytes and a zero
  kWaitPressTickMs = 100,
  kMapChoiceTries = 30000,
};

// Controls of the setup dialogs.
enum {
  kSetupOk = 1,
  kSetupCancel = 2,
  kSetupSearch = 3,         // host selection: "接続先検索" in its template, shown as "検索" / "検索中..."
  kSetupStatusText = 3060,
  kSetupSlotList = 3061,    // slot list, or the session list of the host selection
  kSetupProviderList = 3560,
  kSetupNameEdit = 3610,    // battlefield name
  kSetupAddressEdit = 3611, // the host's address (TCP/IP)
  kSetupStart = 20001,      // conditions: "戦闘開始" / "戦場へ"
  kSetupCancelSetup = 20002,
  kSetupNextButton = 3562,  // map picker: "次へ" (hidden)
  kSetupSendingText = 1224,
};

// The network conditions dialog as it shows itself (net_conditions.h fills it).
struct NetConditionsView {
  int enable[4];       // the row's controls follow this
  int chosen[4];       // the row's nation is held by a player
  int hostFinal;       // every player has chosen: the host sets the rest
  int optionsEnabled;  // the option controls
  int startEnabled;
  char startText[16];  // "戦闘開始", then "戦場へ"
  int submitted;       // this machine has sent its choice
};

// The setup state (one per program; see the notes).
struct NetSetupState {
  WindowRef frame;                 // the main frame the chain runs over
  WindowRef currentDialog;         // network events of the setup go to it
  int currentKind;                 // NetSetupDialogKind
  int host;                        // 1 on the host's chain
  int abort;                       // set when the setup must end (a departure, a failed map)
  char battlefieldName[kBattlefieldNameSize];
  char slotNames[4][kSetupSlotNameSize];
  int searching;                   // the host selection is searching
  int joining;                     // the host selection is joining a session (notes 6)
  int finalPress;                  // conditions: every player has chosen
  u8 rowReset[4];                  // conditions: rows nobody chose, reset for the host
  int anyRowReset;
  int waitPressTicks;              // event 5
  // What the waiting and host-selection dialogs show.
  char status[kSetupStatusSize];
  char slotLines[4][kSetupLineSize];
  int haveSlotTable;               // a slot table arrived (else the placeholder lines)
  int okEnabled;
  // The conditions dialog.
  ConditionDialogData* conditions; // while it is open
  NetConditionsView view;
  int pendingTurnSlot;             // a settings block that came before the dialog, -1 none
  // Chat (chat.h).
  WindowRef chatTarget;            // the conditions dialog while it is open
};

NetSetupState* GetNetSetupState();
// Makes `state` the current one (null: the program's own).
void SetCurrentNetSetupState(NetSetupState* state);
// Clears the setup state (ResetToLocalGame's hook; installed by InstallNetSetup).
void ResetNetSetupState();

// The platform's dialogs and windows of the setup (unfilled: dialogs answer 0, the rest does
// nothing). Each run* shows its dialog modally and returns its result.
struct NetSetupUi {
  int (*runProviderDialog)(WindowRef parent, int host);
  int (*runBattlefieldNameDialog)(WindowRef parent);
  int (*runHostSelectDialog)(WindowRef parent);
  int (*runWaitingDialog)(WindowRef parent, int host);
  int (*runMapSendingDialog)(WindowRef parent);  // template 10007
  int (*runConditionsDialog)(WindowRef parent);   // template 106
  void* (*networkMapPreviewHook)();               // the map picker's panel (template 10006)
  void (*rebind)(WindowRef frame);                // WM_NETREBIND, sent
  void (*beginPlay)(WindowRef frame);             // WM_NETBEGINPLAY, sent
  void (*refresh)(WindowRef dialog);              // show the state again
  void (*reloadConditions)(WindowRef dialog);     // the conditions' rows from the tables
  void (*press)(WindowRef dialog, int id);        // a command posted to the dialog
  void (*startWaitPress)(WindowRef dialog);       // the 100 ms timer of event 5
  void (*endDialog)(WindowRef dialog, int result);
};
void SetNetSetupUi(const NetSetupUi* ui);
const NetSetupUi* GetNetSetupUi();

// Installs the setup's event handlers (1, 2, 4, 5, 7, 8, 9, 12) and its reset hook. Called by
// CreateGameSession; tests call it too.
void InstallNetSetup();

// ---- entry (the main frame's two commands) ----
// CloseGameSession, CreateSessionObjects, WM_NETREBIND; the provider dialog, the battlefield
// name and HostGameSession (4 players). 1 when all succeed, else LeaveNetworkGame and 0; when
// the session cannot be hosted a box says why ("ポート %d は他のプログラムが使用中のため、
// ゲームを開けません。" when another program holds the game port, caption
// "ネットワークゲーム送信側").
int StartHostingSession(WindowRef frame);
// The same start and the provider dialog (as a guest). 1, else LeaveNetworkGame and 0.
int StartJoiningSession(WindowRef frame);
// The chain (notes 1): 0 when the abort flag is set, else the last dialog's result.
int RunNetworkGameSetup(WindowRef frame, int host);
// The test command: RunNetworkGameSetup as a guest without a session.
void RunNetworkSetupTestEntry(WindowRef frame);
// Nothing in a local game; else SendDisconnect and the provider list freed.
void LeaveNetworkGame();
// SendDisconnect.
void DisconnectFromSession();
// Sets the abort flag and cancels the current setup dialog (Cancel, then 20002), posted: a
// departure during the setup, a map that could not be received.
void AbortNetworkSetup();
// Becomes (or stops being, with null) the current setup dialog of `kind`.
void SetCurrentSetupDialog(WindowRef dialog, int kind);

// ---- provider dialog (template 10005) ----
// Opening: without a DirectPlay session nothing more (0). Otherwise the providers go into
// `list`, the player name becomes the computer name (17 bytes at most, "" unknown) and
// *title the dialog's title by role; 1.
int OpenProviderDialog(UiHandle list, int host, const char** title);
// 1 when the provider selected needs the host's address first: a guest choosing TCP/IP.
int ProviderAsksHostAddress(int host);
// OK: `address` (null or "" none: the local network only; spaces removed, 63 bytes at most)
// goes with a TCP/IP choice, then the provider is initialised. 1 when a provider with an
// address (kind 2) was initialised (the dialog ends), 0 when the dialog stays open.
int ConfirmProviderChoice(const char* address);

// ---- battlefield name (template 503, host) ----
// The name the edit starts with: the computer name, 16 characters at most.
const char* GetInitialBattlefieldName();
// OK with the edit's text: blanks only show "対戦場名称が認識できません" (caption
// "ネットワークゲーム送信側") and give 0 (the dialog stays); else the name is kept (15 bytes at
// most) and 1.
int AcceptBattlefieldName(WindowRef dialog, const char* text);
const char* GetBattlefieldName();

// ---- host selection (template 104, guest) ----
// Opening: the current setup dialog; the search list and buttons bound to the DirectPlay
// session (status window `dialog` with `statusMessage`), join disabled, not searching.
void InitHostSelection(WindowRef dialog, UiHandle list, UiHandle searchButton, UiHandle joinButton,
                       uint32_t statusMessage);
// The search button: starts or stops the session search.
void ToggleSearch();
// What a step of the join tells the host selection.
enum { kJoinUnderWay = 0, kJoinJoined = 1, kJoinFailed = 2 };
// The join button (notes 6): the selected session is joined.
// kJoinJoined: joined (a running search stopped; the dialog ends with 1); kJoinUnderWay: the host is being reached
// (status "ホストに接続しています..."; ask ContinueJoinSelectedSession until it is no longer);
// kJoinFailed: the box that says why (caption "Orvanta": "ゲームが進行中です。参加できません。"
// when nothing was selected or the game no longer takes players, "セッションに参加すること
// ができませんでした。" when it is full, "ホストから応答がありません。" when it did not
// answer, "ホストが見つかりません。" when nothing answers at its address,
// "ホストとの接続が切れました。" when the connection broke).
int BeginJoinSelectedSession(WindowRef dialog);
int ContinueJoinSelectedSession(WindowRef dialog);
// Cancel while a join is under way: the join ends (status "参加を取り消しました。"), the dialog
// stays. 1 when a join was cancelled, 0 when none ran.
int CancelJoinInProgress();
// Cancel: the search stopped, the session left.
void CancelHostSelection();

// ---- waiting dialog (template 105, both) ----
// Opening: the current setup dialog; the slot lines (placeholders until a table arrives), OK
// disabled until the host sees a guest.
void OpenWaitingDialog(WindowRef dialog, int host);
// Cancel: leaves the session when OK is disabled. The dialog ends with 0.
void CancelWaitingDialog();
// A tick of the event-5 timer: 1 on the second (the timer is killed and OK pressed).
int WaitPressTick();

// ---- events (main thread) ----
int OnSlotGranted(int value, intptr_t payload);       // 1
int ShowSlotList(int value, intptr_t payload);        // 2: NetSlotData*
int ShowHostChoosingMap(int value, intptr_t payload); // 4
int StartWaitPress(int value, intptr_t payload);      // 5

// The four lines of a slot table: "｜－Ｎｏ．%d：空き", "ホ－Ｎｏ．%d：%s(%s)",
// "｜－Ｎｏ．%d：%s(%s)" (slot + 1, name, tag).
void BuildSlotListLines(const NetSlotData& data, char lines[4][kSetupLineSize]);

// ---- map choice (host; the picker of template 10006 and the sending dialog 10007) ----
// The picker (at most 30,000 times until a map with enough nations is chosen), then the
// sending dialog; its result. A cancelled picker leaves the session and gives 0.
int ChooseNetworkMap(WindowRef frame);
// The panel of the picker opened: the current setup dialog, the guests told (joins closed,
// phase 2, OVCMSG_NEXTMAPSELECT).
void AnnounceMapSelection(WindowRef dialog);
// 1 when the map at `path` has at least as many nations as slots are connected; otherwise the
// box "参加人数が多すぎます。マップを選びなおしてください。" (caption "Orvanta") and 0.
int CheckMapPlayerCount(WindowRef owner, const char* path);
// The sending dialog: opened (current dialog, wait reset); after its first paint
// (WM_SENDMAPSTART) the map is sent: 0, or 0xFFFF after a failure (the dialog cancels).
void OpenMapSendingDialog(WindowRef dialog);
int StartMapSending(WindowRef dialog);
// Timer 6001: kMapSendPressOk, kMapSendPressCancel or kMapSendWaiting (file_transfer.h).
int MapSendingTick();
// Cancel of the sending dialog: disconnects and leaves.
void CancelMapSending();

// ---- start of play ----
// The game file path becomes the map the game came from; WM_NETBEGINPLAY to the frame.
void BeginNetworkPlay();
