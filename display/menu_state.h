// menu_state.h -- the rules that keep the main menu's items enabled, checked and labelled in
// step with the game. Portable: the main frame gathers the inputs, asks ComputeMainMenuState
// at WM_INITMENU and applies the result to its menu; the command handler asks the same table
// before it obeys an accelerator, so a disabled command is never delivered.
#pragma once

// The main menu's command ids (menu 1000, accelerators 300).
enum MainCommand {
  kCmdNewGame = 2002,
  kCmdOpenGame = 2003,
  kCmdSaveGame = 2004,
  kCmdSaveGameAs = 2005,
  kCmdProductionEditHidden = 2006,
  kCmdEnvironment = 2007,
  kCmdQuit = 2008,
  kCmdCloseGame = 2009,
  kCmdNextUnit = 2010,
  kCmdNextSite = 2011,
  kCmdZoom = 2012,
  kCmdConditions = 2013,
  kCmdEndPhase = 2014,
  kCmdWeaponWindow = 2020,
  kCmdTerrainList = 2021,
  kCmdNationWindow = 2022,
  kCmdToolPanel = 2030,
  kCmdHqWindow = 2031,
  kCmdUnitTable = 2032,
  kCmdStatusTable = 2033,
  kCmdUnitInfo = 2034,
  kCmdTerrainInfo = 2035,
  kCmdCascade = 2036,
  kCmdTile = 2037,
  kCmdArrangeIcons = 2038,
  kCmdHelpIndex = 2040,
  kCmdHelpSearch = 2041,
  kCmdHelpUsage = 2042,
  kCmdAbout = 2043,
  kCmdOpenChat = 2901,
  kCmdNetworkSetupTest = 40001,
  kCmdProductionEdit = 40004,
  kCmdLabelTable = 40006,
  kCmdChat = 40007,
  kCmdHexFrame = 40008,
  kCmdHomePage = 40009,
  kCmdHostNetworkGame = 40010,
  kCmdJoinNetworkGame = 40011,
  kCmdAutoPlay = 40012,
  kCmdRealFightTest = 40013,
  kCmdUnitLabels = 40014,
  kCmdBuildingLabels = 40015,
  kCmdVictoryLabels = 40016,
};

enum {
  kNetworkSubmenuPosition = 8,  // position of the network submenu in the File menu
  kMainMenuItemCount = 35,      // the items ComputeMainMenuState rules
};

// What the menu depends on, gathered by the main frame.
struct MainMenuInputs {
  int localGame;            // IsLocalGame
  int computerInControl;    // IsComputerOrRemoteInControl
  int gameOpen;             // GameRunState nonzero and GamePlayFlag 1
  int gameInProgress;       // GetGameInProgress
  int currentNationLocalHuman;  // IsNationLocalHuman (current nation), read in a network game
  int hexPixels;            // 32 or 16: the map view's zoom
  int mapViewMinimised;     // the map view frame is iconic
  int hexFrame;             // the HexFrame switch
  int phase;                // GameHeader phase
  int slotOpen[13];         // whether each window slot 0-12 has a window
  int toolPanelShown;       // ToolPanelWanted
};

struct MainMenuItem {
  int id;
  int enabled;  // 1 enabled, 0 greyed
  int checked;  // only ever 1 when enabled
};

struct MainMenuState {
  MainMenuItem items[kMainMenuItemCount];
  const char* zoomLabel;      // the text of 2012
  const char* endPhaseLabel;  // the text of 2014
  int networkSubmenuEnabled;  // File item 8
};

void ComputeMainMenuState(const MainMenuInputs& in, MainMenuState* out);
// The item of `id`, or null when the menu has no such item.
const MainMenuItem* FindMainMenuItem(const MainMenuState& state, int id);
// 1 unless `id` is a menu item that the state disables (commands without an item: 1).
int IsMainCommandAllowed(const MainMenuState& state, int id);
