// The main menu's enabled, checked and label rules, as a table of game situations.
#include <gtest/gtest.h>

#include <string>

#include "display/menu_state.h"

namespace {

// Base of the other builders: the empty braces zero every field, so a situation states only what
// differs from "no game". A field added to MainMenuInputs starts at 0 in all the cases.
MainMenuInputs NoGame() {
  MainMenuInputs in = {};
  in.localGame = 1;
  in.hexPixels = 32;
  return in;
}

// currentNationLocalHuman stays 0 here even when a person plays, so the "person" rows also show
// that a local game doesn't need it.
MainMenuInputs LocalGame(int computer) {
  MainMenuInputs in = NoGame();
  in.gameOpen = 1;
  in.gameInProgress = 1;
  in.computerInControl = computer;
  in.phase = 4;
  return in;
}

// The argument sets two opposite flags: 1 gives computerInControl 0 and currentNationLocalHuman 1,
// while 0 gives 1 and 0. Another machine's turn therefore also counts as computer control, and
// only localGame tells it from LocalGame(1).
MainMenuInputs NetworkGame(int localHumanTurn) {
  MainMenuInputs in = LocalGame(!localHumanTurn);
  in.localGame = 0;
  in.currentNationLocalHuman = localHumanTurn;
  return in;
}

// s starts uninitialised, so ComputeMainMenuState must fill in whatever the tests read.
MainMenuState Compute(const MainMenuInputs& in) {
  MainMenuState s;
  ComputeMainMenuState(in, &s);
  return s;
}

// A missing item gives -1, which matches neither 0 nor 1, so a dropped menu item can't pass as a
// greyed one.
int Enabled(const MainMenuState& s, int id) {
  const MainMenuItem* item = FindMainMenuItem(s, id);
  return item ? item->enabled : -1;
}

// Uses the same -1, so expecting "unchecked" also proves that the item exists.
int Checked(const MainMenuState& s, int id) {
  const MainMenuItem* item = FindMainMenuItem(s, id);
  return item ? item->checked : -1;
}

struct EnableCase {
  const char* situation;
  MainMenuInputs in;
  int id;
  int enabled;
};

}  // namespace

TEST(MainMenuState, EnabledItemsFollowTheGame) {
  const MainMenuInputs none = NoGame(), person = LocalGame(0), computer = LocalGame(1);
  const MainMenuInputs netMine = NetworkGame(1), netOther = NetworkGame(0);
  MainMenuInputs viewMinimised = person;
  // The only difference from person, so the greyed zoom and hex frame rows come from this flag
  // alone.
  viewMinimised.mapViewMinimised = 1;
  // Contrasting rows pin each rule. While the computer acts, save is 0 but close stays 1; the tool
  // panel is 0 there but 1 on another machine's turn, although computerInControl is 1 in both.
  const EnableCase cases[] = {
      {"no game: new", none, kCmdNewGame, 1},
      {"no game: open", none, kCmdOpenGame, 1},
      {"no game: save", none, kCmdSaveGame, 0},
      {"no game: save as", none, kCmdSaveGameAs, 0},
      {"no game: close", none, kCmdCloseGame, 0},
      {"no game: host", none, kCmdHostNetworkGame, 1},
      {"no game: join", none, kCmdJoinNetworkGame, 1},
      {"no game: production types", none, kCmdProductionEdit, 1},
      {"no game: next unit", none, kCmdNextUnit, 0},
      {"no game: end phase", none, kCmdEndPhase, 0},
      {"no game: weapons", none, kCmdWeaponWindow, 1},
      {"no game: terrain list", none, kCmdTerrainList, 1},
      {"no game: nation window", none, kCmdNationWindow, 0},
      {"no game: chat", none, kCmdChat, 0},
      {"no game: environment", none, kCmdEnvironment, 1},
      {"no game: quit", none, kCmdQuit, 1},
      {"no game: about", none, kCmdAbout, 1},
      {"person: save", person, kCmdSaveGame, 1},
      {"person: close", person, kCmdCloseGame, 1},
      {"person: host", person, kCmdHostNetworkGame, 0},
      {"person: production types", person, kCmdProductionEdit, 0},
      {"person: next site", person, kCmdNextSite, 1},
      {"person: conditions", person, kCmdConditions, 1},
      {"person: label table", person, kCmdLabelTable, 1},
      {"person: tile", person, kCmdTile, 1},
      {"person: zoom", person, kCmdZoom, 1},
      {"person: hex frame", person, kCmdHexFrame, 1},
      {"person: status table", person, kCmdStatusTable, 1},
      {"view minimised: zoom", viewMinimised, kCmdZoom, 0},
      {"view minimised: hex frame", viewMinimised, kCmdHexFrame, 0},
      {"view minimised: next unit", viewMinimised, kCmdNextUnit, 1},
      {"computer: new", computer, kCmdNewGame, 0},
      {"computer: save", computer, kCmdSaveGame, 0},
      {"computer: close", computer, kCmdCloseGame, 1},
      {"computer: end phase", computer, kCmdEndPhase, 0},
      {"computer: tool panel", computer, kCmdToolPanel, 0},
      {"computer: nation window", computer, kCmdNationWindow, 1},
      {"computer: status table", computer, kCmdStatusTable, 1},
      {"network mine: new", netMine, kCmdNewGame, 0},
      {"network mine: save", netMine, kCmdSaveGame, 0},
      {"network mine: chat", netMine, kCmdChat, 1},
      {"network mine: nation window", netMine, kCmdNationWindow, 1},
      {"network other: HQ", netOther, kCmdHqWindow, 1},
      {"network other: tool panel", netOther, kCmdToolPanel, 1},
      {"network other: unit table", netOther, kCmdUnitTable, 0},
      {"network other: nation window", netOther, kCmdNationWindow, 0},
      {"network other: status table", netOther, kCmdStatusTable, 0},
  };
  // The state is computed afresh for each row, and EXPECT lets the remaining rows run after a
  // failure.
  for (const EnableCase& c : cases) EXPECT_EQ(Enabled(Compute(c.in), c.id), c.enabled) << c.situation;
}

TEST(MainMenuState, ChecksOnlyEnabledItems) {
  MainMenuInputs in = LocalGame(0);
  // The reference is needed to write into the array. With every slot open, a missing check can't
  // be blamed on a closed window.
  for (int& open : in.slotOpen) open = 1;
  // The tool panel and hex frame have inputs of their own, which the slot loop doesn't reach.
  in.toolPanelShown = 1;
  in.hexFrame = 1;
  MainMenuState s = Compute(in);
  for (int id : {kCmdWeaponWindow, kCmdTerrainList, kCmdNationWindow, kCmdToolPanel, kCmdHqWindow, kCmdUnitTable,
                 kCmdStatusTable, kCmdUnitInfo, kCmdTerrainInfo, kCmdLabelTable, kCmdHexFrame})
    EXPECT_EQ(Checked(s, id), 1) << id;
  EXPECT_EQ(Checked(s, kCmdChat), 0) << "chat is greyed in a local game";
  EXPECT_EQ(Checked(s, kCmdNewGame), 0);

  // Another machine's turn in a network game: the nation window is open but greyed, so unchecked.
  MainMenuInputs net = NetworkGame(0);
  // NetworkGame leaves all slots 0, so these two are the only open ones.
  net.slotOpen[8] = 1;
  net.slotOpen[12] = 1;
  MainMenuState n = Compute(net);
  EXPECT_EQ(Checked(n, kCmdNationWindow), 0);
  // Chat keeps its check on the same turn, so the nation window's lost check isn't a rule for all
  // items.
  EXPECT_EQ(Checked(n, kCmdChat), 1);

  // The copy still has hexFrame 1, which gave a check above; minimising alone removes it.
  MainMenuInputs minimised = in;
  minimised.mapViewMinimised = 1;
  EXPECT_EQ(Checked(Compute(minimised), kCmdHexFrame), 0);
}

TEST(MainMenuState, LabelsFollowZoomAndPhase) {
  MainMenuInputs in = LocalGame(0);
  // The label names the view to switch to, not the current one: 16 pixels offers the enlarged
  // view, 32 the wide one.
  in.hexPixels = 16;
  EXPECT_EQ(std::string(Compute(in).zoomLabel), "拡大表示(&Z)");
  in.hexPixels = 32;
  EXPECT_EQ(std::string(Compute(in).zoomLabel), "広域表示(&Z)");
  in.phase = 5;
  // Wrapping in std::string compares text rather than addresses, so the half-width kana, the &
  // mnemonic and the tab before the shortcut must all match exactly.
  EXPECT_EQ(std::string(Compute(in).endPhaseLabel), "ﾀｰﾝﾌｪｨｽﾞ終了(&E)\tCtrl+F1");
  in.phase = 4;
  EXPECT_EQ(std::string(Compute(in).endPhaseLabel), "行動ﾌｪｲｽﾞ終了(&E)\tCtrl+F1");
}

TEST(MainMenuState, NetworkSubmenuGreyedDuringAGame) {
  EXPECT_EQ(Compute(NoGame()).networkSubmenuEnabled, 1);
  // It is a person's turn here, so the open game greys the submenu, not computer control.
  EXPECT_EQ(Compute(LocalGame(0)).networkSubmenuEnabled, 0);
}

TEST(MainMenuState, AcceleratorsObeyTheMenu) {
  MainMenuState none = Compute(NoGame());
  // Shortcut commands are judged by the same computed state as the menu, so a greyed item also
  // refuses its key.
  EXPECT_EQ(IsMainCommandAllowed(none, kCmdSaveGame), 0) << "Ctrl+S without a game";
  EXPECT_EQ(IsMainCommandAllowed(none, kCmdNewGame), 1);
  // Commands without a menu item (auto-play, the label switches) always pass.
  for (int id : {kCmdAutoPlay, kCmdUnitLabels, kCmdBuildingLabels, kCmdVictoryLabels})
    EXPECT_EQ(IsMainCommandAllowed(none, id), 1) << id;
  EXPECT_EQ(IsMainCommandAllowed(Compute(LocalGame(1)), kCmdEndPhase), 0) << "Ctrl+F1 while the computer acts";
}
