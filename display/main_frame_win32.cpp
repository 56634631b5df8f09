// main_frame_win32.cpp -- the MDI main frame: creation and destruction, the menu and its
// commands, the private messages, the frame's activity and the game-over sequence.
//
// Design notes:
//  1. The frame's creation reads the settings first; when that fails the creation is refused
//     and nothing else is made, so its destruction must tear nothing down: the frame counts as
//     made (g_frameMade) only once WM_CREATE has finished, and WM_DESTROY and WM_QUITNOW do
//     their shut-down work only for a frame that was made (the settings writer refuses to write
//     after a failed read as well).
//  2. A game over is never handled inside the code that declares it. In a local game the
//     declaration stops the running phase loop (the run state is held at 0) and asks the main
//     loop for the sequence; the main loop runs it (RunRequestedGameOver) when no window
//     procedure is on the stack, restoring the run state for the results and then closing the
//     game. A WM_GAMEOVER from elsewhere is turned into the same request.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "dialogs/environment_dialog_win32.h"
#include "dialogs/file_pickers.h"
#include "dialogs/game_results.h"
#include "dialogs/new_game.h"
#include "dialogs/notices_win32.h"
#include "dialogs/opening_sequence_win32.h"
#include "dialogs/production_types_win32.h"
#include "dialogs/quit_save.h"
#include "dialogs/real_fight_test_win32.h"
#include "dialogs/unit_icons.h"
#include "display/error_box.h"
#include "display/game_state.h"
#include "display/main_frame.h"
#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/menu_state.h"
#include "display/message_loop.h"
#include "display/state_query.h"
#include "display/state_query_win32.h"
#include "display/tool_panel.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/map_data.h"
#include "game/settings.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/music.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"
#include "network/game_session.h"
#include "network/net_play.h"
#include "network/net_setup.h"
#include "network/net_setup_win32.h"
#include "network/play_mode.h"
#include "network/receive_dispatch_win32.h"
#include "network/relay_hooks.h"

const char kMainFrameClass[] = "ZrMainFrameWinClass";

namespace {

const char kHomePage[] = "https://www.brackwell.example/orvanta/";

HWND g_frame = nullptr;
HWND g_mdiClient = nullptr;
HINSTANCE g_instance = nullptr;
HFONT g_gameFont = nullptr;
int g_frameMade = 0;       // WM_CREATE finished: the frame's shut-down work applies
int g_appActive = 1;       // the application-active flag
int g_heldRunState = 0;    // the run state held back between a game over and its sequence

// ---- The frame's hook functions ----

int FrameIsMainFrameActive() {
  if (!g_frame || IsIconic(g_frame)) return 0;
  return IsWindowInMainFrame(GetActiveWindow());
}

int FrameIsAppActive() { return g_appActive; }

void FramePostPhaseStep() {
  if (g_frame) PostMessageA(g_frame, WM_PHASESTEP, 0, 0);
}

void FrameSetCaptionFlash(int on) {
  if (!g_frame) return;
  if (on) {
    SetTimer(g_frame, kFlashTimerId, 500, nullptr);
  } else {
    KillTimer(g_frame, kFlashTimerId);
    FlashWindow(g_frame, FALSE);
  }
}

// A declared game over: a local game stops its phase loop and waits for the main loop; a network
// game broadcasts it (the host), redraws and asks the main loop for the rest at once, so the
// host does not play on into the next phase (at the turn limit no relay follows to ask).
void FrameDeclareGameOver() {
  if (IsLocalGame()) {
    if (GetGameInProgress()) g_heldRunState = SetGameRunState(0);
    RequestGameOverSequence();
  } else {
    BroadcastGameOver();
    RedrawMapView();
    RequestGameOverSequence();
  }
}

int ShowSystemMessageBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  return MessageBoxA((HWND)owner, text, caption, type);
}

// ---- Creation and destruction ----

// WM_CREATE; -1 refuses the creation (no settings).
LRESULT OnFrameCreate(HWND frame) {
  g_frame = frame;
  SetErrorBoxOwner(frame);
  if (!ReadSettings()) {
    ShowMissingBaseFolderMessage();  // the program ends: say why before it does
    // Refused: the window goes without WM_DESTROY on some systems, so forget it here.
    g_frame = nullptr;
    SetErrorBoxOwner(nullptr);
    return -1;
  }
  HoldWindowSettingsToScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  InitCommonControls();
  g_mdiClient = CreateMdiClient(frame);
  SetSlotParents(frame, g_mdiClient);
  ResetGameFlags();
  InitMusic(frame);
  DragAcceptFiles(frame, TRUE);
  PlayOpening(frame);
  UpdateHexFrameCheck();
  LoadSmallUnitIcons();
  LoadRealFightUnitIcons();
  CreateTransferProgressDialogs(frame);
  ResetToLocalGame();
  g_gameFont = CreateGameFont(12, 1, 0);
  SetDialogLayoutFont(g_gameFont);
  g_frameMade = 1;
  return 0;
}

// The shut-down shared by WM_DESTROY and WM_QUITNOW; `saveSettings` stores the frame's state and
// writes the settings file.
void ShutDownFrame(HWND frame, int saveSettings) {
  if (!g_frameMade) return;
  g_frameMade = 0;
  SetDialogLayoutFont(nullptr);
  if (g_gameFont) DeleteObject(g_gameFont);
  g_gameFont = nullptr;
  CloseGame();
  FreeRealFightUnitIcons();
  FreeSmallUnitIcons();
  DeleteGamePalette();
  DeleteTransferTempFile();
  DeleteMapTempFiles();
  CloseReferenceWindows();
  CloseHelp(frame);
  if (saveSettings) {
    if (IsIconic(frame)) {
      SetWindowSlotState(kSlotMainFrame, kSlotStateMinimised);
    } else if (IsZoomed(frame)) {
      SetWindowSlotState(kSlotMainFrame, kSlotStateMaximised);
    } else {
      SetWindowSlotState(kSlotMainFrame, kSlotStateOpen);
      SaveWindowPlacement(kSlotMainFrame);
    }
    WriteSettings();
  }
  CloseMusic();
  PostQuitMessage(0);
}

// ---- Game over ----

void RunGameOverSequence() {
  if (!g_frame || !GetGameInProgress()) return;
  NotifyThinkProgress(-1);
  RestoreMainFrame();
  StopComputerAndShowResults();
  CloseGame();
  SendMessageA(g_frame, WM_COMMAND, kCmdCloseGame, 0xFFFF);
}

// ---- Commands ----

void GatherMenuInputs(MainMenuInputs* in) {
  memset(in, 0, sizeof *in);
  const GameHeader* header = GetGameHeader();
  in->localGame = IsLocalGame();
  in->computerInControl = IsComputerOrRemoteInControl();
  in->gameOpen = IsGameOpen();
  in->gameInProgress = GetGameInProgress();
  in->currentNationLocalHuman = IsNationLocalHuman(header->nationInCharge);
  in->hexPixels = GetZoomFlag() ? 32 : 16;
  HWND view = GetSlotWindow(kSlotMapView);
  in->mapViewMinimised = view && IsIconic(view);
  in->hexFrame = GetEnvironmentSettings()->hexFrame;
  in->phase = header->phase;
  for (int slot = 0; slot <= kSlotChat; slot++) in->slotOpen[slot] = IsWindowSlotOpen(slot);
  in->toolPanelShown = IsToolPanelWanted();
}

// The File menu: the top-level submenu holding the new-game item (an MDI child's system menu
// may stand in front of it while the child is maximised).
HMENU FindFileMenu(HMENU menu) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; i++) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub && GetMenuState(sub, kCmdNewGame, MF_BYCOMMAND) != (UINT)-1) return sub;
  }
  return nullptr;
}

void RelabelMenuItem(HMENU menu, int id, const char* label) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char*>(label);
  SetMenuItemInfoA(menu, (UINT)id, FALSE, &info);
}

void SaveGameCommand(HWND frame, int command) {
  if (command == kCmdSaveGame && IsNewUnsavedGame()) command = kCmdSaveGameAs;
  if (!SaveCheck(frame, command)) return;
  SetGameFileState(kGameFileSaved);
  ComposeGameTitle(kGameFileSaved, GetGameTitle(), command == kCmdSaveGameAs);
  SetViewTitle();
  if (HWND view = GetSlotWindow(kSlotMapView)) SetWindowTextA(view, GetGameTitle());
}

void CloseGameCommand(HWND frame, LPARAM lParam) {
  if (!lParam && !SaveCheck(frame, kCmdCloseGame)) return;
  CloseWindowSlot(kSlotMapView);
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  SetThinkingFlag(0);
  NotifyThinkProgress(-1);
  CloseGame();
}

void EndPhaseCommand() {
  if (!IsLocalGame()) {
    if (!IsNationLocalHuman(GetGameHeader()->nationInCharge) || IsAnyoneBusy() || IsEndPhasePressed()) return;
    ClearEndPhasePressed();
  }
  int phase = GetGameHeader()->phase;
  if (phase == kPhaseAction) EndActionPhase();
  if (phase == kPhaseProduction) EndProductionPhase();
}

void NetworkGameCommand(HWND frame, int host) {
  ResetToLocalGame();
  SetLocalGame(0);
  int started = host ? StartHostingSession(frame) : StartJoiningSession(frame);
  if (started && !RunNetworkGameSetup(frame, host)) LeaveNetworkGame();
  if (!IsGameOpen()) SetLocalGame(1);
}

void FlipLabelSwitch(u8* sw) {
  *sw = *sw ? 0 : 1;
  RedrawMapView();
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

void DeleteProgramFolderFile(const char* name) {
  char path[MAX_PATH];
  if (snprintf(path, sizeof path, "%s%s", GetProgramFolder(), name) >= (int)sizeof path) return;
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) DeleteFileA(path);
}

}  // namespace

// ---- Frame, class, MDI client ----

HWND GetMainFrame() { return g_frame; }
HWND GetMdiClient() { return g_mdiClient; }

int RegisterMainFrameClass(HINSTANCE instance) {
  g_instance = instance;
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainFrameWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9000));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(kMainMenuId);
  wc.lpszClassName = kMainFrameClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

int CreateMainFrame(HINSTANCE instance, int /*showMode: the saved placement decides*/) {
  g_instance = instance;
  char caption[80];
  LoadStringInto(2, caption, sizeof caption);
  HWND frame = CreateWindowExA(0, kMainFrameClass, caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!frame || !g_mdiClient) return 0;
  SetSlotWindow(kSlotMainFrame, frame);
  RestoreWindowPlacement(frame, kSlotMainFrame);
  UpdateWindow(frame);
  return 1;
}

HWND CreateMdiClient(HWND frame) {
  CLIENTCREATESTRUCT client = {nullptr, kMdiFirstChildId};
  return CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0,
                         0, 0, frame, nullptr, g_instance, &client);
}

void GetMainFrameClientSize(int* width, int* height) {
  RECT r = {0, 0, 0, 0};
  if (g_frame) GetClientRect(g_frame, &r);
  *width = r.right;
  *height = r.bottom;
}

// ---- The message table ----

LRESULT CALLBACK MainFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GetStateQueryMessage() && message) return AnswerFrameStateQuery(wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return OnFrameCreate(frame);
    case WM_DESTROY:
      ShutDownFrame(frame, 1);
      SetErrorBoxOwner(nullptr);
      SetSlotWindow(kSlotMainFrame, nullptr);
      g_frame = nullptr;
      g_mdiClient = nullptr;
      return 0;
    case WM_QUITNOW:
      ShutDownFrame(frame, 0);
      return 0;
    case WM_CLOSE:
      if (GetGameInProgress() && !SaveCheck(frame, kCmdCloseGame)) return 0;
      DestroyWindow(frame);
      return 0;
    case WM_QUERYENDSESSION:
      if (GetGameInProgress() && !SaveCheck(frame, kCmdCloseGame)) return 0;
      break;
    case WM_SIZE:
      SetAppActive(wParam == SIZE_MINIMIZED ? 0 : 1);
      break;
    case WM_ACTIVATEAPP:
      SetAppActive((int)wParam);
      return 0;
    case WM_TIMER:
      if (wParam == kFlashTimerId) FlashWindow(frame, TRUE);
      return 0;
    case WM_INITMENU:
      UpdateMainMenu((HMENU)wParam);
      return 0;
    case WM_COMMAND:
      return OnMainFrameCommand(frame, wParam, lParam);
    case MM_MCINOTIFY:
      if (wParam == MCI_NOTIFY_SUCCESSFUL) RepeatMusic();
      return 0;
    case WM_PHASESTEP:
      OnPhaseStepMessage();
      return 0;
    case WM_GAMEOVER:
      RequestGameOverSequence();
      return 0;
    case WM_SETTINGSCHANGED:
      if (wParam) {
        StopMusic();
        SelectNationMusic();
        StartMusic();
      }
      RedrawMapView();
      return 0;
    case WM_NETEVENT:
      if (HasGameSession()) OnNetEvent(wParam, lParam);
      return 0;
    case WM_NETREBIND:
      SetNetEventWindow(frame, WM_NETEVENT);
      return 0;
    case WM_NETGAMEREADY:
      return 1;
    case WM_NETBEGINPLAY:
      StartNetworkGamePlay();
      return 1;
    case WM_NETPLAYERLEFT:
      CloseGame();
      return 1;
    case WM_NETCLOSESESSION:
      RunPendingSessionClose();
      return 0;
  }
  return DefFrameProcA(frame, g_mdiClient, message, wParam, lParam);
}

LRESULT OnMainFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  const int command = LOWORD(wParam);
  if (HIWORD(wParam) == 1) {  // an accelerator: a greyed item is not delivered by its key either
    MainMenuInputs in;
    GatherMenuInputs(&in);
    MainMenuState state;
    ComputeMainMenuState(in, &state);
    if (!IsMainCommandAllowed(state, command)) return 0;
  }
  EnvironmentSettings* env = GetEnvironmentSettings();
  switch (command) {
    case kCmdNewGame:
    case kCmdOpenGame: OnNewOrOpenGame(frame, command, (const char*)lParam); break;
    case kCmdSaveGame:
    case kCmdSaveGameAs: SaveGameCommand(frame, command); break;
    case kCmdProductionEditHidden:
    case kCmdProductionEdit: ProductionEdit(frame); break;
    case kCmdEnvironment: SetConfig(frame); break;
    case kCmdQuit: SendMessageA(frame, WM_CLOSE, 0, 0); break;
    case kCmdCloseGame: CloseGameCommand(frame, lParam); break;
    case kCmdNextUnit: SelectNextParty(); break;
    case kCmdNextSite: SelectNextSite(); break;
    case kCmdZoom: ToggleMapZoom(); break;
    case kCmdConditions:
      ShowGameConditionsDialog(frame, 1);
      RecomputeFog();
      break;
    case kCmdEndPhase: EndPhaseCommand(); break;
    case kCmdWeaponWindow: ToggleWindowSlot(kSlotWeapon); break;
    case kCmdTerrainList: ToggleWindowSlot(kSlotTerrainList); break;
    case kCmdNationWindow: ToggleWindowSlot(kSlotNation); break;
    case kCmdToolPanel: ToggleWindowSlot(kSlotToolPanel); break;
    case kCmdHqWindow: ToggleWindowSlot(kSlotHq); break;
    case kCmdUnitTable: ToggleWindowSlot(kSlotUnitTable); break;
    case kCmdStatusTable: ToggleWindowSlot(kSlotStatusTable); break;
    case kCmdUnitInfo: ToggleWindowSlot(kSlotUnitInfo); break;
    case kCmdTerrainInfo: ToggleWindowSlot(kSlotTerrainInfo); break;
    case kCmdLabelTable: ToggleWindowSlot(kSlotLabelTable); break;
    case kCmdChat: ToggleWindowSlot(kSlotChat); break;
    case kCmdCascade: SendMessageA(g_mdiClient, WM_MDICASCADE, 0, 0); break;
    case kCmdTile: SendMessageA(g_mdiClient, WM_MDITILE, 0, 0); break;
    case kCmdArrangeIcons: SendMessageA(g_mdiClient, WM_MDIICONARRANGE, 0, 0); break;
    case kCmdHelpIndex:
    case kCmdHelpSearch:
    case kCmdHelpUsage: OpenHelpIndex(frame); break;
    case kCmdAbout: ShowAboutDialog(frame); break;
    case kCmdOpenChat: SetSlotWindow(kSlotChat, OpenChatDialog(frame)); break;
    case kCmdNetworkSetupTest: RunNetworkSetupTestEntry(frame); break;
    case kCmdHexFrame: ToggleHexFrame(frame); break;
    case kCmdHomePage: OpenHomePage(frame); break;
    case kCmdHostNetworkGame: NetworkGameCommand(frame, 1); break;
    case kCmdJoinNetworkGame: NetworkGameCommand(frame, 0); break;
    case kCmdAutoPlay: ToggleAutoPlay(); break;
    case kCmdRealFightTest: ShowRealFightTestDialog(frame); break;
    case kCmdUnitLabels: FlipLabelSwitch(&env->partySw); break;
    case kCmdBuildingLabels: FlipLabelSwitch(&env->buildSw); break;
    case kCmdVictoryLabels: FlipLabelSwitch(&env->winSw); break;
    default: return DefFrameProcA(frame, g_mdiClient, WM_COMMAND, wParam, lParam);
  }
  return 0;
}

void UpdateMainMenu(HMENU menu) {
  if (!menu) return;
  MainMenuInputs in;
  GatherMenuInputs(&in);
  MainMenuState state;
  ComputeMainMenuState(in, &state);
  RelabelMenuItem(menu, kCmdZoom, state.zoomLabel);
  RelabelMenuItem(menu, kCmdEndPhase, state.endPhaseLabel);
  for (const MainMenuItem& item : state.items) SetMenuItemState(menu, item.id, item.enabled, item.checked);
  if (HMENU file = FindFileMenu(menu))
    EnableMenuItem(file, kNetworkSubmenuPosition, MF_BYPOSITION | (state.networkSubmenuEnabled ? MF_ENABLED : MF_GRAYED));
}

void SetMenuItemState(HMENU menu, int item, int enabled, int checked) {
  bool on = enabled == 1;
  EnableMenuItem(menu, (UINT)item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  CheckMenuItem(menu, (UINT)item, MF_BYCOMMAND | (on && checked ? MF_CHECKED : MF_UNCHECKED));
}

// ---- Games ----

void StartNetworkGamePlay() {
  GameHeader* header = GetGameHeader();
  PrepareNetworkGameTables();
  SetViewGeometry(header->mapSize, 32);
  ComposeGameTitle(kGameFileNewGame, GetGameTitle(), 0);
  BuildPlaceNameIndex();
  SetGameRunState(2);
  SetGamePlayFlag(1);
  InitGameProgress();
  SetViewTitle();
  OpenWindowSlot(kSlotMapView);
  OpenGameWindows();
  u8 x, y;
  GetCapitalHex(header->nationInCharge, &x, &y);
  if (x != 255) ScrollToHex(x, y);
  if (BeginNetworkPhases()) SendPhaseStep();
}

void CloseGame() {
  g_heldRunState = 0;
  PlayThemeMusic();
  CloseWindowSlot(kSlotMapView);
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  ResetGameFlags();
  ResetToLocalGame();
  ClearGameOverFlag();
  SetThinkingFlag(0);
  NotifyThinkProgress(-1);
}

void UpdateHexFrameCheck() {
  HMENU menu = g_frame ? GetMenu(g_frame) : nullptr;
  if (menu)
    CheckMenuItem(menu, kCmdHexFrame, MF_BYCOMMAND | (GetEnvironmentSettings()->hexFrame ? MF_CHECKED : MF_UNCHECKED));
}

void ToggleHexFrame(HWND frame) {
  EnvironmentSettings* env = GetEnvironmentSettings();
  env->hexFrame = env->hexFrame ? 0 : 1;
  UpdateHexFrameCheck();
  SetWaitCursor(1);
  DeleteMapTempFiles();
  // The pictures of the game's own file (the last file a picker chose may be another one).
  const char* path = GetGameFilePath(0);
  if (!path || !*path) path = GetLastFilePath();
  MapData::RenderMapPictures(frame, path, IsLocalGame() ? 0 : 1);
  FreeWholeMapImage();
  RenderWholeMapImage();
  SetWaitCursor(0);
  RedrawMapView();
}

void PlayOpening(HWND frame) {
  EnvironmentSettings* env = GetEnvironmentSettings();
  u8 music = env->musicSw, effects = env->soundEffectSw;
  env->musicSw = 1;
  env->soundEffectSw = 1;
  env->scrollWidth = 34;
  ShowOpeningSequence(frame);
  env->musicSw = music;
  env->soundEffectSw = effects;
  PlayThemeMusic();
}

void DeleteMapTempFiles() {
  DeleteProgramFolderFile("temp.bml");
  DeleteProgramFolderFile("temp.bms");
}

void DeleteTransferTempFile() { DeleteProgramFolderFile("temp.ozm"); }

void CloseHelp(HWND frame) {
  char path[MAX_PATH];
  if (snprintf(path, sizeof path, "%sovwin.hlp", GetProgramFolder()) < (int)sizeof path)
    WinHelpA(frame, path, HELP_QUIT, 0);
}

void OpenHelpIndex(HWND frame) {
  // The program folder ends in its backslash already.
  char path[MAX_PATH];
  if (snprintf(path, sizeof path, "%shelp\\index.htm", GetProgramFolder()) >= (int)sizeof path) return;
  if ((INT_PTR)ShellExecuteA(frame, "open", path, nullptr, nullptr, SW_SHOWNORMAL) > 32) return;
  // Nothing opens the page (no program for the page's type, the page missing): the person is
  // told where it lies, to open it by hand.
  char text[MAX_PATH + 128];
  snprintf(text, sizeof text, "ヘルプのページを開けませんでした。\nブラウザで次のファイルを開いてください。\n\n%s", path);
  ShowMessageBox(frame, text, "Orvanta", kMbOk | kMbIconInformation);
}

void OpenHomePage(HWND frame) { ShellExecuteA(frame, "open", kHomePage, nullptr, nullptr, SW_SHOWNORMAL); }

void ShowAboutDialog(HWND owner) {
  EnableToolWindows(0, 1);
  DialogBoxParamA(g_instance, MAKEINTRESOURCEA(114), owner, AboutDlgProc, 0);
  EnableToolWindows(1, 1);
}

void RequestQuitNow() {
  if (g_frame) PostMessageA(g_frame, WM_QUITNOW, 0, 0);
}

void SendPhaseStep() { RequestPhaseStep(); }

void RunRequestedGameOver() {
  if (!TakeGameOverRequest()) return;
  if (g_heldRunState) {
    SetGameRunState(g_heldRunState);  // the results are shown over the game as it ended
    g_heldRunState = 0;
  }
  RunGameOverSequence();
}

// ---- Activity ----

int IsMainFrameIconic() { return g_frame && IsIconic(g_frame) ? 1 : 0; }

int IsWindowInMainFrame(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (w == g_frame) return 1;
  return 0;
}

void SetAppActive(int active) {
  if (IsGameEffectShowing()) return;
  if (g_appActive == 1 && !active) {
    g_appActive = 0;
    StopMusic();
  } else if (g_appActive == 0 && active) {
    g_appActive = 1;
    SelectNationMusic();
    StartMusic();
  }
}

void RestoreMainFrame() {
  if (g_frame && IsIconic(g_frame)) ShowWindow(g_frame, SW_RESTORE);
}

void SetDefaultFont(HWND window) {
  if (g_gameFont && window) SendMessageA(window, WM_SETFONT, (WPARAM)g_gameFont, TRUE);
}

HFONT GetMainFrameFont() { return g_gameFont; }

void InstallSystemMessageBoxes() {
  static const MessageBoxHooks boxes = {ShowSystemMessageBox};
  SetMessageBoxHooks(&boxes);
}

void InstallMainFrameHooks() {
  FrameHooks* frame = GetFrameHooks();
  frame->pumpMessage = PumpOneMessage;
  frame->postPhaseStep = FramePostPhaseStep;
  frame->isMainFrameActive = FrameIsMainFrameActive;
  frame->isAppActive = FrameIsAppActive;
  frame->setCaptionFlash = FrameSetCaptionFlash;
  frame->declareGameOver = FrameDeclareGameOver;
  SetFileWaitCursorHook(SetWaitCursor);
  InstallWindowSlotHooks();
  InstallMapViewHooks();
  InstallPlayDialogHooks();
}
