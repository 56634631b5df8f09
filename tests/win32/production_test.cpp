// The production dialog and the production-type editor under Wine, on a bundled map: the real
// modal dialogs driven by a timer as a person would (list selections, button clicks, Esc, the
// close box), what they leave in the tables and files, and screenshots of both.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/production_dialog.h"
#include "dialogs/production_dialog_win32.h"
#include "dialogs/production_types_win32.h"
#include "dialogs/unit_icons.h"
#include "display/map_graphics.h"
#include "game/economy.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/production_rules.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "tests/win32/win_test_support.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Command(HWND dialog, int id, int code = BN_CLICKED) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
}

void SelectItem(HWND dialog, int id, int item) {
  SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)item, 0);
  Command(dialog, id, LBN_SELCHANGE);
}

// ---- The timer that plays the person ----
// Each tick performs the next step of the script on the dialog with the given caption.
enum Leave { kLeaveOk, kLeaveCancelButton, kLeaveEscape, kLeaveCloseBox };

struct Script {
  const char* caption;
  void (*act)(HWND dialog);  // the person's choices
  Leave leave;
  const char* shot;          // screenshot file name or null
  int step;
  s32 fundsSeen;             // funds while the dialog was open
  int enabledAdd;            // the add button after the choices
  std::string unitCount;     // 21006 after the choices
  DWORD since = 0;           // the hang guard's start
};
Script g_script;

void LeaveDialog(HWND dialog) {
  switch (g_script.leave) {
    case kLeaveOk: Command(dialog, kIdcOk); break;
    case kLeaveCancelButton: Command(dialog, kIdcCancel); break;
    case kLeaveEscape: PostMessageA(GetDlgItem(dialog, kIdcProducible), WM_KEYDOWN, VK_ESCAPE, 0); break;
    case kLeaveCloseBox: PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
  }
}

VOID CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, g_script.caption);
  if (!dialog) return;  // not yet shown (a dialog never shown lets its opener return)
  // A modal dialog is shown only once its queue is empty, so a timer can find it still hidden.
  if (g_script.step == 0 && !IsWindowVisible(dialog)) return;
  switch (g_script.step++) {
    case 0:
      if (g_script.act) g_script.act(dialog);
      break;
    case 1: {
      UpdateWindow(dialog);
      g_script.fundsSeen = GetNation(1)->funds;
      g_script.enabledAdd = IsWindowEnabled(GetDlgItem(dialog, kIdcAdd)) ? 1 : 0;
      char text[32] = "";
      GetDlgItemTextA(dialog, kIdcUnitCount, text, sizeof text);
      g_script.unitCount = text;
      break;
    }
    case 2:
      if (g_script.shot) SaveWindowShot(dialog, ShotPath(g_script.shot));
      break;
    case 3:
      LeaveDialog(dialog);
      break;
    default:
      if (PastWaitLimit(&g_script.since)) EndDialog(dialog, 99);  // the script went wrong: do not hang
      break;
  }
}

void RunScripted(const Script& script, void (*run)()) {
  g_script = script;
  g_script.step = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, Drive);
  run();
  KillTimer(nullptr, timer);
}

// Two tanks and one of the second weapon, as three clicks on ">>追加>>".
void ChooseThree(HWND dialog) {
  SelectItem(dialog, kIdcProducible, 0);
  Command(dialog, kIdcAdd);
  Command(dialog, kIdcAdd);
  SelectItem(dialog, kIdcProducible, 1);
  Command(dialog, kIdcAdd);
}

class ProductionWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue and the production types are read; the think programs do not matter.
    ASSERT_EQ(LoadBundledData(), 1);
    ASSERT_EQ(LoadProductionTypes(), 1);
    dist_ = CurrentFolder();
    LoadSmallUnitIcons();
    ASSERT_NE(GetSmallUnitIcons(), nullptr);
    ClearRecordedMessageBoxes();
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);  // wipes the parties, as a new game does
    // The production phase of turn 1, BLUE played here with production type 4.
    GameHeader* header = GetGameHeader();
    header->turn = 1;
    header->nationInCharge = 1;
    header->phase = kPhaseProduction;
    header->started = 1;
    if (header->unitLimit == 0) header->unitLimit = 40;
    for (int n = 1; n <= 2; n++) {
      NationRecord* nation = GetNation(n);
      nation->controller = n == 1 ? kControllerHuman : kControllerComputer;
      nation->marketRate = 100;
      nation->funds = 100000;
      memcpy(nation->producible, GetProductionTypeTable()[4].lists, sizeof nation->producible);
    }
    SetLocalGame(1);
    SetGameRunState(2);
    site_ = -1;
    for (int i = 0; i < kSiteCount && site_ < 0; i++) {
      const SiteRecord* s = GetSite(i);
      if (s->kind == kSiteArmyBase && s->owner == 1) site_ = i;
    }
    ASSERT_GE(site_, 0);
    GetSite(site_)->capacity = 4;
    SelectHex(GetSite(site_)->x, GetSite(site_)->y, 0);
    ASSERT_EQ(GetSelectedSiteIndex(), site_);
  }
  void TearDown() override {
    FreeSmallUnitIcons();
    FreeMapGraphics();
    SetGameRunState(0);
    SetHeadlessMessageBoxAnswer(0);
    SetProgramFolder(nullptr);
    FreeGameData();
  }
  static void RunProduction() { EXPECT_EQ(SetProduction(nullptr), 1); }

  std::string dist_;
  int site_ = -1;
};

TEST_F(ProductionWin32Test, ChoicesAndEveryWayOfLeaving) {
  struct Case {
    const char* name;
    Leave leave;
    const char* shot;
    int created;
  } cases[] = {
      {"the ｷｬﾝｾﾙ button", kLeaveCancelButton, nullptr, 0},
      {"Esc", kLeaveEscape, nullptr, 0},
      {"the close box", kLeaveCloseBox, nullptr, 0},
      {"OK", kLeaveOk, "production_dialog.bmp", 3},
  };
  for (const Case& c : cases) {
    const NationRecord* nation = GetNation(1);
    s32 funds = (s32)nation->funds;
    std::string parties((const char*)GetPartyTable(), sizeof(PartyRecord) * kPartyCount);
    const ProductionState* state = GetProductionState();
    int own = CountNationParties(0);
    char count[8];
    snprintf(count, sizeof count, "%2d", own + 3);
    RunScripted({"生　産", ChooseThree, c.leave, c.shot, 0, 0, 0, ""}, RunProduction);
    ASSERT_EQ(state->stockCount, 3) << c.name;  // the three choices were made
    s32 cost = 0;
    for (int j = 0; j < 3; j++)
      cost += CalcProductionCost(GetWeapon(state->stock[j].index)->price, nation->marketRate);
    EXPECT_EQ(g_script.fundsSeen, funds - cost) << c.name;  // debited at each add
    EXPECT_EQ(g_script.unitCount, count) << c.name;
    EXPECT_EQ(IsProductionDialogRunning(), 0) << c.name;
    if (c.created == 0) {
      EXPECT_EQ((s32)nation->funds, funds) << c.name;
      EXPECT_EQ(std::string((const char*)GetPartyTable(), parties.size()), parties) << c.name;
      EXPECT_EQ(GetSite(site_)->stored[0], kNoIndex) << c.name;
    } else {
      EXPECT_EQ((s32)nation->funds, funds - cost) << c.name;
      EXPECT_EQ(CountNationParties(0), own + 3) << c.name;
      for (int j = 0; j < 3; j++) {
        const PartyRecord* party = GetParty(GetSite(site_)->stored[j]);
        ASSERT_NE(party, nullptr) << c.name;
        EXPECT_EQ((int)party->weapon, (int)state->stock[j].index);
        EXPECT_EQ((int)party->strength, 10);
        EXPECT_EQ((int)party->morale, 30);
      }
      EXPECT_EQ((s32)GetCurrentTurnStats(1)->productionSpending, cost);
    }
  }
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST_F(ProductionWin32Test, ACityCannotProduce) {
  int city = -1;
  for (int i = 0; i < kSiteCount && city < 0; i++)
    if (GetSite(i)->kind == kSiteCity && GetSite(i)->owner == 1) city = i;
  ASSERT_GE(city, 0);
  GetSite(city)->capacity = 4;
  SelectHex(GetSite(city)->x, GetSite(city)->y, 0);
  s32 funds = GetNation(1)->funds;
  EXPECT_EQ(SetProduction(nullptr), 1);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "この建物では生産できません。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, " ");
  EXPECT_EQ((s32)GetNation(1)->funds, funds);
}

// The editor: the type's names and nationalities listed, a weapon added, Esc answered with
// Cancel (the editor stays, nothing saved), then the ｷｬﾝｾﾙ button.
void EditorChoices(HWND dialog) {
  EXPECT_EQ(SendDlgItemMessageA(dialog, 25002, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(SendDlgItemMessageA(dialog, 25001, CB_GETCOUNT, 0, 0), 11);
  int offered = (int)SendDlgItemMessageA(dialog, kIdcProducible, LB_GETCOUNT, 0, 0);
  if (offered > 0) {
    SelectItem(dialog, kIdcProducible, 0);
    Command(dialog, kIdcAdd);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kIdcStock, LB_GETCOUNT, 0, 0), 1);
  }
  SetHeadlessMessageBoxAnswer(kIdCancel);
  Command(dialog, IDCANCEL);  // Esc: "セーブせずに終了します。よろしいですか。" -> Cancel
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(ProductionWin32Test, EditorEscapeThenCancelSavesNothing) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string folder = std::string(temp) + "tav_production_edit";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string path = folder + "\\product.zrp";
  ASSERT_TRUE(CopyFileA((dist_ + "\\product.zrp").c_str(), path.c_str(), FALSE));
  std::string before = ReadFile(path);
  ASSERT_EQ(SetProgramFolder(folder.c_str()), 1);
  RunScripted({"生産タイプ編集", EditorChoices, kLeaveCancelButton, "production_types.bmp", 0, 0, 0, ""},
              [] { EXPECT_EQ(ProductionEdit(nullptr), 0); });
  EXPECT_EQ(ReadFile(path), before);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "セーブせずに終了します。よろしいですか。");
  DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
