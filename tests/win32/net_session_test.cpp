// The network session on Windows: a host and a guest in one process find each other over
// TCP/IP on 127.0.0.1 through real list boxes and the search timer, the guest gets its slot
// and the host its version tag by receive threads that send WM_NETEVENT to their windows, and
// a chat line goes from the guest to the host.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/game_session.h"
#include "network/receive_dispatch.h"
#include "network/transport_socket.h"
#include "support/direct_play_session.h"
#include "support/direct_play_ui.h"
#include "tests/core/net_test_ports.h"
#include "tests/win32/win_test_support.h"

namespace {

const UINT kNetEvent = 2026;

struct Machine {
  GameSession session;
  HWND window = nullptr, providers = nullptr, sessions = nullptr, search = nullptr, join = nullptr;
  std::vector<int> events;
  std::string lastTag1, lastChat;
  DWORD eventThread = 0;
};

LRESULT CALLBACK EventWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Machine* m = reinterpret_cast<Machine*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == kNetEvent && m) {
    const int id = (int)(wParam & 0xFFFF);
    m->events.push_back(id);
    m->eventThread = GetCurrentThreadId();
    if (id == OVCMSG_SETSLOTDATA && lParam) m->lastTag1 = reinterpret_cast<const NetSlotData*>(lParam)->tag[1];
    if (id == OVCMSG_CHATDATA && lParam) m->lastChat = reinterpret_cast<const NetChatMessage*>(lParam)->text;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND Child(HWND parent, const char* cls) {
  return CreateWindowA(cls, "", WS_CHILD | (strcmp(cls, "LISTBOX") == 0 ? LBS_NOTIFY : 0), 0, 0, 100, 100, parent,
                       nullptr, GetModuleHandleA(nullptr), nullptr);
}

void MakeWindows(Machine* m) {
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = EventWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NetSessionTestWindow";
    atom = RegisterClassA(&wc);
  }
  m->window = CreateWindowA("NetSessionTestWindow", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(m->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m));
  m->providers = Child(m->window, "LISTBOX");
  m->sessions = Child(m->window, "LISTBOX");
  m->search = Child(m->window, "BUTTON");
  m->join = Child(m->window, "BUTTON");
}

int Count(const Machine& m, int id) {
  int n = 0;
  for (int e : m.events) n += e == id;
  return n;
}

// Creates the session objects with their receive thread and picks the TCP/IP provider.
void Prepare(Machine* m, const char* player) {
  MakeWindows(m);
  m->session.CreateSessionObjects();
  m->session.SetNetEventWindow(m->window, kNetEvent);
  GameDirectPlaySession* dp = m->session.dpSession;
  ASSERT_EQ(dp->ListServiceProviders(m->providers), 1);
  char text[64] = {};
  SendMessageA(m->providers, LB_GETTEXT, 0, (LPARAM)text);
  EXPECT_STREQ(text, "ＴＣＰ／ＩＰ接続");
  int kind = 0;
  ASSERT_EQ(dp->InitializeServiceProvider(&kind), 1);
  EXPECT_EQ(kind, kProviderWithAddress);
  dp->SetDirectPlayPlayerName(player);
}

TEST(NetSession, AHostAndAGuestTalkOverTcpOnTheLoopbackAddress) {
  ASSERT_EQ(CreateGameSession(), 1);  // the Win32 hooks: list boxes, timers, SendMessage events
  ASSERT_NE(UseFreeTestPorts(), 0);  // the default ports may be a game's
  SetServiceProviderSwitch(1);
  SetNetPauseHook([](int) {});
  {
    Machine host, guest;
    Prepare(&host, "HOST");
    ASSERT_EQ(host.session.HostGameSession(4, "WineTcp"), 1);
    EXPECT_EQ(host.session.ownSlot, 0);

    Prepare(&guest, "GUEST");
    GameDirectPlaySession* dp = guest.session.dpSession;
    dp->SetSessionButtons(guest.search, guest.join);
    dp->ResetSessionSearchList(guest.sessions, guest.search, guest.join);
    EXPECT_FALSE(IsWindowEnabled(guest.join));
    int searching = 0;
    ASSERT_EQ(dp->ToggleSessionSearch(&searching), 1);
    // The 250 ms thread timer refreshes the list until the host's session shows.
    ASSERT_TRUE(PumpUntil([&] { return SendMessageA(guest.sessions, LB_GETITEMDATA, 0, 0) > 0; }));
    EXPECT_TRUE(IsWindowEnabled(guest.join));
    char line[256] = {};
    SendMessageA(guest.sessions, LB_GETTEXT, 0, (LPARAM)line);
    EXPECT_STREQ(line, "WineTcp (1人/4人中)");
    SendMessageA(guest.sessions, LB_SETCURSEL, 0, 0);
    int ok = 0;
    ASSERT_EQ(guest.session.JoinGameSession(&ok), 1);
    EXPECT_EQ(ok, 1);
    dp->ToggleSessionSearch(&searching);

    // The host's receive thread grants slot 1; the guest's reports its version (this test
    // program's resource says "1.0.0.7"), which the host shows in the next slot table.
    ASSERT_TRUE(PumpUntil(
        [&] {
          return guest.session.ownSlot == 1 && host.lastTag1 == "QK2-V1.0.0.7" && guest.lastTag1 == "QK2-V1.0.0.7";
        }))
        << guest.session.ownSlot << " " << host.lastTag1;
    EXPECT_EQ(Count(guest, OVCMSG_SETSLOTID), 1);
    EXPECT_EQ(host.eventThread, GetCurrentThreadId());  // events are handled on this thread

    ASSERT_EQ(guest.session.SendChat(1, "konnichiwa", 1), kDpOk);
    ASSERT_TRUE(PumpUntil([&] { return !host.lastChat.empty(); }));
    EXPECT_EQ(host.lastChat, "1GUEST>konnichiwa");

    guest.session.CloseGameSession();
    ASSERT_TRUE(PumpUntil([&] { return Count(host, OVCMSG_DISCCONECT) == 1; }));
    EXPECT_EQ(host.session.slotState[1], kNetSlotFree);
    const int terminated = GetTerminatedReceiveThreadCount();
    host.session.CloseGameSession();
    EXPECT_EQ(GetTerminatedReceiveThreadCount(), terminated) << "an idle receive thread ends when told to";
    DestroyWindow(host.window);
    DestroyWindow(guest.window);
  }
  DeleteGameSession();
  SetNetEventSender(nullptr);
  SetDirectPlayUiHooks(nullptr);
  SetNetPauseHook(nullptr);
  RestoreDefaultPorts();
}

}  // namespace
