// The chat window and the map transfer's progress on Windows: a line for this machine's nation
// opens the chat window by itself, a line for others does not, a long line takes two items,
// every line is drawn in the colour of the slot the message header names, the recipient boxes
// follow the nations; the receive progress shows with the first block, steps and hides.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "network/chat.h"
#include "network/file_transfer.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "network/net_setup_win32.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "tests/win32/win_test_support.h"

namespace {

int QueryOwnSlot() { return GetOwnNetSlot(); }
int QuerySlotCountry(int slot) { return GetSlotCountryIndex(slot); }
int QueryIsHost() { return 0; }
const SessionQueryHooks kQueries = {QueryOwnSlot, QuerySlotCountry, QueryIsHost};

// A guest in slot 1 holding RED of the small map; the host holds BLUE.
class NetChatWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBundledData(), 1);
    ASSERT_EQ(LoadBundledMap("small.ozm"), 1);
    SetCurrentGameSession(&session);
    SetSessionQueryHooks(&kQueries);
    session.ownSlot = 1;
    session.settings.players[0].nation = 1;
    session.settings.players[1].nation = 2;
    GetNationTable()[0].controller = kControllerNetSlot0;
    GetNationTable()[1].controller = kControllerNetSlot0 + 1;
    SetLocalGame(0);
    // The chat window has no frame to belong to here (another test's frame may be gone).
    SetSlotParents(nullptr, nullptr);
    InstallNetSetup();
    InstallNetSetupWin32Ui();
  }
  void TearDown() override {
    CloseWindowSlot(kSlotChat);
    SetChatUi(nullptr);
    SetNetSetupUi(nullptr);
    SetSessionQueryHooks(nullptr);
    SetLocalGame(1);
    SetCurrentGameSession(nullptr);
    FreeGameData();
  }
  void Line(int slot, int recipients, const char* text) {
    NetChatMessage chat = {};
    chat.recipients = (u16)recipients;
    chat.senderSlot = (u16)slot;
    strncpy(chat.text, text, sizeof chat.text - 1);
    DispatchNetEvent(OVCMSG_CHATDATA | ((uintptr_t)slot << 16), (intptr_t)&chat);
    Pump();
  }
  HWND List() { return GetDlgItem(GetSlotWindow(kSlotChat), kChatList); }
  std::string Item(int i) {
    char text[128] = "";
    SendMessageA(List(), LB_GETTEXT, (WPARAM)i, (LPARAM)text);
    return text;
  }
  GameSession session;
};

TEST_F(NetChatWin32, ALineForThisNationOpensTheWindowAndOthersAreNotShown) {
  Line(0, 0x1, "0HOST>BLUE only");  // BLUE is played at the host
  EXPECT_EQ(GetSlotWindow(kSlotChat), nullptr);
  Line(0, 0x2, "0HOST>hello RED");
  HWND chat = GetSlotWindow(kSlotChat);
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(IsWindowVisible(chat));
  ASSERT_EQ(SendMessageA(List(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(Item(0), "0HOST>hello RED");
  EXPECT_EQ(SendMessageA(List(), LB_GETITEMDATA, 0, 0), 0);
  EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 0);
  // A long line: two items, both beginning with the sender's digit; the last is selected.
  Line(0, 0x2, "0HOST>abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghij");
  ASSERT_EQ(SendMessageA(List(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Item(1)[0], '0');
  EXPECT_EQ(Item(2)[0], '0');
  EXPECT_EQ(Item(1).size() + Item(2).size(), std::string("0HOST>abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghij").size() + 1);
  EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 2);
  // The recipient boxes: all ticked; BLUE enabled, RED (its own) and those taking no part not.
  for (int n = 0; n < 4; n++) EXPECT_EQ(IsDlgButtonChecked(chat, kChatBlueBox + n), BST_CHECKED) << n;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(chat, kChatBlueBox)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chat, kChatBlueBox + 1)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chat, kChatBlueBox + 2)));
  SaveWindowShot(chat, ShotPath("net-chat.bmp"));
}

// Counts the pixels near `colour` (each channel within 48, smoothed text included) when item 0
// of the list is drawn, not selected, into a bitmap.
int CountDrawnPixels(HWND list, int black, COLORREF colour) {
  auto isNear = [colour](COLORREF c) {
    for (int shift = 0; shift < 24; shift += 8)
      if (abs((int)((c >> shift) & 0xFF) - (int)((colour >> shift) & 0xFF)) > 48) return false;
    return true;
  };
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 14);
  HGDIOBJ old = SelectObject(memory, bitmap);
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_LISTBOX;
  item.itemID = 0;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = list;
  item.hDC = memory;
  item.rcItem = {0, 0, 300, 14};
  DrawChatItem(&item, black);
  int count = 0;
  for (int y = 0; y < 14; y++)
    for (int x = 0; x < 300; x++) count += isNear(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return count;
}

TEST_F(NetChatWin32, ALineTakesTheColourOfTheCheckedSlotNotOfItsText) {
  // The text claims the host's digit; the header names slot 1 (checked against its sender).
  Line(1, 0x2, "0HOST>I am the host");
  ASSERT_NE(GetSlotWindow(kSlotChat), nullptr);
  EXPECT_EQ(Item(0), "1HOST>I am the host");
  EXPECT_GT(CountDrawnPixels(List(), 0, 0x000080), 0);  // RED's colour
  EXPECT_EQ(CountDrawnPixels(List(), 0, 0x800000), 0);  // not BLUE's
  EXPECT_GT(CountDrawnPixels(List(), 1, 0x000000), 0);  // the conditions dialog draws black
}

TEST(TransferProgressWin32, TheReceiveProgressShowsWithTheFirstBlockStepsAndHides) {
  HWND frame = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
  CreateTransferProgressDialogs(frame);
  HWND receive = FindWindowA(nullptr, "データ受信中");
  HWND send = FindWindowA(nullptr, "データ送信中");
  ASSERT_NE(receive, nullptr);
  ASSERT_NE(send, nullptr);
  EXPECT_FALSE(IsWindowVisible(receive));
  GameSession session;
  SetCurrentGameSession(&session);
  FileTransferState* state = new FileTransferState();
  state->header.kind = kFileTransferTurnReply;
  state->header.blockCount = 3;
  session.reception = state;
  HWND bar = GetDlgItem(receive, kTransferProgressBar);
  OnFileTransferEvent(kFileEventBlock, 0);
  EXPECT_TRUE(IsWindowVisible(receive));
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 3);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
  OnFileTransferEvent(kFileEventBlock, 1);
  OnFileTransferEvent(kFileEventBlock, 2);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 2);
  Pump();
  SaveWindowShot(receive, ShotPath("net-receive-progress.bmp"));
  OnFileTransferEvent(kFileEventComplete, (intptr_t)state);
  EXPECT_FALSE(IsWindowVisible(receive));
  EXPECT_EQ(session.reception, nullptr);
  SetCurrentGameSession(nullptr);
  SetFileTransferHooks(nullptr);
  DestroyWindow(frame);
}

}  // namespace
