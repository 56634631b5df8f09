// direct_play_session_test.cpp -- the support library's DirectPlay session class and its
// wrappers: providers and the provider switch, the search list and its selection, host and
// join, the joinable switch, the lobby, and the wrappers' results before binding.
#include "support/direct_play_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "game/game_tables.h"

#include "network/game_session.h"
#include "network/transport.h"
#include "network/transport_loopback.h"
#include "tests/core/net_test_support.h"

namespace {

// A provider that starts but is neither TCP/IP nor IPX (a modem, say).
const DpGuid kModem = {0x44, 0x55, 0x66, {1, 2, 3, 4, 5, 6, 7, 8}};
// A loopback service under another identifier: it starts normally, so a test can choose it, but
// its GUID is neither of the known kinds.
DirectPlayService* MakeModem() { return CreateLoopbackService(); }
// A provider that cannot start.
class BrokenService : public DirectPlayService {
 public:
  // Failing here is what keeps this provider out of the list. The other calls, apart from Close,
  // fail too, so using it by mistake would show.
  DpResult Initialize(const DpConnection&) override { return kDpErrUnavailable; }
  DpResult EnumSessions(const DpSessionDesc*, uint32_t, DpEnumSessionsCallback, void*, uint32_t) override {
    return kEFail;
  }
  DpResult Open(const DpSessionDesc*, uint32_t) override { return kEFail; }
  DpResult Close() override { return kDpOk; }
  DpResult CreatePlayer(uint32_t*, const char*, DirectPlayEvent*, const void*, uint32_t, uint32_t) override {
    return kEFail;
  }
  DpResult DestroyPlayer(uint32_t) override { return kEFail; }
  DpResult EnumPlayers(DpEnumPlayersCallback, void*, uint32_t) override { return kEFail; }
  DpResult Receive(uint32_t*, uint32_t*, uint32_t, void*, uint32_t*) override { return kEFail; }
  DpResult Send(uint32_t, uint32_t, uint32_t, const void*, uint32_t) override { return kEFail; }
  DpResult GetSessionDesc(void*, uint32_t*) override { return kEFail; }
  DpResult SetSessionDesc(const DpSessionDesc*, uint32_t) override { return kEFail; }
  DpResult SetPlayerData(uint32_t, const void*, uint32_t, uint32_t) override { return kEFail; }
};
const DpGuid kBroken = {0x77, 0x88, 0x99, {8, 7, 6, 5, 4, 3, 2, 1}};
DirectPlayService* MakeBroken() { return new BrokenService; }

// The provider table, the switch and the creation failure are shared by the whole process. SetUp
// rebuilds the table and TearDown puts all three back, so later tests see the usual state. The
// order of registration is the order in the list.
class Providers : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDirectPlayProviders();
    RegisterNetworkProviders();
    RegisterDirectPlayProvider(kModem, "Modem", MakeModem);
    RegisterDirectPlayProvider(kBroken, "Broken", MakeBroken);
  }
  void TearDown() override {
    ClearDirectPlayProviders();
    RegisterNetworkProviders();
    SetServiceProviderSwitch(1);
    SetDirectPlayCreateFailure(kDpOk);
  }
  FakeDialogUi ui;
  FakeControl list;
};

TEST_F(Providers, WithTheSwitchOnOnlyTcpIpIsListedUnderItsFixedName) {
  DirectPlaySession session;
  ASSERT_EQ(session.ListServiceProviders(&list), 1);
  // The standard providers and both extra ones are registered, yet the switch reduces the list to
  // one entry, shown under a fixed label instead of its registered name.
  EXPECT_EQ(list.texts, (std::vector<std::string>{"ＴＣＰ／ＩＰ接続"}));
  EXPECT_EQ(list.selection, 0);
  SetServiceProviderSwitch(0);
  // Listing again replaces the old entries, so the fixed label from the first call is gone.
  ASSERT_EQ(session.ListServiceProviders(&list), 1);
  // Every provider that starts, by its own name; the broken one is skipped.
  EXPECT_EQ(list.texts, (std::vector<std::string>{"TCP/IP", "Loopback", "Modem"}));
}

TEST_F(Providers, TheChosenProviderIsSelectedAgainNextTime) {
  SetServiceProviderSwitch(0);
  DirectPlaySession session;
  ASSERT_EQ(session.ListServiceProviders(&list), 1);
  // Item 2 is the modem, after TCP/IP and Loopback. Setting the control's selection stands for the
  // user's choice, which InitializeServiceProvider reads from the bound list.
  list.selection = 2;
  int kind = 0;
  ASSERT_EQ(session.InitializeServiceProvider(&kind), 1);
  // A provider that is neither TCP/IP nor IPX still counts as one with an address.
  EXPECT_EQ(kind, kProviderWithAddress);
  EXPECT_EQ(std::string(session.GetProviderName()), "Modem");
  ASSERT_NE(session.GetDirectPlayObject(), nullptr);
  ASSERT_EQ(session.ListServiceProviders(&list), 1);
  // The second listing refills the control and finds the provider chosen before. Without that
  // memory the selection would be 0, as on a first listing.
  EXPECT_EQ(list.selection, 2);
  // Freeing the list also unbinds the control, so the session keeps no pointer to it.
  session.FreeServiceProviderList();
  EXPECT_EQ(session.GetBoundList(), nullptr);
}

TEST_F(Providers, AnItemWithoutConnectionDataGivesKindOne) {
  DirectPlaySession session;
  ASSERT_EQ(session.ListServiceProviders(&list), 1);
  list.data[0] = 12345;  // not a connection copy of the session's own
  int kind = 0;
  // An item the session did not fill in is not an error: the call returns 1 and reports the kind,
  // but creates no DirectPlay object.
  EXPECT_EQ(session.InitializeServiceProvider(&kind), 1);
  EXPECT_EQ(kind, kProviderWithoutAddress);
  EXPECT_EQ(session.GetDirectPlayObject(), nullptr);
}

TEST_F(Providers, NoDirectPlaySetsTheErrorWord) {
  DirectPlaySession session;
  SetDirectPlayCreateFailure(kENoInterface);
  EXPECT_EQ(session.ListServiceProviders(&list), 0);
  EXPECT_EQ(session.GetErrorWord(), kDpErrorWordNotInstalled);
}

// Each test gets its own set of machines. TearDown destroys them before counting, so a loopback
// session that outlives its machine fails the test.
class Search : public ::testing::Test {
 protected:
  void SetUp() override { game.reset(new NetTestGame); }
  void TearDown() override {
    game.reset();
    EXPECT_EQ(CountLoopbackSessions(), 0);
  }
  std::unique_ptr<NetTestGame> game;
};

TEST_F(Search, JoiningWithTheHintLineSelectedOpensNothing) {
  NetMachine* guest = game->Add("G");
  ASSERT_EQ(game->Prepare(guest), 1);
  GameDirectPlaySession* dp = guest->session.dpSession;
  dp->SetSessionButtons(&guest->searchButton, &guest->joinButton);
  dp->ResetSessionSearchList(&guest->sessions, &guest->searchButton, &guest->joinButton);
  // The hint takes up a real list line and is selected, so joining has to tell it from a found
  // session.
  EXPECT_EQ(guest->sessions.texts, (std::vector<std::string>{"検索を押すとゲーム一覧が表示されます。"}));
  EXPECT_EQ(guest->sessions.selection, 0);
  EXPECT_EQ(guest->joinButton.enabled, 0);
  EXPECT_EQ(guest->joinButton.text, "参加");
  EXPECT_EQ(guest->searchButton.text, "検索");
  // Starts at 1 so that the 0 expected below must have been written by the call. The return value
  // 1 means no error occurred; ok says whether a session was joined.
  int ok = 1;
  EXPECT_EQ(dp->JoinDirectPlaySession(&ok), 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(dp->GetDirectPlayPlayerObject(), nullptr);
}

TEST_F(Search, ASessionFoundTwiceStaysSelectedAndTheTimerStopsWithTheSearch) {
  NetMachine* a = game->Add("A");
  NetMachine* b = game->Add("B");
  ASSERT_EQ(game->Host(a, "First"), 1);
  ASSERT_EQ(game->Host(b, "Second"), 1);
  NetMachine* guest = game->Add("G");
  ASSERT_EQ(game->Prepare(guest), 1);
  GameDirectPlaySession* dp = guest->session.dpSession;
  dp->SetSessionButtons(&guest->searchButton, &guest->joinButton);
  dp->ResetSessionSearchList(&guest->sessions, &guest->searchButton, &guest->joinButton);
  int searching = 0;
  // Starting the search fills the list at once: both sessions are there before any timer tick.
  ASSERT_EQ(dp->ToggleSessionSearch(&searching), 1);
  EXPECT_EQ(searching, 1);
  EXPECT_EQ(FakeDialogUi::TimersRunning(), 1);
  EXPECT_EQ(guest->searchButton.text, "検索中...");
  ASSERT_EQ(guest->sessions.texts.size(), 2u);
  EXPECT_EQ(guest->joinButton.enabled, 1);
  // The order of enumeration is not assumed, so the line is found by its name.
  int second = guest->sessions.texts[0].find("Second") == 0 ? 0 : 1;
  // The label gives the players present and the maximum: 1 of 4, as only the host is in the
  // session.
  EXPECT_EQ(guest->sessions.texts[(size_t)second], "Second (1人/4人中)");
  guest->sessions.selection = second;
  // A refresh enumerates the same sessions again. The selection must stay with the session the
  // user picked, without adding it a second time or jumping to another line.
  ASSERT_EQ(dp->RefreshSessionList(), 1);
  ASSERT_EQ(guest->sessions.selection, second);
  EXPECT_EQ(guest->sessions.texts[(size_t)second].find("Second"), 0u);
  // The same call stops a running search. It ends the timer, restores the button label and puts
  // the hint line back in place of the results.
  ASSERT_EQ(dp->ToggleSessionSearch(&searching), 1);
  EXPECT_EQ(searching, 0);
  EXPECT_EQ(FakeDialogUi::TimersRunning(), 0);
  EXPECT_EQ(guest->searchButton.text, "検索");
  EXPECT_EQ(guest->sessions.texts, (std::vector<std::string>{"検索を押すとゲーム一覧が表示されます。"}));
}

TEST_F(Search, StatusGoesToTheStatusWindowWhenOneIsSet) {
  NetMachine* guest = game->Add("G");
  ASSERT_EQ(game->Prepare(guest), 1);
  FakeControl status;
  GameDirectPlaySession* dp = guest->session.dpSession;
  dp->SetStatusTarget(&status, 2025);
  // No buttons are passed, so the labels that would have gone on them arrive as status messages,
  // code 2 for search and code 4 for join.
  dp->ResetSessionSearchList(&guest->sessions, nullptr, nullptr);
  ASSERT_EQ(status.statusSent.size(), 2u);
  EXPECT_EQ(status.statusSent[0], std::make_pair(2, std::string("検索")));
  EXPECT_EQ(status.statusSent[1], std::make_pair(4, std::string("参加")));
  EXPECT_EQ(dp->DispatchSessionStatusHook(9, "x"), 0);
}

TEST_F(Search, SetSessionJoinableIsTheHostsAlone) {
  NetMachine* host = game->Add("H");
  ASSERT_EQ(game->Host(host, "S"), 1);
  NetMachine* guest = game->Add("G");
  int ok = 0;
  ASSERT_EQ(game->Join(guest, &ok), 1);
  // A guest is refused with 0; the host makes the same call next and gets 1.
  EXPECT_EQ(guest->session.dpSession->SetSessionJoinable(0, 4), 0);
  EXPECT_EQ(host->session.dpSession->SetSessionJoinable(0, 4), 1);
  DirectPlayInterface* iface = host->session.dpSession->GetDirectPlayInterfaceObject();
  // The buffer is a copy taken by ReadSessionDesc, so a changed flag is visible only after another
  // read.
  ASSERT_EQ(iface->ReadSessionDesc(), kDpOk);
  EXPECT_EQ(iface->GetSessionDescBuffer()->flags & kDpSessionJoinDisabled, kDpSessionJoinDisabled);
  // This pointer is not to be used after the next read, which replaces the buffer; the test never
  // dereferences it.
  const DpSessionDesc* first = iface->GetSessionDescBuffer();
  ASSERT_EQ(iface->ReadSessionDesc(), kDpOk);  // the second read replaces the first buffer
  EXPECT_NE(iface->GetSessionDescBuffer(), nullptr);
  (void)first;
  EXPECT_EQ(host->session.dpSession->SetSessionJoinable(1, 4), 1);
  ASSERT_EQ(iface->ReadSessionDesc(), kDpOk);
  EXPECT_EQ(iface->GetSessionDescBuffer()->flags & kDpSessionJoinDisabled, 0u);
  // Switching joins off and on rewrites the description, and the name must survive both writes.
  EXPECT_EQ(std::string(iface->GetSessionDescBuffer()->sessionName), "S");
}

TEST(DirectPlayWrappers, NothingIsSentBeforeAPlayerIsBound) {
  DirectPlayPlayer player;
  EXPECT_EQ(player.SendFromPlayer(0, kDpSendGuaranteed, "x", 1), 0);
  // -1 is the value before any DirectPlay call has been made through the player; it is not a
  // DirectPlay result.
  EXPECT_EQ(player.GetPlayerLastResult(), -1);
  EXPECT_EQ(player.BindPlayerInterface(nullptr), 0);
  DirectPlayInterface iface;
  EXPECT_EQ(iface.SetInterfacePointer(nullptr), 0);
  // Without an interface pointer, sending gives kENoInterface while removing a player and reading
  // the description give kEFail.
  EXPECT_EQ(iface.SendDirectPlayMessage(1, 0, kDpSendGuaranteed, "x", 1), kENoInterface);
  EXPECT_EQ(iface.RemoveDirectPlayPlayer(1), kEFail);
  EXPECT_EQ(iface.ReadSessionDesc(), kEFail);
  // Binding needs an interface object, not a connected one. The missing pointer shows up in the
  // next call, which returns 0 and leaves kEFail as the last result.
  ASSERT_EQ(player.BindPlayerInterface(&iface), 1);
  EXPECT_EQ(player.CreateOwnPlayer("P", nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(player.GetPlayerLastResult(), kEFail);
  DirectPlaySession session;
  EXPECT_EQ(session.HostDirectPlaySession(4, nullptr), 0);  // no provider chosen
}

// ---- lobby ----

int g_connectAnswers = 0;  // how many kDpErrConnecting answers the lobby gives
// Counts the ConnectEx calls, including the one that finally succeeds.
int g_connectCalls = 0;
// Decides both what the lobby reports in its settings and whether ConnectEx creates or joins a
// session. Tests that change it set it back to joining.
uint32_t g_lobbyFlags = kDpLobbyJoinSession;
// The session that ConnectEx opens when joining. The host part of the test below stores its own
// instance here for the guest.
DpGuid g_joinInstance = {};

// A lobby that launched the program: it opens (or joins) a loopback session itself.
class FakeLobby : public DirectPlayLobbyService {
 public:
  // Follows DirectPlay's two-call pattern: a missing or too small buffer gets the needed size, and
  // a second call with enough room gets the settings.
  DpResult GetConnectionSettings(void* buffer, uint32_t* size) override {
    if (!buffer || *size < sizeof(DpLobbyConnection)) {
      *size = sizeof(DpLobbyConnection);
      return kDpErrBufferTooSmall;
    }
    DpLobbyConnection c = {};
    c.size = sizeof(c);
    c.flags = g_lobbyFlags;
    // One character longer than the name the test below expects, so the cut is really exercised.
    snprintf(c.playerShortName, sizeof(c.playerShortName), "%s", "ロビーの長い名前で");
    memcpy(buffer, &c, sizeof(c));
    return kDpOk;
  }
  // Checks what the program writes back before connecting: four players at most, with keep-alive
  // and host migration on.
  DpResult SetConnectionSettings(const void* settings, uint32_t) override {
    const DpLobbyConnection* c = (const DpLobbyConnection*)settings;
    EXPECT_EQ(c->session.flags, kDpSessionKeepAlive | kDpSessionMigrateHost);
    EXPECT_EQ(c->session.maxPlayers, 4u);
    return kDpOk;
  }
  // Answers "connecting" only when the caller asked for a status and answers remain, using one up
  // each time. Otherwise it opens the session and passes the object to the caller.
  DpResult ConnectEx(uint32_t flags, DirectPlayObject** out) override {
    ++g_connectCalls;
    if ((flags & kDpConnectReturnStatus) && g_connectAnswers > 0) {
      --g_connectAnswers;
      return kDpErrConnecting;
    }
    DirectPlayObject* object = new DirectPlayObject;
    object->AdoptService(CreateLoopbackService());
    DpSessionDesc desc;
    ClearDpSessionDesc(&desc);
    desc.application = kTavrinApplicationId;
    desc.maxPlayers = 4;
    desc.instance = g_joinInstance;
    if (object->Open(&desc, g_lobbyFlags == kDpLobbyCreateSession ? kDpOpenCreate : kDpOpenJoin) != kDpOk) {
      // On failure the caller receives no object, so it is deleted here.
      delete object;
      return kDpErrNoSessions;
    }
    *out = object;
    return kDpOk;
  }
};
DpResult MakeFakeLobby(DirectPlayLobbyService** out) {
  *out = new FakeLobby;
  return kDpOk;
}
// The connecting dialog without a window: ticks until it ends.
int RunDialogByTicks() {
  // The count is shared by the start of the dialog and its ticks, which is how the limit on tries
  // is kept.
  int tries = 0;
  BeginLobbyConnectDialog(&tries);
  while (LobbyConnectDialogTick(&tries)) {
  }
  return 1;
}

TEST(DirectPlayLobbyTest, WithoutALobbyStartUpGoesOn) {
  GameSession session;
  // Not being started by a lobby is the normal case: the result is 1 and no DirectPlay session is
  // created, so the program can go on.
  EXPECT_EQ(session.StartSessionFromLobby(), 1);
  EXPECT_EQ(session.dpSession, nullptr);
  EXPECT_EQ(session.startedFromLobby, 0);
  DirectPlayLobby lobby;
  ASSERT_EQ(lobby.CreateLobbyInterface(), kDpOk);
  EXPECT_EQ(lobby.ReadConnectionSettings(), kDpErrNotLobbied);
  EXPECT_EQ(lobby.GetLobbyPlayerName(nullptr), nullptr);
}

TEST(DirectPlayLobbyTest, TheConnectingDialogGivesUpAfter120Tries) {
  SetDirectPlayLobbyFactory(MakeFakeLobby);
  g_lobbyFlags = kDpLobbyCreateSession;
  // 5 connecting answers need 6 calls. 120 need 121, and the last one still succeeds. With 1000
  // the dialog gives up after 121 calls, leaving kDpErrConnecting as the result.
  for (int answers : {5, 120, 1000}) {
    g_connectAnswers = answers;
    g_connectCalls = 0;
    // The dialog functions take no lobby argument, so they reach this object through shared state.
    // It must exist before the ticks start.
    DirectPlayLobby lobby;
    ASSERT_EQ(lobby.CreateLobbyInterface(), kDpOk);
    RunDialogByTicks();
    EXPECT_EQ(g_connectCalls, answers < 121 ? answers + 1 : 121) << answers;
    EXPECT_EQ(lobby.GetLastConnectResult(), answers <= 120 ? kDpOk : kDpErrConnecting) << answers;
  }
  DirectPlayLobby lobby;
  CancelLobbyConnectDialog();
  EXPECT_EQ(lobby.GetLastConnectResult(), kDpErrUserCancel);
  // The flags and the factory outlive the test, so both are put back for the next one.
  g_lobbyFlags = kDpLobbyJoinSession;
  SetDirectPlayLobbyFactory(nullptr);
}

TEST(DirectPlayLobbyTest, LobbiedMachinesHostAndJoinWithTheLobbysPlayerNames) {
  ASSERT_EQ(AllocGameData(), 1);
  SetDirectPlayLobbyFactory(MakeFakeLobby);
  DirectPlayUiHooks hooks = {};
  // Replaces the modal dialog with the tick loop, as no window exists to drive it.
  hooks.runLobbyConnectDialog = RunDialogByTicks;
  SetDirectPlayUiHooks(&hooks);
  {
    g_lobbyFlags = kDpLobbyCreateSession;
    GameSession host;
    ASSERT_EQ(host.StartSessionFromLobby(), 1);
    EXPECT_EQ(host.startedFromLobby, 1);
    EXPECT_EQ(host.role, kNetRoleHost);
    EXPECT_EQ(host.acceptingJoins, 1);
    EXPECT_EQ(host.phase, kNetPhaseConnected);
    // The name is cut to 16 bytes on a character boundary.
    EXPECT_EQ(std::string(host.slotName[0]), "ロビーの長い名前");
    DpSessionDesc desc;
    // The size goes in as the room available, as with the lobby settings.
    uint32_t size = sizeof(desc);
    ASSERT_EQ(host.dpSession->GetDirectPlayObject()->GetSessionDesc(&desc, &size), kDpOk);
    // The guest must join this very session, so its instance is passed on through the fake lobby.
    g_joinInstance = desc.instance;

    g_lobbyFlags = kDpLobbyJoinSession;
    // Two connecting answers make the third call open the session, which takes the guest through
    // the dialog's waiting path.
    g_connectAnswers = 2;  // the dialog waits two ticks
    GameSession guest;
    ASSERT_EQ(guest.StartSessionFromLobby(), 1);
    EXPECT_EQ(guest.role, kNetRoleGuest);
    EXPECT_EQ(guest.acceptingJoins, 0);
    // The slot arrives through messages handled on other threads, so the test polls for it instead
    // of checking at once.
    PollUntil([&] { return guest.ownSlot == 1; });
    EXPECT_EQ(guest.ownSlot, 1);  // the receive threads did the granting
    // The guest leaves while the host is still there; after both closes, no loopback session may
    // remain.
    guest.CloseGameSession();
    host.CloseGameSession();
  }
  g_lobbyFlags = kDpLobbyJoinSession;
  // The hooks are a local variable, so the registration is withdrawn before it goes out of scope.
  SetDirectPlayUiHooks(nullptr);
  SetDirectPlayLobbyFactory(nullptr);
  EXPECT_EQ(CountLoopbackSessions(), 0);
  FreeGameData();
}

TEST(DirectPlayLobbyTest, ALobbyErrorEndsTheStartWithAMessage) {
  // This factory stands for a system without DirectPlay: it fails and gives no lobby object.
  SetDirectPlayLobbyFactory([](DirectPlayLobbyService** out) -> DpResult {
    *out = nullptr;
    return kENoInterface;
  });
  ClearRecordedMessageBoxes();
  DirectPlaySession dp;
  // The call returns 1 although no lobby could be made; the error reaches the user through the
  // box.
  EXPECT_EQ(dp.ConnectThroughLobby(), 1);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "DIRECT PLAY NOT INSTALL");
  SetDirectPlayLobbyFactory(nullptr);
}

}  // namespace
