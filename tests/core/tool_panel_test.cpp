// tool_panel_test.cpp -- the tool panel's rules: button images by phase and state, the phase
// icon, the zoom pair, the buttons of a network game's phase change, and the end-phase button
// ending phases 4 and 5 against the real turn driver.
#include <gtest/gtest.h>

#include "display/menu_state.h"
#include "display/tool_panel.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "tests/core/order_fixture.h"

namespace {

// The pressed mark of the end-phase button lives outside this object and outlasts a test. It is
// therefore cleared on both sides, so that neither an earlier test nor a later one sees a press
// that is not its own.
class ToolPanel : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    ClearEndPhasePressed();  // a press of a network game before is not this test's
  }
  void TearDown() override {
    ClearEndPhasePressed();
    OrderWorld::TearDown();
  }
};

// A normal image is 8200 + (id - 3100), a selected one 15 further and a disabled one 30 further;
// selected wins when both are set. Button 3113 takes the next image in phase 5: 8214 instead of
// 8213, and with it 8229 and 8244. Ids outside 3100 to 3114 give 0, for no image.
TEST_F(ToolPanel, ButtonImagesByPhaseAndState) {
  struct Case {
    int id, phase, selected, disabled, bitmap;
  } cases[] = {
      {3100, 4, 0, 0, 8200}, {3100, 4, 1, 0, 8215}, {3100, 4, 0, 1, 8230}, {3100, 4, 1, 1, 8215},
      {3112, 4, 0, 0, 8212}, {3113, 4, 0, 0, 8213}, {3113, 4, 1, 0, 8228}, {3113, 4, 0, 1, 8243},
      {3113, 5, 0, 0, 8214}, {3113, 5, 1, 0, 8229}, {3113, 5, 0, 1, 8244}, {3112, 5, 0, 0, 8212},
      {3114, 0, 0, 0, 8214}, {3099, 4, 0, 0, 0},    {3115, 4, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolPanelButtonBitmap(c.id, c.phase, c.selected, c.disabled), c.bitmap)
        << c.id << " phase " << c.phase << " selected " << c.selected << " disabled " << c.disabled;
}

TEST_F(ToolPanel, PhaseIconsAndTheirPlaceInTheSheet) {
  // Indexed by phase. Phases 2 and 3 share icon 2, so from phase 3 on the icon number is one below
  // the phase. A phase outside 0 to 5 falls back to icon 0.
  const int icon[] = {0, 1, 2, 2, 3, 4};
  for (int phase = 0; phase <= 5; ++phase) EXPECT_EQ(PhaseIconIndex(phase), icon[phase]) << phase;
  EXPECT_EQ(PhaseIconIndex(6), 0);
  EXPECT_EQ(PhaseIconIndex(-1), 0);
  // The first argument, counted from 1, selects a block of five icons of 32 pixels, 160 in all;
  // the phase's icon selects the place within it. For (3, 4) that is 2 * 160 + 3 * 32 = 416.
  EXPECT_EQ(PhaseIconSourceX(1, 0), 0);
  EXPECT_EQ(PhaseIconSourceX(3, 4), 320 + 96);
  EXPECT_EQ(PhaseIconSourceX(4, 5), 480 + 128);
  EXPECT_EQ(PhaseIconSourceX(2, 3), 160 + 64) << "phase 3 shows the replenishment icon";
}

TEST_F(ToolPanel, TheButtonTableAndTheZoomPair) {
  const ToolButtonPlace* buttons = GetToolPanelButtons();
  for (int row = 0; row < kToolButtonCount; ++row) {
    // A button's row must equal its id minus 3100, because the arrays of enable values are indexed
    // by row.
    EXPECT_EQ(buttons[row].id, 3100 + row);
    EXPECT_LE(buttons[row].x + buttons[row].width, kToolPanelClientWidth);
    EXPECT_LE(buttons[row].y + buttons[row].height, kToolPanelClientHeight);
  }
  EXPECT_EQ(FindToolPanelButton(3102)->command, kCmdUnitTable);
  EXPECT_EQ(FindToolPanelButton(3103)->command, kCmdLabelTable);
  EXPECT_EQ(FindToolPanelButton(3104)->command, kCmdNationWindow);
  EXPECT_EQ(FindToolPanelButton(3106)->command, kCmdHqWindow);
  EXPECT_EQ(FindToolPanelButton(3111)->command, kCmdWeaponWindow);
  EXPECT_EQ(FindToolPanelButton(3112)->command, kCmdTerrainList);
  EXPECT_EQ(FindToolPanelButton(3107)->x, FindToolPanelButton(3108)->x) << "the pair shares one place";
  EXPECT_EQ(FindToolPanelButton(3113)->width, 144);
  // Id 3114 has an image, the one button 3113 shows in phase 5, but it is not a button and has no
  // place in the panel.
  EXPECT_EQ(FindToolPanelButton(3114), nullptr);
  EXPECT_EQ(VisibleZoomButton(1), kToolWideView) << "at 32-pixel hexes it offers the wide view";
  EXPECT_EQ(VisibleZoomButton(0), kToolEnlargedView);
}

TEST_F(ToolPanel, APhaseChangeSetsTheButtonsOnlyInANetworkGame) {
  int enables[kToolButtonCount];
  // 7 is neither of the values the function writes, so an array left alone can be told from one
  // filled with 0 or 1.
  for (int& e : enables) e = 7;
  EXPECT_EQ(ComputeToolPanelPhaseEnables(1, 0, enables), 0) << "a local game leaves them";
  EXPECT_EQ(enables[0], 7);
  ASSERT_EQ(ComputeToolPanelPhaseEnables(0, 1, enables), 1);
  for (int row = 0; row < kToolButtonCount; ++row) EXPECT_EQ(enables[row], 1) << row;
  // With the second argument 0, the buttons stay off except 3106, 3111 and 3112, which open the
  // headquarters window, the weapon window and the terrain list.
  ASSERT_EQ(ComputeToolPanelPhaseEnables(0, 0, enables), 1);
  for (int row = 0; row < kToolButtonCount; ++row) {
    int id = 3100 + row;
    EXPECT_EQ(enables[row], id == 3106 || id == 3111 || id == 3112 ? 1 : 0) << id;
  }
}

TEST_F(ToolPanel, TheEndButtonEndsTheActionAndTheProductionPhase) {
  // -1 is never a valid answer, so the 0 read after the press proves that the function wrote it.
  int disable = -1;
  GetGameHeader()->phase = kPhaseAction;
  ASSERT_EQ(PressEndPhaseButton(&disable), 1);
  EXPECT_EQ(disable, 0) << "a local game keeps the button";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction) << "one press ends one phase";
  EXPECT_EQ(IsEndPhasePressed(), 0);
  ASSERT_EQ(PressEndPhaseButton(&disable), 1);
  EXPECT_EQ(GetGameHeader()->nationInCharge, 2) << "the production phase ends the nation's turn";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseTurnStart);
  // The computer's nation: the driver refuses, the phase stays.
  GetGameHeader()->phase = kPhaseAction;
  PressEndPhaseButton(&disable);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
}

// The relay hook is a plain function without arguments, so the test passes its answer through this
// global.
int g_busy = 0;
int Busy() { return g_busy; }

// A press goes through when nobody is busy and the nation in charge belongs to this machine. Each
// condition fails once while the other holds, then both hold. A refused press must leave no trace,
// neither a pressed mark nor a new phase, or the button would stay dead for the rest of the turn.
TEST_F(ToolPanel, InANetworkGameThePressIsRefusedWhileBusyOrNotOurTurn) {
  SetLocalGame(0);
  SetController(1, kControllerNetSlot0);  // the person at slot 0, this machine
  GetRelayHooks()->isAnyoneBusy = Busy;
  GetGameHeader()->phase = kPhaseAction;
  int disable = -1;
  g_busy = 1;
  EXPECT_EQ(PressEndPhaseButton(&disable), 0);
  EXPECT_EQ(disable, 0) << "left enabled while another machine is busy";
  EXPECT_EQ(IsEndPhasePressed(), 0);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  g_busy = 0;
  SetController(1, kControllerNetSlot0 + 1);  // another machine's person
  EXPECT_EQ(PressEndPhaseButton(&disable), 0);
  SetController(1, kControllerNetSlot0);
  EXPECT_EQ(PressEndPhaseButton(&disable), 1);
  EXPECT_EQ(disable, 1) << "disabled until the next phase change";
  EXPECT_EQ(IsEndPhasePressed(), 1);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
  int enables[kToolButtonCount];
  // Computing the enables for a new phase also clears the pressed mark. This is what ends the lock
  // set by the accepted press and makes the end button usable again.
  ComputeToolPanelPhaseEnables(0, 1, enables);
  EXPECT_EQ(IsEndPhasePressed(), 0) << "cleared at the phase change";
  EXPECT_EQ(enables[kToolEndPhase - kToolButtonFirst], 1);
}

}  // namespace
