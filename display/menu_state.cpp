// menu_state.cpp -- the enabled, checked and label rules of the main menu.
//
// The rules, applied in this order (later steps override earlier ones), with computer = the
// computer or another machine is in control, open = a game is open, act = open and not computer:
//  1. chat: disabled locally; in a network game enabled, checked while the chat window exists;
//  2. new and open game: local and not computer; save and save as: local, open and not computer;
//  3. close game: open; host, join and production-type editing: not open;
//  4. next unit and site, conditions, end phase, label table, tool panel, HQ, unit table, unit
//     and terrain information, the three arrangements: act;
//  5. zoom and hex frame: act and the map view not minimised; hex frame checked by its switch;
//  6. zoom and end phase relabelled by the zoom and the phase;
//  7. nation and status windows: act or computer; weapon and terrain lists always; windows
//     checked while open;
//  8. network game: HQ and tool panel enabled; nation and status windows only on the turn of
//     this machine's person;
//  9. the network submenu: not while a game is in progress.
// An item is only ever checked while it is enabled.
#include "display/menu_state.h"

#include <initializer_list>

namespace {

struct ItemRow {
  int id;
  int slot;  // the window slot whose window checks it; -1 none, 3 = tool panel shown flag
};

const ItemRow kItems[kMainMenuItemCount] = {
    {kCmdNewGame, -1},     {kCmdOpenGame, -1},    {kCmdSaveGame, -1},        {kCmdSaveGameAs, -1},
    {kCmdEnvironment, -1}, {kCmdQuit, -1},        {kCmdCloseGame, -1},       {kCmdNextUnit, -1},
    {kCmdNextSite, -1},    {kCmdZoom, -1},        {kCmdConditions, -1},      {kCmdEndPhase, -1},
    {kCmdWeaponWindow, 9}, {kCmdTerrainList, 10}, {kCmdNationWindow, 8},     {kCmdToolPanel, 3},
    {kCmdHqWindow, 0},     {kCmdUnitTable, 1},    {kCmdStatusTable, 2},      {kCmdUnitInfo, 6},
    {kCmdTerrainInfo, 7},  {kCmdCascade, -1},     {kCmdTile, -1},            {kCmdArrangeIcons, -1},
    {kCmdHelpIndex, -1},   {kCmdHelpSearch, -1},  {kCmdHelpUsage, -1},       {kCmdAbout, -1},
    {kCmdProductionEdit, -1}, {kCmdLabelTable, 11}, {kCmdChat, 12},          {kCmdHexFrame, -1},
    {kCmdHomePage, -1},    {kCmdHostNetworkGame, -1}, {kCmdJoinNetworkGame, -1},
};

MainMenuItem* Item(MainMenuState* s, int id) {
  for (MainMenuItem& item : s->items)
    if (item.id == id) return &item;
  return nullptr;
}

void Enable(MainMenuState* s, int id, int enabled) {
  if (MainMenuItem* item = Item(s, id)) item->enabled = enabled ? 1 : 0;
}

}  // namespace

void ComputeMainMenuState(const MainMenuInputs& in, MainMenuState* out) {
  const int computer = in.computerInControl != 0;
  const int open = in.gameOpen != 0;
  const int act = open && !computer;
  const int local = in.localGame != 0;

  // Every item starts enabled (those the rules never touch stay so) and unchecked.
  for (int i = 0; i < kMainMenuItemCount; i++) out->items[i] = {kItems[i].id, 1, 0};

  Enable(out, kCmdChat, !local);  // 1
  for (int id : {kCmdNewGame, kCmdOpenGame}) Enable(out, id, local && !computer);  // 2
  for (int id : {kCmdSaveGame, kCmdSaveGameAs}) Enable(out, id, local && open && !computer);
  Enable(out, kCmdCloseGame, open);  // 3
  for (int id : {kCmdHostNetworkGame, kCmdJoinNetworkGame, kCmdProductionEdit}) Enable(out, id, !open);
  for (int id : {kCmdNextUnit, kCmdNextSite, kCmdConditions, kCmdEndPhase, kCmdLabelTable, kCmdToolPanel,
                 kCmdHqWindow, kCmdUnitTable, kCmdUnitInfo, kCmdTerrainInfo, kCmdCascade, kCmdTile,
                 kCmdArrangeIcons})
    Enable(out, id, act);  // 4
  for (int id : {kCmdZoom, kCmdHexFrame}) Enable(out, id, act && !in.mapViewMinimised);  // 5
  out->zoomLabel = in.hexPixels == 16 ? "拡大表示(&Z)" : "広域表示(&Z)";  // 6
  out->endPhaseLabel = in.phase == 5 ? "ﾀｰﾝﾌｪｨｽﾞ終了(&E)\tCtrl+F1" : "行動ﾌｪｲｽﾞ終了(&E)\tCtrl+F1";
  for (int id : {kCmdNationWindow, kCmdStatusTable}) Enable(out, id, act || computer);  // 7
  if (!local) {  // 8
    Enable(out, kCmdHqWindow, 1);
    Enable(out, kCmdToolPanel, 1);
    for (int id : {kCmdNationWindow, kCmdStatusTable}) Enable(out, id, in.currentNationLocalHuman);
  }
  out->networkSubmenuEnabled = !in.gameInProgress;  // 9

  for (int i = 0; i < kMainMenuItemCount; i++) {
    MainMenuItem& item = out->items[i];
    int slot = kItems[i].slot;
    int flag = 0;
    if (item.id == kCmdHexFrame) flag = in.hexFrame != 0;
    else if (slot == 3) flag = in.toolPanelShown != 0;
    else if (slot >= 0) flag = in.slotOpen[slot] != 0;
    if (item.id == kCmdChat && local) flag = 0;
    item.checked = item.enabled && flag;
  }
}

const MainMenuItem* FindMainMenuItem(const MainMenuState& state, int id) {
  for (const MainMenuItem& item : state.items)
    if (item.id == id) return &item;
  return nullptr;
}

int IsMainCommandAllowed(const MainMenuState& state, int id) {
  const MainMenuItem* item = FindMainMenuItem(state, id);
  return item ? item->enabled : 1;
}
