// map_view_input_test.cpp -- the map view's mouse decisions: the guard of a click by who is in
// control, the busy state, an end of phase asked for and the phase; a click that selects, walks
// and completes with the window's part called in its order; the unit popup of a hex of several
// units and the unit chosen from it; the production dialog of a site that can produce; and the
// right press that cancels only in the action phase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/map_view_input.h"
#include "display/map_view_popup.h"
#include "display/tool_panel.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/game_session.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "tests/core/net_person.h"
#include "tests/core/net_test_support.h"
#include "tests/core/order_fixture.h"

namespace {

int g_chosenFromPopup = kNoIndex;  // the unit the popup's person clicks (255 dismisses it)
std::vector<std::string> g_calls;  // what the window and the display were asked, in order

void Log(const char* what) { g_calls.push_back(what); }
void Blink(int x, int y) { Log((std::string("blink ") + std::to_string(x) + "," + std::to_string(y)).c_str()); }
void Wait() { Log("wait dialog"); }
void Production() { Log("production dialog"); }
void DestroyPopup() { Log("destroy popup"); }
// The popup's person clicks the item of g_chosenFromPopup; the menus go before its command.
void Popup() {
  Log("popup");
  ClickUnitInPopup(g_chosenFromPopup);
}
void Cancel() { Log("cancel order"); }
void Redraw() { Log("redraw"); }
void Refresh() { Log("refresh tool windows"); }
void CommandWindow(int show) { Log(show ? "show command window" : "hide command window"); }

const MapClickUi kUi = {Blink, Wait, Production, DestroyPopup, Popup, Cancel};

int IsHost() { return 1; }
int OwnSlot() { return 0; }

// The last n calls.
std::vector<std::string> Last(size_t n) {
  return std::vector<std::string>(g_calls.end() - (long)std::min(n, g_calls.size()), g_calls.end());
}
int Blinked() {
  for (const std::string& call : g_calls)
    if (call.compare(0, 5, "blink") == 0) return 1;
  return 0;
}

class MapViewInput : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    GetDisplayHooks()->redrawMapView = Redraw;
    GetDisplayHooks()->refreshToolWindows = Refresh;
    GetDisplayHooks()->showCommandWindow = CommandWindow;
    ResetNetPlayState();
    SetNetBusy(3, 0);  // play has begun
    ClearEndPhasePressed();
    ResetUnitPopupMenus();
    g_chosenFromPopup = kNoIndex;
  }
  void TearDown() override {
    ClearEndPhasePressed();
    ResetUnitPopupMenus();
    ResetNetPlayState();
    SetThinkingFlag(0);
    if (net_) SetCurrentGameSession(before_);
    net_.reset();
    OrderWorld::TearDown();
  }
  // A local game (network 0), or this machine as the host of a network game (BeHostOfNationOne).
  void PlayAt(int network) {
    if (network) {
      BeHostOfNationOne();
    } else {
      SetSessionQueryHooks(nullptr);
      SetLocalGame(1);
    }
  }
  // This machine as the host of a network game (a loopback session of its own) whose nation 1
  // is played here.
  void BeHostOfNationOne() {
    if (!net_) {
      before_ = GetGameSession();
      net_.reset(new NetTestGame);
      NetMachine* host = net_->Add("HOST");
      ASSERT_EQ(net_->Host(host, "MapViewInput"), 1);
      SetCurrentGameSession(&host->session);
    }
    SessionQueryHooks session = {};
    session.getOwnNetSlot = OwnSlot;
    session.isSessionHost = IsHost;
    SetSessionQueryHooks(&session);
    SetLocalGame(0);
    SetController(1, kControllerNetSlot0);
  }
  std::unique_ptr<NetTestGame> net_;
  GameSession* before_ = nullptr;
};

TEST_F(MapViewInput, TheGuardFollowsControlTheBusyStateTheEndPressAndThePhase) {
  struct Case {
    const char* name;
    int network, controller, thinking, busy, endPressed, phase, guard;
  } cases[] = {
      {"a local game's action phase", 0, kControllerHuman, 0, 0, 0, kPhaseAction, kMapClickAction},
      {"a local game's production phase", 0, kControllerHuman, 0, 0, 0, kPhaseProduction, kMapClickProduction},
      {"a local game's supply phase", 0, kControllerHuman, 0, 0, 0, kPhaseSupply, kMapClickNoPhase},
      {"the computer thinks", 0, kControllerHuman, 1, 0, 0, kPhaseAction, kMapClickIgnored},
      {"a local game knows no busy machine", 0, kControllerHuman, 0, 1, 0, kPhaseAction, kMapClickAction},
      {"its own nation over the network", 1, kControllerNetSlot0, 0, 0, 0, kPhaseAction, kMapClickAction},
      {"its own production over the network", 1, kControllerNetSlot0, 0, 0, 0, kPhaseProduction, kMapClickProduction},
      {"another machine's nation", 1, kControllerNetSlot0 + 1, 0, 0, 0, kPhaseAction, kMapClickIgnored},
      {"the host's computer thinks", 1, kControllerNetSlot0, 1, 0, 0, kPhaseAction, kMapClickIgnored},
      {"a machine is busy", 1, kControllerNetSlot0, 0, 1, 0, kPhaseAction, kMapClickWait},
      {"busy before the end press", 1, kControllerNetSlot0, 0, 1, 1, kPhaseProduction, kMapClickWait},
      {"the end was asked for", 1, kControllerNetSlot0, 0, 0, 1, kPhaseProduction, kMapClickEndAsked},
  };
  for (const Case& c : cases) {
    PlayAt(c.network);
    SetController(1, c.controller);
    SetThinkingFlag(c.thinking);
    ClearEndPhasePressed();
    GetGameHeader()->phase = (u8)(c.endPressed ? kPhaseAction : c.phase);
    if (c.endPressed) {  // pressed in the action phase: the production phase follows at once
      ASSERT_EQ(PressEndPhaseButton(nullptr), 1) << c.name;
      ASSERT_EQ(GetGameHeader()->phase, c.phase) << c.name;
    }
    SetNetBusy(1, c.busy);
    EXPECT_EQ(GetMapClickGuard(), c.guard) << c.name;
    SetNetBusy(1, 0);
    SetThinkingFlag(0);
  }
}

TEST_F(MapViewInput, AClickSelectsWalksAndCompletesWithTheWindowsPartInItsOrder) {
  const int tank = PlaceParty(1, 0, kOwTank, 10, 10);
  g_calls.clear();
  ASSERT_EQ(ClickMapHex(10, 10, &kUi), kMapClickSelected);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"blink 10,10", "destroy popup", "refresh tool windows", "redraw",
                                               "show command window"}));
  EXPECT_EQ(GetPartyOrderState()->party, tank);
  EXPECT_NE(IsHexReached(12, 10), 0) << "its range is shown";

  // The walk and the completion make the rules' own display calls; the click's follow them.
  g_calls.clear();
  ASSERT_EQ(ClickMapHex(12, 10, &kUi), kMapClickMoved);
  EXPECT_EQ(Last(1), (std::vector<std::string>{"show command window"}));
  EXPECT_EQ(Blinked(), 0) << "no blink while an order is under way";
  EXPECT_EQ(GetPartyOrderState()->state, kOrderMoved);

  g_calls.clear();
  ASSERT_EQ(ClickMapHex(12, 10, &kUi), kMapClickCompleted);
  EXPECT_EQ(Last(2), (std::vector<std::string>{"hide command window", "redraw"}));
  EXPECT_EQ(Blinked(), 0);
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);
  EXPECT_EQ(Party(tank)->x, 12);
  EXPECT_EQ(IsHexReached(12, 10), 0) << "the range is gone";

  g_calls.clear();
  EXPECT_EQ(ClickMapHex(12, 10, &kUi), kMapClickNothing) << "a party that acted is not selected again";
  EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle);

  SetThinkingFlag(1);
  g_calls.clear();
  EXPECT_EQ(ClickMapHex(20, 20, &kUi), kMapClickNothing);
  EXPECT_TRUE(g_calls.empty()) << "nothing at all while the computer thinks";
  EXPECT_NE(GetSelectedHexXY(), 20 | 20 << 8) << "not even the selection";
}

TEST_F(MapViewInput, AHexOfSeveralUnitsOffersThePopupAndTheUnitChosenIsSelected) {
  const int site = PlaceSite(0, kSiteCity, 1, 8, 8);
  const int first = PlaceParty(1, 0, kOwTank, 8, 8);
  const int second = PlaceParty(1, 1, kOwScout, 9, 8);
  StoreInSite(first, site);
  StoreInSite(second, site);
  struct Case {
    const char* name;
    int chosen;
    int selected;  // the party the order took, 255 none
    std::vector<std::string> calls;
  } cases[] = {
      {"the second unit chosen", second, second,
       {"blink 8,8", "destroy popup", "popup", "show command window", "redraw", "refresh tool windows"}},
      {"the menu dismissed", kNoIndex, kNoIndex, {"blink 8,8", "destroy popup", "popup", "refresh tool windows"}},
  };
  for (const Case& c : cases) {
    ResetPartyOrder(0);
    g_chosenFromPopup = c.chosen;
    g_calls.clear();
    EXPECT_EQ(ClickMapHex(8, 8, &kUi), kMapClickPopup) << c.name;
    EXPECT_EQ(g_calls, c.calls) << c.name << ": the tool windows refresh only while no order is under way";
    EXPECT_EQ(GetPartyOrderState()->party, c.selected) << c.name;
    EXPECT_EQ(GetPopupAppendCount(), 0) << c.name << ": the menus are gone";
  }
  EXPECT_EQ(ChooseMapPopupUnit(kNoIndex), 0) << "an item of no unit does nothing";
}

TEST_F(MapViewInput, InTheProductionPhaseAClickOpensTheDialogOnlyForASiteThatCanProduce) {
  PlaceSite(0, kSiteCapital, 1, 5, 5);
  PlaceSite(1, kSiteCapital, 2, 30, 30);
  GetGameHeader()->phase = kPhaseProduction;
  struct Case {
    int x, y, result;
    std::vector<std::string> calls;
  } cases[] = {
      {5, 5, kMapClickProductionRun, {"blink 5,5", "refresh tool windows", "production dialog"}},
      {30, 30, kMapClickNothing, {"blink 30,30", "refresh tool windows"}},  // another nation's site
      {12, 12, kMapClickNothing, {"blink 12,12", "refresh tool windows"}},  // no site
  };
  for (const Case& c : cases) {
    g_calls.clear();
    EXPECT_EQ(ClickMapHex(c.x, c.y, &kUi), c.result) << c.x << "," << c.y;
    EXPECT_EQ(g_calls, c.calls) << c.x << "," << c.y;
  }
}

TEST_F(MapViewInput, ARightPressCancelsOnlyInTheActionPhaseWithNobodyBusy) {
  struct Case {
    const char* name;
    int network, thinking, busy, phase, sent;
    std::vector<std::string> calls;
  } cases[] = {
      {"a local action phase", 0, 0, 0, kPhaseAction, 1, {"cancel order"}},
      {"a local production phase", 0, 0, 0, kPhaseProduction, 0, {}},
      {"the computer thinks", 0, 1, 0, kPhaseAction, 0, {}},
      {"its own action phase over the network", 1, 0, 0, kPhaseAction, 1, {"cancel order"}},
      {"a machine is busy", 1, 0, 1, kPhaseAction, 0, {"wait dialog"}},
  };
  for (const Case& c : cases) {
    PlayAt(c.network);
    if (!c.network) SetController(1, kControllerHuman);
    SetThinkingFlag(c.thinking);
    SetNetBusy(1, c.busy);
    GetGameHeader()->phase = (u8)c.phase;
    g_calls.clear();
    EXPECT_EQ(PressMapRightButton(&kUi), c.sent) << c.name;
    EXPECT_EQ(g_calls, c.calls) << c.name;
    SetNetBusy(1, 0);
    SetThinkingFlag(0);
  }
}

}  // namespace
