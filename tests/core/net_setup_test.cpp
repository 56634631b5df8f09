// net_setup_test.cpp -- setting a network game up between machines in one process: the waiting
// dialog's slot list, the host's map choice and transfer, the nations chosen in turn, the rows
// the host sets last, and every machine starting play with the same tables; the chain's order
// and its way out; the provider, battlefield-name and host-selection steps, a host whose port is
// taken, and a join that runs in steps, cancelled or ending with the reason it failed.
#include "network/net_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game/control_predicates.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "network/file_transfer.h"
#include "network/net_conditions.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/transport_socket.h"
#include "support/disk_file.h"
#include "support/sjis_text.h"
#include "tests/core/fake_net_host.h"
#include "tests/core/net_setup_fixture.h"
#include "tests/core/net_test_ports.h"

namespace {

class NetSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    game.reset();
    RestoreDefaultPorts();  // also after a test that stopped half-way
    FreeGameData();
  }
  // The machines over the loopback, or over TCP/IP (`sockets` 1) on ports of the test's own: the
  // default ones may be a game's.
  void Make(int sockets = 0) {
    if (sockets) {
      ASSERT_NE(UseFreeTestPorts(), 0);
    }
    game.reset(new SetupGame(sockets));
  }
  NetSetupState& St(int i) { return game->machines[(size_t)i]->setup; }
  const NationRecord& Nation(int machine, int nation) {
    game->Enter(game->machines[(size_t)machine].get());
    return GetNationTable()[nation - 1];
  }
  std::unique_ptr<SetupGame> game;
};

TEST_F(NetSetup, TwoMachinesSetTheSmallMapUpAndStartWithTheSameTables) {
  Make();
  game->Start(1);
  SetupMachine* host = game->Host();
  SetupMachine* guest = game->Guest(1);
  // The waiting dialogs: the slot list on both, OK only on the host, the guest welcomed.
  EXPECT_EQ(St(0).okEnabled, 1);
  EXPECT_EQ(St(1).okEnabled, 0);
  EXPECT_EQ(std::string(St(0).slotLines[0]), "ホ－Ｎｏ．1：HOST(QK2-V)");
  EXPECT_EQ(std::string(St(0).slotLines[1]), "｜－Ｎｏ．2：P2(QK2-V)");
  EXPECT_EQ(std::string(St(1).slotLines[2]), "｜－Ｎｏ．3：空き");
  EXPECT_EQ(std::string(St(1).status), "ようこそ！接続確認できました。");

  // The host picks the small map; the guest receives it and goes on to the conditions.
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  EXPECT_EQ(std::string(St(1).status), "ホストがマップを選択中です。");
  EXPECT_EQ(guest->pressed, std::vector<int>{kSetupOk});
  EXPECT_EQ(GetDiskFileSize(game->folder.Path("temp.ozm").c_str()), kMapImageSize);
  game->Enter(guest);
  char title[33];
  CopyFieldText(title, GetGameHeader()->title, 32);
  EXPECT_EQ(std::string(title), "小島の決戦");

  game->OpenConditions();
  EXPECT_EQ(std::string(St(0).status), "HOSTさん参加国を選択してください");
  EXPECT_EQ(St(0).view.startEnabled, 1);
  EXPECT_EQ(std::string(St(1).status), "HOSTさんが参加国を設定中です");
  EXPECT_EQ(St(1).view.startEnabled, 0);
  EXPECT_EQ(St(1).view.enable[0] + St(1).view.enable[1], 0);

  // The host takes BLUE: the turn passes to the guest, who may not take BLUE.
  ASSERT_EQ(game->ChooseAndPress(host, 1), 1);
  EXPECT_EQ(std::string(St(0).status), "P2さんが参加国を設定中です");
  EXPECT_EQ(std::string(St(0).view.startText), "戦場へ");
  EXPECT_EQ(St(0).view.startEnabled, 0);
  EXPECT_EQ(std::string(St(1).status), "P2さん参加国を選択してください");
  EXPECT_EQ(St(1).view.startEnabled, 1);
  EXPECT_EQ(St(1).view.enable[0], 0);
  EXPECT_EQ(St(1).view.enable[1], 1);
  EXPECT_EQ(Nation(1, 1).controller, kControllerNetSlot0);

  // The guest takes RED: every player has chosen, the host's button is the final one.
  ASSERT_EQ(game->ChooseAndPress(guest, 2), 1);
  EXPECT_EQ(St(0).finalPress, 1);
  EXPECT_EQ(St(0).view.startEnabled, 1);
  EXPECT_EQ(std::string(St(0).status), "全員の設定が終了しました");
  EXPECT_EQ(std::string(St(1).status), "全員の設定が終了しました");
  EXPECT_EQ(Nation(0, 2).controller, kControllerNetSlot0 + 1);

  ASSERT_EQ(game->FinalPress(), 1);
  for (int m = 0; m < 2; ++m) {
    SetupMachine* machine = game->machines[(size_t)m].get();
    EXPECT_EQ(machine->ended, 1) << m;
    EXPECT_EQ(machine->begun, 1) << m;
    game->Enter(machine);
    EXPECT_EQ(IsLocalGame(), 0) << m;
    EXPECT_EQ(GetNationTable()[0].controller, kControllerNetSlot0) << m;
    EXPECT_EQ(GetNationTable()[1].controller, kControllerNetSlot0 + 1) << m;
  }
  EXPECT_EQ(game->Host()->net->session.phase, kNetPhasePlay);
  EXPECT_EQ(game->Guest(1)->net->session.phase, kNetPhasePlay);
  ASSERT_FALSE(host->tablesAtStart.empty());
  EXPECT_TRUE(host->tablesAtStart == guest->tablesAtStart) << "the machines start from different tables";
  EXPECT_EQ(GetNetDropCount(), 0);
}

TEST_F(NetSetup, OverTcpOnTheLoopbackAddressTheTablesAgreeToo) {
  Make(1);
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  game->OpenConditions();
  ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
  ASSERT_EQ(game->ChooseAndPress(game->Guest(1), 2), 1);
  ASSERT_EQ(game->FinalPress(), 1);
  ASSERT_EQ(game->Guest(1)->begun, 1);
  EXPECT_TRUE(game->Host()->tablesAtStart == game->Guest(1)->tablesAtStart);
}

TEST_F(NetSetup, ThreeMachinesTakeTurnsAndNobodyTakesANationAnotherHolds) {
  Make();
  game->Start(2);
  // The small map has two nations for three machines: refused, the picker comes back.
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm", "trio.ozm"}), 1);
  EXPECT_EQ(game->pickerRuns, 2);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "参加人数が多すぎます。マップを選びなおしてください。");
  game->OpenConditions();
  ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
  EXPECT_EQ(St(1).view.startEnabled, 1);
  EXPECT_EQ(St(2).view.startEnabled, 0);
  EXPECT_EQ(std::string(St(2).status), "P2さんが参加国を設定中です");
  ASSERT_EQ(game->ChooseAndPress(game->Guest(1), 2), 1);
  // The third machine's turn: BLUE and RED are held and stay disabled.
  EXPECT_EQ(St(2).view.enable[0], 0);
  EXPECT_EQ(St(2).view.enable[1], 0);
  EXPECT_EQ(St(2).view.enable[2], 1);
  EXPECT_EQ(St(0).finalPress, 0);
  ASSERT_EQ(game->ChooseAndPress(game->Guest(2), 3), 1);
  EXPECT_EQ(St(0).finalPress, 1);
  ASSERT_EQ(game->FinalPress(), 1);
  for (int m = 1; m < 3; ++m) {
    ASSERT_EQ(game->machines[(size_t)m]->begun, 1) << m;
    EXPECT_TRUE(game->Host()->tablesAtStart == game->machines[(size_t)m]->tablesAtStart) << m;
  }
  EXPECT_EQ(Nation(2, 3).controller, kControllerNetSlot0 + 2);
}

TEST_F(NetSetup, TheHostSetsTheRowsNobodyChoseAtTheEnd) {
  Make();
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"trio.ozm"}), 1);
  game->OpenConditions();
  ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
  ASSERT_EQ(game->ChooseAndPress(game->Guest(1), 2), 1);
  NetSetupState& h = St(0);
  ASSERT_EQ(h.finalPress, 1);
  EXPECT_EQ(h.rowReset[2], 1);  // GREEN: "ｺﾝﾋﾟｭｰﾀ" / "不参戦" for the host
  EXPECT_EQ(h.rowReset[0] + h.rowReset[1], 0);
  EXPECT_EQ(h.view.hostFinal, 1);
  EXPECT_EQ(h.view.chosen[0] && h.view.chosen[1], 1);
  game->Enter(game->Host());
  EXPECT_EQ(IsNetConditionRowOwnEditable(2), 0);  // its name and budget are the map's
  // The host keeps GREEN out of the game.
  ChangeNetConditionController(2, 1);
  EXPECT_EQ(GetConditionController(GetNetConditionsData(), 2, GetNetConditionListOffsets()), kConditionNotTakingPart);
  ASSERT_EQ(game->FinalPress(), 1);
  EXPECT_EQ(Nation(0, 3).controller, kControllerNone1);
  EXPECT_EQ(Nation(1, 3).controller, kControllerNone1);
  EXPECT_TRUE(game->Host()->tablesAtStart == game->Guest(1)->tablesAtStart);
}

TEST_F(NetSetup, OnlyTheRowHeldHereSetsItsNameAndBudget) {
  Make();
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  game->OpenConditions();
  game->Enter(game->Host());
  EXPECT_EQ(IsNetConditionRowOwnEditable(0), 0);  // a network map's nations start as the computer's
  ChangeNetConditionController(0, kConditionHuman);
  EXPECT_EQ(IsNetConditionRowOwnEditable(0), 1);
  EXPECT_EQ(IsNetConditionRowOwnEditable(1), 0);
  const s32 redFunds = GetNationTable()[1].funds;
  ConditionDialogData* data = GetNetConditionsData();
  data->rows[0].funds = 12345;
  data->rows[1].funds = 999;  // a budget the guests would never hear of
  ASSERT_EQ(PressNetConditionsStart(game->Host()), 1);
  game->Drain();
  const s32 hostBlue = Nation(0, 1).funds, hostRed = Nation(0, 2).funds, guestBlue = Nation(1, 1).funds;
  EXPECT_EQ(hostBlue, 12345);
  EXPECT_EQ(hostRed, redFunds);
  EXPECT_EQ(guestBlue, 12345);  // the guest has the host's choice
}

TEST_F(NetSetup, ANameOfSixteenBytesIsTheSameOnEveryMachine) {
  Make();
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  game->OpenConditions();
  game->Enter(game->Host());
  ChangeNetConditionController(0, kConditionHuman);
  SjisCopy(GetNetConditionsData()->rows[0].name, kConditionNameSize, "あいうえおかきく");  // 16 bytes
  ASSERT_EQ(PressNetConditionsStart(game->Host()), 1);
  game->Drain();
  for (int m = 0; m < 2; ++m) {
    char name[17];
    CopyFieldText(name, Nation(m, 1).name, 16);
    EXPECT_EQ(std::string(name), "あいうえおかき") << m;  // what the others can receive: 15 bytes
  }
}

TEST_F(NetSetup, ASettingsBlockThatComesFirstIsTakenWhenTheDialogOpens) {
  Make();
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  game->Enter(game->Host());
  OpenNetConditions(game->Host());
  ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
  EXPECT_EQ(St(1).pendingTurnSlot, 1);
  game->Enter(game->Guest(1));
  OpenNetConditions(game->Guest(1));
  ApplyPendingSettingsBlock();
  EXPECT_EQ(St(1).view.startEnabled, 1);
  EXPECT_EQ(Nation(1, 1).controller, kControllerNetSlot0);
}

TEST_F(NetSetup, AGuestThatChoseNoNationIsToldAndSendsNothing) {
  Make();
  game->Start(1);
  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  game->OpenConditions();
  ASSERT_EQ(game->ChooseAndPress(game->Host(), 1), 1);
  game->Enter(game->Guest(1));
  ClearRecordedMessageBoxes();
  EXPECT_EQ(PressNetConditionsStart(game->Guest(1)), 0);  // RED is still the computer's
  game->Drain();
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(St(0).finalPress, 0);
  EXPECT_EQ(St(1).view.startEnabled, 1);
}

TEST_F(NetSetup, TheHostsWaitingDialogEnablesOkWhenTheFirstGuestAppears) {
  Make();
  SetupMachine* host = game->Add();
  game->Enter(host);
  SetLocalGameFlag(0);
  ASSERT_EQ(game->net.Host(host->net, "B"), 1);
  host->net->session.SetNetEventWindow(host->net, 2026);
  OpenWaitingDialog(host, 1);
  EXPECT_EQ(St(0).okEnabled, 0);
  EXPECT_EQ(std::string(St(0).slotLines[0]), "┠ Ｎｏ．1： ");
  EXPECT_EQ(std::string(St(0).slotLines[3]), "┗ Ｎｏ．4： ");
  SetupMachine* guest = game->Add();
  game->Enter(guest);
  SetLocalGameFlag(0);
  int ok = 0;
  ASSERT_EQ(game->net.Join(guest->net, &ok), 1);
  guest->net->session.SetNetEventWindow(guest->net, 2026);
  game->Drain();
  EXPECT_EQ(St(0).okEnabled, 1);
  EXPECT_GT(host->refreshes, 1);
  // The guest's Cancel leaves (its OK is never enabled); the host's departure notice is not
  // this test's: the slot is freed.
  game->Enter(guest);
  OpenWaitingDialog(guest, 0);
  CancelWaitingDialog();
  EXPECT_EQ(guest->net->session.dpSession, nullptr);
  game->Drain();
  EXPECT_EQ(host->net->session.CountConnectedSlots(), 1);
}

// A guest that cancels in its waiting dialog leaves the lobby alone: the host's set-up and the
// other guest's go on undisturbed (no notice, nothing cancelled), the slot shows free, and the
// same machine joins again, takes the slot again and plays in the game set up after it.
std::vector<std::string> g_leaveNotices;
TEST_F(NetSetup, AGuestThatCancelsInTheWaitingDialogAndJoinsAgainDisturbsNobody) {
  Make();
  g_leaveNotices.clear();
  NetPlayHooks hooks = {};
  hooks.showLeaveNotice = [](const char* text, int) { g_leaveNotices.push_back(text); };
  hooks.abortSetUp = AbortNetworkSetup;
  SetNetPlayHooks(&hooks);
  SetNetEventHandler(OVCMSG_DISCCONECT, DisconnectNotice);  // what the program installs for play
  game->Start(2);
  SetupMachine* host = game->Host();
  SetupMachine* leaver = game->Guest(1);
  SetupMachine* other = game->Guest(2);
  game->Enter(leaver);
  CancelWaitingDialog();
  EXPECT_EQ(leaver->net->session.dpSession, nullptr) << "the cancelling guest left";
  game->Drain();
  EXPECT_TRUE(g_leaveNotices.empty());
  for (SetupMachine* m : {host, other}) {
    game->Enter(m);
    EXPECT_EQ(m->setup.abort, 0);
    EXPECT_TRUE(m->pressed.empty()) << "nothing cancelled the waiting dialog";
    EXPECT_EQ(m->setup.currentKind, kSetupDialogWaiting);
    EXPECT_NE(m->net->session.dpSession, nullptr);
    EXPECT_EQ(std::string(m->setup.slotLines[1]), "｜－Ｎｏ．2：空き");
  }
  EXPECT_EQ(St(0).okEnabled, 1) << "one guest is still there";
  EXPECT_EQ(host->net->session.acceptingJoins, 1);

  // The same machine joins again and waits again, in the slot it had.
  game->Enter(leaver);
  SetLocalGameFlag(0);
  int ok = 0;
  ASSERT_EQ(game->net.Join(leaver->net, &ok), 1);
  ASSERT_EQ(ok, 1);
  leaver->net->session.SetNetEventWindow(leaver->net, 2026);
  game->Drain();
  game->Enter(leaver);
  OpenWaitingDialog(leaver, 0);
  EXPECT_EQ(leaver->net->session.ownSlot, 1);
  EXPECT_EQ(host->net->session.CountConnectedSlots(), 3);
  EXPECT_EQ(std::string(St(2).slotLines[1]).find("空き"), std::string::npos) << St(2).slotLines[1];

  // The set-up goes on to the start of play with all three.
  ASSERT_EQ(game->ChooseAndSendMap({"trio.ozm"}), 1);
  game->OpenConditions();
  ASSERT_EQ(game->ChooseAndPress(host, 1), 1);
  ASSERT_EQ(game->ChooseAndPress(leaver, 2), 1);
  ASSERT_EQ(game->ChooseAndPress(other, 3), 1);
  ASSERT_EQ(game->FinalPress(), 1);
  for (SetupMachine* m : {leaver, other}) {
    ASSERT_EQ(m->begun, 1);
    EXPECT_TRUE(host->tablesAtStart == m->tablesAtStart);
  }
  EXPECT_EQ(Nation(0, 2).controller, kControllerNetSlot0 + 1);
  EXPECT_TRUE(g_leaveNotices.empty());
  EXPECT_EQ(GetNetDropCount(), 0);
  SetNetEventHandler(OVCMSG_DISCCONECT, nullptr);
  SetNetPlayHooks(nullptr);
}

// Two machines whose "product.zrp" differ: the host has a user type of its own, the guest a
// changed type 3. The host's types are the game's: the guest gets them before its conditions
// open, so the host's choice of its user type reaches the guest (no settings are dropped, the
// set-up does not wait forever), the guest chooses among the host's types, every machine starts
// with the host's lists, and back in a local game the guest has its own types again.
TEST_F(NetSetup, AGuestWithOtherProductionTypesPlaysWithTheHostsAndGetsItsOwnBack) {
  Make();
  game->Start(1);
  SetupMachine* host = game->Host();
  SetupMachine* guest = game->Guest(1);
  game->Enter(host);
  ProductionType* types = GetProductionTypeTable();
  types[10] = types[0];
  SjisCopy(types[10].name, sizeof types[10].name, "HOSTTYPE");
  types[10].lists[1][0] = 7;  // not type 0's
  const ProductionType hostType10 = types[10], hostType3 = types[3];
  game->Enter(guest);
  types = GetProductionTypeTable();
  SjisCopy(types[3].name, sizeof types[3].name, "GUEST3");
  types[3].lists[0][0] = 9;
  std::vector<u8> guestOwn((const u8*)types, (const u8*)types + kProductionTypeTableSize);

  ASSERT_EQ(game->ChooseAndSendMap({"small.ozm"}), 1);
  EXPECT_EQ(memcmp(host->productionTypes.data(), guest->productionTypes.data(), kProductionTypeTableSize), 0)
      << "the guest offers the host's types";
  game->OpenConditions();
  game->Enter(host);
  GetNetConditionsData()->rows[0].chosen = 10;  // the host's own user type (its eleventh)
  ASSERT_EQ(game->ChooseAndPress(host, 1), 1);
  EXPECT_EQ(St(1).view.startEnabled, 1) << "the guest's turn came";
  game->Enter(guest);
  GetNetConditionsData()->rows[1].chosen = 3;
  ASSERT_EQ(game->ChooseAndPress(guest, 2), 1);
  ASSERT_EQ(game->FinalPress(), 1);
  ASSERT_EQ(guest->begun, 1);
  EXPECT_TRUE(host->tablesAtStart == guest->tablesAtStart);
  for (int m = 0; m < 2; ++m) {
    EXPECT_EQ(Nation(m, 1).productionType, 10) << m;
    EXPECT_EQ(memcmp(Nation(m, 1).producible, hostType10.lists, sizeof hostType10.lists), 0) << m;
    EXPECT_EQ(Nation(m, 2).productionType, 3) << m;
    EXPECT_EQ(memcmp(Nation(m, 2).producible, hostType3.lists, sizeof hostType3.lists), 0) << m << ": the host's type 3";
  }
  EXPECT_EQ(GetNetDropCount(), 0);
  game->Enter(guest);
  CloseNetConditions(GetNetConditionsData());  // the dialog closed when play began
  ResetToLocalGame();  // and the game closed: a local game again
  EXPECT_EQ(memcmp(GetProductionTypeTable(), guestOwn.data(), kProductionTypeTableSize), 0);
}

TEST_F(NetSetup, ACancelledMapPickerLeavesTheSession) {
  Make();
  game->Start(1);
  EXPECT_EQ(game->ChooseAndSendMap({}), 0);
  EXPECT_EQ(game->Host()->net->session.dpSession, nullptr);
}

TEST_F(NetSetup, AnAbortedSetupCancelsTheOpenDialogByPostedCommands) {
  Make();
  game->Start(1);
  game->Enter(game->Guest(1));
  AbortNetworkSetup();
  EXPECT_EQ(St(1).abort, 1);
  EXPECT_EQ(game->Guest(1)->pressed, (std::vector<int>{kSetupCancel, kSetupCancelSetup}));
  EXPECT_NE(game->Guest(1)->net->session.dpSession, nullptr);  // left by the dialog, later
}

// ---- the chain's order ----

struct ChainScript {
  std::vector<std::string> log;
  int answers[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  int abortAfterWaiting = 0;
};
ChainScript* g_chain = nullptr;

int RunStep(const char* name, int index) {
  g_chain->log.push_back(name);
  return g_chain->answers[index];
}

TEST(NetSetupChain, EachDialogRunsOnlyAfterThePreviousOneSucceeded) {
  ASSERT_EQ(AllocGameData(), 1);  // a setup that comes to nothing gives the production types back
  NetSetupUi ui = {};
  ui.runHostSelectDialog = [](WindowRef) { return RunStep("hosts", 0); };
  ui.runWaitingDialog = [](WindowRef, int) {
    if (g_chain->abortAfterWaiting) GetNetSetupState()->abort = 1;
    return RunStep("waiting", 1);
  };
  ui.runConditionsDialog = [](WindowRef) { return RunStep("conditions", 2); };
  SetNetSetupUi(&ui);
  struct Case {
    int answers[3];
    int abort;
    std::vector<std::string> log;
    int result;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0, {"hosts", "waiting", "conditions"}, 1},
      {{0, 1, 1}, 0, {"hosts"}, 0},
      {{1, 0, 1}, 0, {"hosts", "waiting"}, 0},
      {{1, 1, 0}, 0, {"hosts", "waiting", "conditions"}, 0},
      {{1, 1, 1}, 1, {"hosts", "waiting"}, 0},
  };
  for (const Case& c : cases) {
    ChainScript script;
    for (int i = 0; i < 3; ++i) script.answers[i] = c.answers[i];
    script.abortAfterWaiting = c.abort;
    g_chain = &script;
    EXPECT_EQ(RunNetworkGameSetup(nullptr, 0), c.result);
    EXPECT_EQ(script.log, c.log);
  }
  g_chain = nullptr;
  SetNetSetupUi(nullptr);
  ResetNetSetupState();
  FreeGameData();
}

// ---- the first dialogs ----

class SetupDialogs : public NetSetup {};

TEST_F(SetupDialogs, ABattlefieldNameOfBlanksIsRefusedAndALongOneCut) {
  Make();
  const char* blanks[] = {"", "   ", "　　", " 　 "};
  for (const char* text : blanks) {
    ClearRecordedMessageBoxes();
    EXPECT_EQ(AcceptBattlefieldName(nullptr, text), 0) << text;
    ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "対戦場名称が認識できません");
    EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "ネットワークゲーム送信側");
  }
  EXPECT_EQ(AcceptBattlefieldName(nullptr, "あいうえおかきくけこ"), 1);  // 20 bytes
  EXPECT_EQ(std::string(GetBattlefieldName()), "あいうえおかき");     // 14 bytes: no half character
  EXPECT_EQ(std::string(GetInitialBattlefieldName()), "TESTPC");
}

TEST_F(SetupDialogs, OnlyAGuestChoosingTcpIpIsAskedForTheHostsAddress) {
  Make(1);
  SetupMachine* m = game->Add();
  game->Enter(m);
  GameSession& s = m->net->session;
  s.CreateSessionObjects();
  FakeControl providers;
  const char* title = nullptr;
  ASSERT_EQ(OpenProviderDialog(&providers, 0, &title), 1);
  EXPECT_EQ(std::string(title), "ネットワークゲーム受信側");
  EXPECT_EQ(std::string(s.dpSession->GetPlayerName()), "TESTPC");
  int tcp = -1;
  for (size_t i = 0; i < providers.texts.size(); ++i)
    if (providers.texts[i] == "ＴＣＰ／ＩＰ接続") tcp = (int)i;
  ASSERT_GE(tcp, 0);
  providers.selection = tcp;
  EXPECT_EQ(ProviderAsksHostAddress(0), 1);
  EXPECT_EQ(ProviderAsksHostAddress(1), 0);
  ASSERT_EQ(ConfirmProviderChoice("  192.0.2.7 "), 1);
  const DpConnection* connection = reinterpret_cast<const DpConnection*>(providers.data[(size_t)tcp]);
  EXPECT_EQ(std::string(connection->address), "192.0.2.7");
  EXPECT_EQ(OpenProviderDialog(&providers, 1, &title), 1);
  EXPECT_EQ(std::string(title), "ネットワークゲーム送信側");
  s.CloseGameSession();
  EXPECT_EQ(OpenProviderDialog(&providers, 1, &title), 0);  // no session: nothing listed
}

TEST_F(SetupDialogs, AJoinWithoutASelectedSessionShowsTheBox) {
  Make();
  game->Start(0);
  SetupMachine* guest = game->Add();
  game->Enter(guest);
  ASSERT_EQ(game->net.Prepare(guest->net), 1);
  FakeControl dialog;
  InitHostSelection(&dialog, &guest->net->sessions, &guest->net->searchButton, &guest->net->joinButton, 2025);
  EXPECT_EQ(guest->net->joinButton.enabled, 0);
  EXPECT_EQ(St(1).currentKind, kSetupDialogHostSelect);
  EXPECT_EQ(BeginJoinSelectedSession(&dialog), kJoinFailed);  // the hint line is selected
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ゲームが進行中です。参加できません。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_EQ(St(1).joining, 0);
  ToggleSearch();
  EXPECT_EQ(St(1).searching, 1);
  for (int i = 0; i < 20 && !guest->net->session.dpSession->GetFoundSessions(); ++i)
    guest->net->session.dpSession->RefreshSessionList();
  guest->net->sessions.selection = 0;
  EXPECT_EQ(BeginJoinSelectedSession(&dialog), kJoinJoined);  // the loopback joins at once
  EXPECT_EQ(St(1).searching, 0);  // the search stopped
  guest->net->session.SetNetEventWindow(guest->net, 2026);
  game->Drain();
  EXPECT_EQ(guest->net->session.ownSlot, 1);
}

// The provider dialog's TCP/IP and the battlefield name, as a person answers them.
FakeControl* g_providerList = nullptr;
int ChooseTcpIp(WindowRef, int host) {
  const char* title = nullptr;
  if (!OpenProviderDialog(g_providerList, host, &title)) return 0;
  for (size_t i = 0; i < g_providerList->texts.size(); ++i)
    if (g_providerList->texts[i] == "ＴＣＰ／ＩＰ接続") g_providerList->selection = (int)i;
  return ConfirmProviderChoice(nullptr);
}
int NameTheBattlefield(WindowRef) { return AcceptBattlefieldName(nullptr, "BUSY"); }

TEST_F(SetupDialogs, AHostWhosePortAnotherProgramHoldsIsToldAndHostsNothing) {
  Make(1);
  // "Another program" holds the game port, one that nothing else holds.
  NetSocket taken = NetTcpListen(kNetAddressAny, GetSocketGamePort(), nullptr);
  ASSERT_NE(taken, kNoSocket);
  const uint16_t port = GetSocketGamePort();
  SetupMachine* m = game->Add();
  game->Enter(m);
  FakeControl providers;
  g_providerList = &providers;
  const NetSetupUi before = *GetNetSetupUi();
  NetSetupUi ui = before;
  ui.runProviderDialog = ChooseTcpIp;
  ui.runBattlefieldNameDialog = NameTheBattlefield;
  SetNetSetupUi(&ui);
  SetLocalGameFlag(0);  // the menu command's first step
  EXPECT_EQ(StartHostingSession(nullptr), 0);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ポート " + std::to_string(port) + " は他のプログラムが使用中のため、ゲームを開けません。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "ネットワークゲーム送信側");
  EXPECT_EQ(m->net->session.IsSessionHost(), 0);
  EXPECT_EQ(m->net->session.dpSession, nullptr) << "the session was left";
  SetNetSetupUi(&before);
  SetLocalGameFlag(1);
  g_providerList = nullptr;
  NetSocketClose(taken);
}

// A guest that typed 127.0.0.1 finds a stand-in host there and presses the join button: the
// join runs while the dialog goes on asking; Cancel ends it (the dialog stays, the search goes
// on), and a join that fails says why in its box.
TEST_F(SetupDialogs, AJoinUnderWayCanBeCancelledAndAFailedOneSaysWhy) {
  Make(1);
  struct Case {
    DpResult hostAnswer;
    int cancel;       // the person presses Cancel while the host says nothing
    int hostGone;     // the host stops listening after it was found
    const char* box;  // "" none
    const char* status;
  };
  const Case cases[] = {
      {kFakeHostNeverAnswers, 1, 0, "", "参加を取り消しました。"},
      {kFakeHostNeverAnswers, 0, 0, "ホストから応答がありません。", ""},
      {kDpErrNoNewPlayers, 0, 0, "ゲームが進行中です。参加できません。", ""},
      {kDpErrCantCreatePlayer, 0, 0, "セッションに参加することができませんでした。", ""},
      {kDpErrNoNewPlayers, 0, 1, "ホストが見つかりません。", ""},
  };
  for (const Case& c : cases) {
    ClearRecordedMessageBoxes();
    // The stand-in host on a game port of its own.
    ASSERT_NE(UseFreeTestPorts(), 0);
    std::unique_ptr<FakeNetHost> fake(new FakeNetHost(GetSocketGamePort(), c.hostAnswer));
    ASSERT_EQ(fake->Listening(), 1);
    SetupMachine* guest = game->Add();
    game->Enter(guest);
    guest->net->address = "127.0.0.1";
    ASSERT_EQ(game->net.Prepare(guest->net), 1);
    FakeControl dialog;
    InitHostSelection(&dialog, &guest->net->sessions, &guest->net->searchButton, &guest->net->joinButton, 2025);
    ToggleSearch();
    GameDirectPlaySession* dp = guest->net->session.dpSession;
    PollUntil([&] {
      dp->RefreshSessionList();
      return dp->GetFoundSessions() != 0;
    });
    ASSERT_EQ(guest->net->sessions.texts.at(0), "FAKE (1人/4人中)");
    guest->net->sessions.selection = 0;
    if (c.hostGone) fake.reset();
    int step = BeginJoinSelectedSession(&dialog);
    // The dialog's timer asks again and again; the person cancels once the host has the request
    // (the host that never answers keeps the join waiting 5 seconds from the connection).
    PollUntil([&] {
      if (c.cancel && fake->JoinRequests() > 0) {
        EXPECT_EQ(step, kJoinUnderWay);
        EXPECT_EQ(std::string(guest->setup.status), "ホストに接続しています...");
        EXPECT_EQ(CancelJoinInProgress(), 1);
        return true;
      }
      step = ContinueJoinSelectedSession(&dialog);
      return step != kJoinUnderWay;
    });
    const NetSetupState& st = guest->setup;
    EXPECT_EQ(st.joining, 0);
    EXPECT_EQ(std::string(st.status), c.status) << c.box;
    if (c.box[0]) {
      EXPECT_EQ(step, kJoinFailed);
      ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u) << c.box;
      EXPECT_EQ(GetRecordedMessageBoxes()[0].text, c.box);
      EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
    } else {
      EXPECT_TRUE(GetRecordedMessageBoxes().empty());
    }
    EXPECT_EQ(guest->net->session.open, 0) << c.box;
    EXPECT_EQ(st.searching, 1) << "the search goes on";
    if (fake) {  // and finds the host again, to be joined once more
      guest->net->sessions.texts.clear();
      PollUntil([&] {
        dp->RefreshSessionList();
        if (!guest->net->sessions.data.empty() && !guest->net->sessions.data[0]) guest->net->sessions.texts.clear();
        return !guest->net->sessions.texts.empty();
      });
      EXPECT_EQ(guest->net->sessions.texts.empty() ? "" : guest->net->sessions.texts[0], "FAKE (1人/4人中)");
    }
    CancelHostSelection();
  }
}

}  // namespace
