// The first dialogs of a network game's setup, played by a script as a person plays them, over
// TCP/IP on 127.0.0.1: a host whose port another program holds is told so by a box and hosts
// nothing; a guest who typed an address is told on the list why nobody is found there, in full
// whatever the address's length; a join to a host that does not answer goes on while the dialog
// answers, is cancelled there, or ends with a box that says why; a guest who typed the host's
// address joins it without the search's UDP port. Screenshots of the dialogs go to the shot folder (net_setup_*.bmp).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_tables.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/transport_socket.h"
#include "network/transport_sockets.h"
#include "support/direct_play_ui.h"
#include "tests/core/fake_net_host.h"
#include "tests/core/net_test_ports.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

namespace {

using dialogscript::Click;
using dialogscript::Play;
using dialogscript::Step;
using dialogscript::Text;
using dialogscript::WaitUntil;

const UINT kNetEvent = 2026;
const UINT kNetRebind = 2027;

// The boxes are the system's, so that the script meets them as a person does; their texts
// are kept.
std::vector<std::string> g_boxes;
int ShowSystemBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  g_boxes.push_back(text);
  return MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}
const MessageBoxHooks kSystemBoxes = {ShowSystemBox};

Step Shot(const char* name) {
  return [name](HWND dialog) { SaveWindowShot(dialog, ShotPath(name)); };
}

std::string ListLine(HWND dialog, int i) {
  char text[256] = "";
  if (SendDlgItemMessageA(dialog, kSetupSlotList, LB_GETTEXT, (WPARAM)i, (LPARAM)text) == LB_ERR) return "";
  return text;
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The main frame's part: WM_NETREBIND binds the session's events to it, WM_NETEVENT dispatches
// them.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kNetRebind) {
    SetNetEventWindow(window, kNetEvent);
    return 0;
  }
  if (message == kNetEvent) return DispatchNetEvent(wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

class NetSetupDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);  // the play mode lives with the tables
    ASSERT_EQ(CreateGameSession(), 1);
    SetMessageBoxHooks(&kSystemBoxes);
    SetServiceProviderSwitch(1);
    SetNetPauseHook([](int) {});
    ASSERT_NE(UseFreeTestPorts(), 0);  // the default ports may be a game's
    g_boxes.clear();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NetSetupDialogsFrame";
    RegisterClassA(&wc);
    frame = CreateWindowA("NetSetupDialogsFrame", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    ResetToLocalGame();
    SetLocalGameFlag(0);  // the menu command's first step
  }
  void TearDown() override {
    LeaveNetworkGame();
    SetLocalGameFlag(1);
    DeleteGameSession();
    DestroyWindow(frame);
    SetMessageBoxHooks(nullptr);
    SetNetEventSender(nullptr);
    SetDirectPlayUiHooks(nullptr);
    SetNetPauseHook(nullptr);
    RestoreDefaultPorts();
    FreeGameData();
  }
  // The guest's first dialogs: TCP/IP in the provider dialog, `address` in the address dialog.
  int StartGuest(const char* address) {
    std::string typed = address;
    return Play({[](HWND d) { Click(d, IDOK); },
                 WaitUntil([](HWND d) { return dialogscript::Caption(d) == "接続先の指定"; }),
                 [typed](HWND d) {
                   SetDlgItemTextA(d, kSetupAddressEdit, typed.c_str());
                   Click(d, IDOK);
                 }},
                [&] { return StartJoiningSession(frame); });
  }
  HWND frame = nullptr;
};

TEST_F(NetSetupDialogs, AHostWhosePortAnotherProgramHoldsIsToldByABoxAndHostsNothing) {
  ASSERT_EQ(NetSocketStartup(), 1);
  struct Case {
    int udp;  // the search port is held, else the game port
    const char* shot;
  };
  for (const Case& c : {Case{0, "net_setup_port_taken.bmp"}, Case{1, "net_setup_search_port_taken.bmp"}}) {
    g_boxes.clear();
    // Both ports have one number, as in the program.
    ASSERT_NE(UseFreeTestPorts(1), 0);
    NetSocket held = c.udp ? NetUdpOpen(kNetAddressAny, GetSocketSearchPort(), 0)
                           : NetTcpListen(kNetAddressAny, GetSocketGamePort(), nullptr);
    ASSERT_NE(held, kNoSocket);
    std::string caption, text;
    const int started = Play({[](HWND d) { Click(d, IDOK); },  // TCP/IP
                              WaitUntil([](HWND d) { return GetDlgItem(d, kSetupNameEdit) != nullptr; }),
                              [](HWND d) {
                                SetDlgItemTextA(d, kSetupNameEdit, "BUSY");
                                Click(d, IDOK);
                              },
                              WaitUntil([](HWND d) { return !Text(d, 0xFFFF).empty(); }), Shot(c.shot),
                              [&](HWND d) {
                                caption = dialogscript::Caption(d);
                                text = Text(d, 0xFFFF);
                                Click(d, IDOK);
                              }},
                             [&] { return StartHostingSession(frame); });
    EXPECT_EQ(started, 0);
    EXPECT_EQ(caption, "ネットワークゲーム送信側");
    EXPECT_EQ(text, "ポート " + std::to_string(GetSocketGamePort()) + " は他のプログラムが使用中のため、ゲームを開けません。");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(GetGameSession()->IsSessionHost(), 0);
    EXPECT_EQ(GetGameSession()->dpSession, nullptr) << "the session was left";
    NetSocketClose(held);
  }
}

// Every line of the host list, in order.
std::vector<std::string> ListLines(HWND dialog) {
  std::vector<std::string> lines;
  const LRESULT count = SendDlgItemMessageA(dialog, kSetupSlotList, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; i++) lines.push_back(ListLine(dialog, i));
  return lines;
}

// How far `text` reaches in the list's own font, and how wide the list's inside is (pixels).
std::pair<int, int> ExtentAndWidth(HWND dialog, const std::string& text) {
  HWND list = GetDlgItem(dialog, kSetupSlotList);
  RECT client;
  GetClientRect(list, &client);
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &extent);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return {(int)extent.cx, (int)(client.right - client.left)};
}

// The list says why nobody is found at the typed address, and the reason reads whole: on the
// address's line where the whole fits the list (which has no horizontal scroll), else on a line
// of its own after the address, which is shortened with "…" when even it alone is too wide.
TEST_F(NetSetupDialogs, AGuestWhoTypedAnAddressReadsOnTheListWhyNobodyIsFoundThere) {
  struct Case {
    std::string address;
    const char* reason;
    int oneLine;   // the address and the reason on one line
    int shortened;  // the address is cut
    const char* shot;
  };
  const std::string unknown = "というコンピュータが見つかりません。";
  const std::string longest = std::string(55, 'n') + ".invalid";  // 63 bytes, the most the field takes
  const Case cases[] = {
      {"127.0.0.1", "にはゲームのホストが見つかりません。", 1, 0, "net_setup_no_host.bmp"},
      {"no-such-host.invalid", unknown.c_str(), 0, 0, "net_setup_unknown_name.bmp"},
      {longest, unknown.c_str(), 0, 1, "net_setup_unknown_long_name.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(StartGuest(c.address.c_str()), 1);
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> extents;
    int joinEnabled = -1;
    const std::string reason = c.reason;
    const int joined = Play({[](HWND d) { Click(d, kSetupSearch); },
                             WaitUntil([reason](HWND d) {
                               const std::vector<std::string> l = ListLines(d);
                               return !l.empty() && l.back().size() >= reason.size() &&
                                      l.back().compare(l.back().size() - reason.size(), reason.size(), reason) == 0;
                             }),
                             Shot(c.shot),
                             [&](HWND d) {
                               lines = ListLines(d);
                               for (const std::string& line : lines) extents.push_back(ExtentAndWidth(d, line));
                               joinEnabled = Enabled(d, IDOK);
                               Click(d, IDCANCEL);
                             }},
                            [&] { return RunNetworkGameSetup(frame, 0); });
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(joinEnabled, 0);
    for (size_t i = 0; i < extents.size(); i++)
      EXPECT_LE(extents[i].first, extents[i].second) << lines[i] << " reaches beyond the list's edge";
    if (c.oneLine) {
      EXPECT_EQ(lines, std::vector<std::string>{c.address + " " + reason});
    } else {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], reason);
      const std::string& first = lines[0];
      const std::string ellipsis = "…";
      if (c.shortened) {
        ASSERT_GT(first.size(), ellipsis.size());
        EXPECT_EQ(first.substr(first.size() - ellipsis.size()), ellipsis);
        EXPECT_EQ(c.address.rfind(first.substr(0, first.size() - ellipsis.size()), 0), 0u) << first;
      } else {
        EXPECT_EQ(first, c.address);
      }
    }
  }
}

TEST_F(NetSetupDialogs, AJoinToAHostThatDoesNotAnswerIsCancelledInTheDialogOrEndsSayingSo) {
  FakeNetHost fake(GetSocketGamePort(), kFakeHostNeverAnswers);
  ASSERT_EQ(fake.Listening(), 1);
  for (int cancel : {1, 0}) {
    g_boxes.clear();
    ASSERT_EQ(StartGuest("127.0.0.1"), 1);
    std::string joining, afterwards, box;
    int searchWhileJoining = -1, joinWhileJoining = -1, stillThere = 0;
    std::deque<Step> steps = {
        [](HWND d) { Click(d, kSetupSearch); },
        WaitUntil([](HWND d) { return ListLine(d, 0) == "FAKE (1人/4人中)" && Enabled(d, IDOK); }),
        [](HWND d) { Click(d, IDOK); },
        // The dialog answers while the host says nothing: these steps run on its timer.
        WaitUntil([](HWND d) { return Text(d, kSetupStatusText) == "ホストに接続しています..."; }),
        Shot(cancel ? "net_setup_joining.bmp" : "net_setup_joining_waits.bmp"),
        [&](HWND d) {
          joining = Text(d, kSetupStatusText);
          searchWhileJoining = Enabled(d, kSetupSearch);
          joinWhileJoining = Enabled(d, IDOK);
        }};
    if (cancel) {
      steps.push_back(WaitUntil([](HWND) { return false; }, 700));  // a while in which the host says nothing
      steps.push_back([](HWND d) { Click(d, IDCANCEL); });
      steps.push_back(Shot("net_setup_join_cancelled.bmp"));
      steps.push_back([&](HWND d) {
        afterwards = Text(d, kSetupStatusText);
        stillThere = IsWindowVisible(d) && dialogscript::Caption(d) == "ホスト選択";
      });
      // The search goes on: the host can be joined again.
      steps.push_back(WaitUntil([](HWND d) { return ListLine(d, 0) == "FAKE (1人/4人中)" && Enabled(d, IDOK); }));
    } else {
      steps.push_back(WaitUntil([](HWND d) { return !Text(d, 0xFFFF).empty(); }));  // 5 seconds and more
      steps.push_back(Shot("net_setup_no_answer.bmp"));
      steps.push_back([&](HWND d) {
        box = Text(d, 0xFFFF);
        Click(d, IDOK);
      });
      steps.push_back([&](HWND d) {
        afterwards = Text(d, kSetupStatusText);
        stillThere = dialogscript::Caption(d) == "ホスト選択";
      });
    }
    steps.push_back([](HWND d) { Click(d, IDCANCEL); });
    const int joined = Play(steps, [&] { return RunNetworkGameSetup(frame, 0); });
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(joining, "ホストに接続しています...");
    EXPECT_EQ(searchWhileJoining, 0);
    EXPECT_EQ(joinWhileJoining, 0);
    EXPECT_EQ(stillThere, 1) << "the host selection stays";
    if (cancel) {
      EXPECT_EQ(afterwards, "参加を取り消しました。");
      EXPECT_TRUE(g_boxes.empty());
    } else {
      EXPECT_EQ(box, "ホストから応答がありません。");
      EXPECT_EQ(afterwards, "");
    }
  }
  EXPECT_EQ(fake.JoinRequests(), 2);
}

TEST_F(NetSetupDialogs, AGuestWhoTypedTheHostsAddressJoinsWithoutTheSearchPort) {
  GameSession* program = GetGameSession();
  GameSession host;  // another machine: its own session, in this process
  host.CreateSessionObjects();
  GameDirectPlaySession* dp = host.dpSession;
  HWND providers = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
  ASSERT_EQ(dp->ListServiceProviders(providers), 1);
  int kind = 0;
  ASSERT_EQ(dp->InitializeServiceProvider(&kind), 1);
  dp->SetDirectPlayPlayerName("HOST");
  ASSERT_EQ(host.HostGameSession(4, "WineTcp"), 1);
  SetCurrentGameSession(program);
  // The guest's search port is one where nobody answers (this test holds it and stays silent):
  // a guest that needed it found nothing.
  const NetSocket silent = NetUdpOpen(kNetAddressAny, 0, 0);
  ASSERT_NE(silent, kNoSocket);
  SetSocketSearchPort(NetSocketLocalPort(silent));
  ASSERT_EQ(StartGuest("127.0.0.1"), 1);
  std::string welcome, slots;
  int hostSlots = 0;
  const int joined = Play({[](HWND d) { Click(d, kSetupSearch); },
                           WaitUntil([](HWND d) { return ListLine(d, 0) == "WineTcp (1人/4人中)" && Enabled(d, IDOK); }),
                           Shot("net_setup_found_typed_host.bmp"), [](HWND d) { Click(d, IDOK); },
                           WaitUntil([](HWND d) {
                             return dialogscript::Caption(d) == "接続待ち" && ListLine(d, 1).rfind("｜－Ｎｏ．2：", 0) == 0 &&
                                    ListLine(d, 1) != "｜－Ｎｏ．2：空き";
                           }),
                           WaitUntil([](HWND d) { return Text(d, kSetupStatusText) == "ようこそ！接続確認できました。"; }),
                           Shot("net_setup_joined_typed_host.bmp"),
                           [&](HWND d) {
                             welcome = Text(d, kSetupStatusText);
                             slots = ListLine(d, 0) + "|" + ListLine(d, 1);
                             hostSlots = host.CountConnectedSlots();
                             Click(d, IDCANCEL);
                           }},
                          [&] { return RunNetworkGameSetup(frame, 0); });
  EXPECT_EQ(joined, 0);  // the waiting dialog was cancelled
  EXPECT_EQ(welcome, "ようこそ！接続確認できました。");
  EXPECT_EQ(slots.rfind("ホ－Ｎｏ．1：HOST(", 0), 0u) << slots;
  EXPECT_EQ(hostSlots, 2);
  host.CloseGameSession();
  SetCurrentGameSession(program);
  DestroyWindow(providers);
  NetSocketClose(silent);
}

}  // namespace
