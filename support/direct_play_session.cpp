// direct_play_session.cpp -- the DirectPlay session class: providers, search, host and join,
// lobby connection and the status hooks.
#include "support/direct_play_session.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "graphics/message_boxes.h"
#include "support/sjis_text.h"

namespace {

// Takes a program from choosing a provider to owning a player in an open session. The provider
// list yields directPlay_, a timer then polls it for sessions, and hosting or joining opens one
// and builds the interface and player wrappers on it; a lobby launch replaces the first steps with
// ConnectThroughLobby followed by CreateLobbyPlayer. Provider and session items carry the address
// of a heap entry as their data, which is matched against the owned entries before use. boundList_
// is first the provider list and later the session list, so the provider must be initialized
// before ResetSessionSearchList binds another.
DirectPlaySession* g_currentSession = nullptr;
// When 1, the provider list takes TCP/IP and IPX alone, under the fixed names below; when 0, it
// takes every provider that starts, under its registered name.
int g_providerSwitch = 1;

const char kTextSearch[] = "検索";
const char kTextSearching[] = "検索中...";
const char kTextJoin[] = "参加";
const char kHintIdle[] = "検索を押すとゲーム一覧が表示されます。";
const char kHintSearching[] = "ゲームを検索中...";
// Why the search of a typed host finds nothing (the transport's answer), shown after the
// address and a blank.
const char kHintUnknownHost[] = "というコンピュータが見つかりません。";
const char kHintNoHost[] = "にはゲームのホストが見つかりません。";
const char kHintNoAnswer[] = "から応答がありません。";
const char kEllipsis[] = "…";  // ends an address shortened to the list's width
const char kTextTcpIp[] = "ＴＣＰ／ＩＰ接続";
const char kTextIpx[] = "ＩＰＸ／ＳＰＸ接続";
const unsigned kSystemModal = 0x1000;

void ShowLobbyBox(const char* text) { ShowMessageBox(nullptr, text, "", kMbOk | kSystemModal); }

}  // namespace

DirectPlaySession* GetCurrentDirectPlaySession() { return g_currentSession; }
// The timer passes no context, so a tick finds its session through g_currentSession and does
// nothing once that is null.
void RefreshSessionTimerProc() {
  if (g_currentSession) g_currentSession->RefreshSessionList();
}
void SetServiceProviderSwitch(int on) { g_providerSwitch = on ? 1 : 0; }
int GetServiceProviderSwitch() { return g_providerSwitch; }

DirectPlaySession::DirectPlaySession() { ClearDirectPlaySession(); }

// The timer stops first, so that no tick reaches a half-released session. g_currentSession is
// cleared just when it is this one, since a session made later may have taken it over.
DirectPlaySession::~DirectPlaySession() {
  StopSearchTimer();
  ReleaseDirectPlayObjects();
  FreeServiceProviderList();
  FreeFoundSessions();
  if (g_currentSession == this) g_currentSession = nullptr;
}

// Default answers of the status hooks. As called here, 1 reports a search the user cancelled, 2 an
// idle search, 3 a running one, 4 that joining is off and 5 that sessions can be joined.
int32_t DirectPlaySession::SessionStatusHook1(const char*) { return 1; }
int32_t DirectPlaySession::SessionStatusHook2(const char*) { return 1; }
int32_t DirectPlaySession::SessionStatusHook3(const char*) { return 1; }
int32_t DirectPlaySession::SessionStatusHook4(const char*) { return 1; }
int32_t DirectPlaySession::SessionStatusHook5(const char*) { return 1; }

// Pointers and the timer id are overwritten, not released, so a session in use needs
// StopSearchTimer and ReleaseDirectPlayObjects first. found_ is walked and freed instead, so it
// must already be null or a valid chain. The session cleared last becomes the one the timer
// refreshes.
void DirectPlaySession::ClearDirectPlaySession() {
  searchTimer_ = 0;
  memset(playerName_, 0, sizeof(playerName_));
  memset(sessionName_, 0, sizeof(sessionName_));
  memset(providerName_, 0, sizeof(providerName_));
  directPlay_ = nullptr;
  memset(&application_, 0, sizeof(application_));
  searching_ = 0;
  lobby_ = nullptr;
  interface_ = nullptr;
  player_ = nullptr;
  receiveEvent_ = nullptr;
  boundList_ = nullptr;
  errorWord_ = 0;
  searchButton_ = nullptr;
  joinButton_ = nullptr;
  statusMessage_ = 0;
  statusWindow_ = nullptr;
  host_ = 0;
  memset(searchAddress_, 0, sizeof(searchAddress_));
  lastResult_ = kDpOk;
  searchFailure_ = kDpOk;
  joining_ = 0;
  FreeFoundSessions();
  g_currentSession = this;
}

// The own player is destroyed while the session is still open, and the wrappers go before the
// object they point to. All four pointers end as null, so a second call does nothing.
void DirectPlaySession::ReleaseDirectPlayObjects() {
  if (directPlay_) {
    if (player_) player_->DestroyOwnPlayer();
    directPlay_->Close();
  }
  delete player_;
  player_ = nullptr;
  delete interface_;
  interface_ = nullptr;
  delete lobby_;
  lobby_ = nullptr;
  ReleaseDirectPlayObject(directPlay_);
  directPlay_ = nullptr;
}

void DirectPlaySession::SetApplicationId(const DpGuid& application) { application_ = application; }
void DirectPlaySession::SetReceiveEvent(DirectPlayEvent* event) { receiveEvent_ = event; }

void DirectPlaySession::SetDirectPlayPlayerName(const char* name) {
  SjisCopy(playerName_, sizeof(playerName_), name ? name : "");
}

void DirectPlaySession::SetStatusTarget(UiHandle window, uint32_t message) {
  statusWindow_ = window;
  statusMessage_ = message;
}

intptr_t DirectPlaySession::NotifySessionStatus(int hook, const char* text) {
  if (!statusMessage_ || !statusWindow_) return 0;
  return UiSendStatus(statusWindow_, statusMessage_, (uintptr_t)hook, text);
}

int32_t DirectPlaySession::DispatchSessionStatusHook(int hook, const char* text) {
  switch (hook) {
    case 1: return SessionStatusHook1(text);
    case 2: return SessionStatusHook2(text);
    case 3: return SessionStatusHook3(text);
    case 4: return SessionStatusHook4(text);
    case 5: return SessionStatusHook5(text);
  }
  return 0;
}

int32_t DirectPlaySession::CallStatusHook(int hook, const char* text) {
  if (statusMessage_ && statusWindow_) return (int32_t)NotifySessionStatus(hook, text);
  return DispatchSessionStatusHook(hook, text);
}

// ---------------------------------------------------------------- providers

int DirectPlaySession::EnumConnectionItem(const DpGuid* provider, const void* connection, uint32_t size,
                                          const char* shortName, uint32_t, void* context) {
  return static_cast<DirectPlaySession*>(context)->AddServiceProviderItem(provider, connection, size, shortName);
}

// Returning 1 goes on with the next provider, even when this one was skipped; 0 stops the
// enumeration, on lack of memory or a refused list item.
int DirectPlaySession::AddServiceProviderItem(const DpGuid* provider, const void* connection, uint32_t size,
                                              const char* shortName) {
  // A throwaway object starts the provider for real to see whether it works; it is released at
  // once, and the chosen provider is started anew later.
  DirectPlayObject* probe = nullptr;
  if (CreateDirectPlayObject(&probe) != kDpOk) return 1;
  DpResult init = probe->InitializeConnection(connection, size, 0);
  ReleaseDirectPlayObject(probe);
  if (init != kDpOk) return 1;  // a provider that cannot start is skipped
  const char* text = shortName ? shortName : "";
  if (g_providerSwitch) {
    if (IsSameDpGuid(*provider, kDpProviderTcpIp)) {
      text = kTextTcpIp;
    } else if (IsSameDpGuid(*provider, kDpProviderIpx)) {
      text = kTextIpx;
    } else {
      return 1;
    }
  }
  if (size != sizeof(DpConnection)) return 1;
  DpConnection* copy = new (std::nothrow) DpConnection;
  if (!copy) return 0;
  memcpy(copy, connection, sizeof(*copy));
  if (UiListAdd(boundList_, text, (uintptr_t)copy) < 0) {
    delete copy;
    return 0;
  }
  connections_.push_back(copy);
  return 1;
}

// errorWord_ tells the two named failures apart and stays 0 for other creation failures.
// EnumConnections answers kDpOk with no providers registered, so an empty list still returns 1.
int DirectPlaySession::ListServiceProviders(UiHandle list) {
  errorWord_ = 0;
  DirectPlayObject* object = nullptr;
  DpResult created = CreateDirectPlayObject(&object);
  if (created == kENoInterface) {
    errorWord_ = kDpErrorWordNotInstalled;
    return 0;
  }
  if (created != kDpOk) return 0;
  // Also clears boundList_, so it has to run before the list is bound; the callback adds its items
  // to boundList_.
  FreeServiceProviderList();
  boundList_ = list;
  UiListReset(list);
  if (object->EnumConnections(&application_, EnumConnectionItem, this, 0) != kDpOk) {
    ReleaseDirectPlayObject(object);
    errorWord_ = kDpErrorWordNoProviders;
    return 0;
  }
  ReleaseDirectPlayObject(object);
  UiFocus(list);
  int select = 0;
  const int count = UiListCount(list);
  for (int i = 0; i < count; ++i) {
    char text[kDpProviderNameSize];
    if (UiListGetText(list, i, text, sizeof(text)) && providerName_[0] && strcmp(text, providerName_) == 0) {
      select = i;
      break;
    }
  }
  UiListSelect(list, select);
  boundList_ = list;
  return 1;
}

// Returns 1 with kProviderNone when nothing is selected, 1 with kProviderWithoutAddress when the
// item data matches no stored connection, and 0 when the provider cannot be started. In the last
// case the earlier directPlay_ is already gone and stays null.
int DirectPlaySession::InitializeServiceProvider(int* kind) {
  if (kind) *kind = kProviderNone;
  const int index = UiListSelection(boundList_);
  if (index < 0) return 1;
  UiListGetText(boundList_, index, providerName_, sizeof(providerName_));
  const uintptr_t data = UiListItemData(boundList_, index);
  const DpConnection* connection = nullptr;
  for (DpConnection* c : connections_)
    if ((uintptr_t)c == data) connection = c;
  if (!connection) {
    if (kind) *kind = kProviderWithoutAddress;
    return 1;
  }
  if (directPlay_) ReleaseDirectPlayObjects();  // a second choice starts afresh
  SjisCopy(searchAddress_, sizeof(searchAddress_), connection->address);
  DirectPlayObject* object = nullptr;
  if (CreateDirectPlayObject(&object) != kDpOk) return 0;
  if (object->InitializeConnection(connection, sizeof(*connection), 0) != kDpOk) {
    ReleaseDirectPlayObject(object);
    return 0;
  }
  directPlay_ = object;
  if (kind) *kind = kProviderWithAddress;
  return 1;
}

DpConnection* DirectPlaySession::SelectedConnection() {
  const uintptr_t data = UiListItemData(boundList_, UiListSelection(boundList_));
  for (DpConnection* c : connections_)
    if ((uintptr_t)c == data) return c;
  return nullptr;
}

int DirectPlaySession::IsSelectedProviderTcpIp() {
  const DpConnection* connection = SelectedConnection();
  return connection && IsSameDpGuid(connection->provider, kDpProviderTcpIp);
}

// Edits the stored connection, so the address takes effect at the next InitializeServiceProvider.
// Returns 0 for a provider other than TCP/IP; null gives an empty address.
int DirectPlaySession::SetSelectedProviderAddress(const char* address) {
  DpConnection* connection = SelectedConnection();
  if (!connection || !IsSameDpGuid(connection->provider, kDpProviderTcpIp)) return 0;
  SjisCopy(connection->address, sizeof(connection->address), address ? address : "");
  return 1;
}

void DirectPlaySession::FreeServiceProviderList() {
  for (DpConnection* c : connections_) delete c;
  connections_.clear();
  boundList_ = nullptr;
}

// ---------------------------------------------------------------- search

void DirectPlaySession::FreeFoundSessions() {
  while (found_) {
    FoundSession* next = found_->next;
    delete found_;
    found_ = next;
  }
}

// Compares addresses without following the item data, so a stale value is not dereferenced. Hint
// lines carry 0 and match nothing, which keeps them from being joined.
const FoundSession* DirectPlaySession::FindFoundSession(uintptr_t data) const {
  for (const FoundSession* f = found_; f; f = f->next)
    if ((uintptr_t)f == data) return f;
  return nullptr;
}

// New entries go to the front, so sessions reported as A then B are chained as B then A. A name X
// with 2 of 4 players becomes the text X (2人/4人中). Without memory the session is left out of this
// pass.
void DirectPlaySession::AddFoundSession(const DpSessionDesc* desc) {
  FoundSession* entry = new (std::nothrow) FoundSession;
  if (!entry) return;
  char name[200];  // leaves room for the player counts in the 256-byte text
  SjisCopy(name, sizeof(name), desc->sessionName);
  snprintf(entry->text, sizeof(entry->text), "%s (%d人/%d人中)", name, (int)desc->currentPlayers,
           (int)desc->maxPlayers);
  entry->instance = desc->instance;
  entry->next = found_;
  found_ = entry;
}

int DirectPlaySession::EnumSessionItem(const DpSessionDesc* desc, uint32_t*, uint32_t flags, void* context) {
  if ((flags & kDpEnumSessionsTimedOut) || !desc) return 0;
  static_cast<DirectPlaySession*>(context)->AddFoundSession(desc);
  return 1;
}

// Fills one or two lines and returns how many. A failure reason shows only during a search for a
// typed address; otherwise one fixed hint is used.
int DirectPlaySession::HintLines(char lines[2][kHintLineSize]) const {
  const char* reason = nullptr;
  if (searching_ && searchAddress_[0]) {
    if (searchFailure_ == kDpErrUnknownHost) reason = kHintUnknownHost;
    if (searchFailure_ == kDpErrNoSessions) reason = kHintNoHost;
    if (searchFailure_ == kDpErrTimeout) reason = kHintNoAnswer;
  }
  if (!reason) {
    SjisCopy(lines[0], kHintLineSize, !searching_ ? kHintIdle : kHintSearching);
    return 1;
  }
  // The address a person typed may be as wide as the list or wider, and the list has no
  // horizontal scroll: the reason goes on a line of its own when the whole does not show, and
  // the address is shortened (on a character boundary) when even it alone does not.
  char address[sizeof(searchAddress_)];
  SjisCopy(address, sizeof(address), searchAddress_);
  snprintf(lines[0], kHintLineSize, "%s %s", address, reason);
  if (UiListTextFits(boundList_, lines[0])) return 1;
  // Starts with the whole address, then takes a shorter fit each turn. For 10 single-byte
  // characters it tries 10 without the ellipsis, then 9 and 8 with it. If nothing fits, the
  // shortest try stays in the line.
  for (size_t length = strlen(address); length > 0; length = SjisFitLength(address, length - 1)) {
    snprintf(lines[0], kHintLineSize, "%.*s%s", (int)length, address, length < strlen(address) ? kEllipsis : "");
    if (UiListTextFits(boundList_, lines[0])) break;
  }
  SjisCopy(lines[1], kHintLineSize, reason);
  return 2;
}

// A null handle keeps the one bound earlier, which is how the refresh calls it. The items added
// are hints with data 0, so the join button is disabled along with them.
void DirectPlaySession::ResetSessionSearchList(UiHandle list, UiHandle searchButton, UiHandle joinButton) {
  if (list) boundList_ = list;
  if (searchButton) {
    searchButton_ = searchButton;
    UiSetText(searchButton_, kTextSearch);
  }
  if (joinButton) joinButton_ = joinButton;
  UiListReset(boundList_);
  char hint[2][kHintLineSize];
  const int count = HintLines(hint);
  int index = UiListAdd(boundList_, hint[0], 0);
  if (index >= 0) UiListSelect(boundList_, index);
  for (int i = 1; i < count; i++) UiListAdd(boundList_, hint[i], 0);
  if (searching_) {
    CallStatusHook(3, kTextSearching);
  } else {
    CallStatusHook(2, kTextSearch);
  }
  UiEnable(joinButton_, 0);
  CallStatusHook(4, kTextJoin);
}

void DirectPlaySession::StopSearchTimer() {
  if (searchTimer_) UiStopTimer(searchTimer_);
  searchTimer_ = 0;
}

// Starting refreshes at once instead of waiting for the first tick. Stopping clears searching_
// before the list is reset, because the hint and the hook depend on it.
int DirectPlaySession::ToggleSessionSearch(int* searching) {
  searchFailure_ = kDpOk;
  if (!searching_) {
    searching_ = 1;
    if (searching) *searching = 1;
    UiSetText(searchButton_, kTextSearching);
    CallStatusHook(3, kTextSearching);
    StopSearchTimer();
    searchTimer_ = UiStartTimer(kSessionSearchTickMs, RefreshSessionTimerProc);
    RefreshSessionList();
    return 1;
  }
  searching_ = 0;
  if (searching) *searching = 0;
  StopSearchTimer();
  if (directPlay_) {
    DpSessionDesc desc;
    ClearDpSessionDesc(&desc);
    desc.application = application_;
    DpResult result = directPlay_->EnumSessions(&desc, 0, EnumSessionItem, this, kDpEnumSessionsStopAsync);
    if (result != kDpOk && result != kEFail) return 0;
  }
  UiSetText(searchButton_, kTextSearch);
  CallStatusHook(2, kTextSearch);
  ResetSessionSearchList(nullptr, nullptr, nullptr);
  return 1;
}

// Runs at the start of a search and on each timer tick to reread the sessions and rebuild the
// list. The callback fills found_ during EnumSessions, so found_ has to be emptied before that
// call.
int DirectPlaySession::RefreshSessionList() {
  if (joining_) return 1;  // the list keeps the session being joined until the join ends
  DpGuid selected = {};
  int hadSelection = 0;
  // The selection is remembered by instance id, since the entries and their addresses are about to
  // be freed.
  if (const FoundSession* f = FindFoundSession(UiListItemData(boundList_, UiListSelection(boundList_)))) {
    selected = f->instance;
    hadSelection = 1;
  }
  FreeFoundSessions();
  DpResult result = kDpErrUninitialized;
  if (directPlay_) {
    DpSessionDesc desc;
    ClearDpSessionDesc(&desc);
    desc.application = application_;
    result = directPlay_->EnumSessions(&desc, 0, EnumSessionItem, this, kDpEnumSessionsAll | kDpEnumSessionsAsync);
  }
  lastResult_ = result;
  // A pending connection is no failure, so the hint stays at searching and the next tick asks
  // again.
  searchFailure_ = result == kDpErrConnecting ? kDpOk : result;
  if (result == kDpErrUserCancel) {
    if (searching_) CallStatusHook(1, kTextSearch);
    return 1;
  }
  if (result != kDpOk) {
    ResetSessionSearchList(nullptr, nullptr, nullptr);
    return result == kDpErrConnecting ? 1 : 0;
  }
  if (!found_) {
    ResetSessionSearchList(nullptr, nullptr, nullptr);
    return 1;
  }
  UiListRedraw(boundList_, 0);
  UiListReset(boundList_);
  UiEnable(joinButton_, 1);
  CallStatusHook(5, kTextJoin);
  // With C and B listed in that order and B selected before, select becomes 1; when the earlier
  // session is gone it stays 0. The index comes from the list, so a refused item does not shift
  // it.
  int select = 0;
  for (const FoundSession* f = found_; f; f = f->next) {
    int index = UiListAdd(boundList_, f->text, (uintptr_t)f);
    if (index >= 0 && hadSelection && IsSameDpGuid(f->instance, selected)) select = index;
  }
  UiListSelect(boundList_, select);
  UiListRedraw(boundList_, 1);
  return 1;
}

// ---------------------------------------------------------------- host and join

void DirectPlaySession::CreatePlayerObjects() {
  delete player_;
  delete interface_;
  interface_ = new DirectPlayInterface;
  interface_->SetInterfacePointer(directPlay_);
  player_ = new DirectPlayPlayer;
  player_->BindPlayerInterface(interface_);
}

// A null name takes the computer's name, and the name is stored even when no provider is ready. On
// 0, lastResult_ holds the failure of the open or of the player; without a provider it is
// unchanged.
int DirectPlaySession::HostDirectPlaySession(int maxPlayers, const char* name) {
  if (!name) name = UiComputerName();
  SjisCopy(sessionName_, sizeof(sessionName_), name ? name : "");
  if (!directPlay_) return 0;
  DpSessionDesc desc;
  ClearDpSessionDesc(&desc);
  desc.flags = kDpSessionDirectPlayProtocol | kDpSessionKeepAlive | kDpSessionMigrateHost;
  desc.application = application_;
  desc.maxPlayers = (uint32_t)maxPlayers;
  memcpy(desc.sessionName, sessionName_, sizeof(desc.sessionName));
  lastResult_ = directPlay_->Open(&desc, kDpOpenCreate);
  if (lastResult_ != kDpOk) return 0;
  host_ = 1;
  CreatePlayerObjects();
  const int created = player_->CreateOwnPlayer(playerName_, receiveEvent_, nullptr, 0, kDpPlayerServer);
  lastResult_ = created ? kDpOk : PlayerFailure();
  return created;
}

// Makes sure a failed creation is reported as an error: 0, a positive value or -1 becomes
// kDpErrCantCreatePlayer, and other negative results pass unchanged.
DpResult DirectPlaySession::PlayerFailure() const {
  const DpResult result = player_ ? player_->GetPlayerLastResult() : kEFail;
  return result >= 0 || result == -1 ? kDpErrCantCreatePlayer : result;  // -1: no call was made
}

// Common end of both ways to join, to be called once Open has succeeded. If the session's name
// cannot be read, the old sessionName_ stays and the player is still created.
DpResult DirectPlaySession::FinishJoin() {
  host_ = 0;
  CreatePlayerObjects();
  if (interface_->ReadSessionDesc() == kDpOk && interface_->GetSessionDescBuffer())
    SjisCopy(sessionName_, sizeof(sessionName_), interface_->GetSessionDescBuffer()->sessionName);
  if (player_->CreateOwnPlayer(playerName_, receiveEvent_, nullptr, 0, 0)) return lastResult_ = kDpOk;
  return lastResult_ = PlayerFailure();
}

// Without a selected session it returns 1 with *ok at 0; a failed open or player gives 0 for both.
int DirectPlaySession::JoinDirectPlaySession(int* ok) {
  if (ok) *ok = 0;
  const FoundSession* found = FindFoundSession(UiListItemData(boundList_, UiListSelection(boundList_)));
  if (!found) return 1;
  if (!directPlay_) return 0;
  DpSessionDesc desc;
  ClearDpSessionDesc(&desc);
  desc.instance = found->instance;
  desc.application = application_;
  lastResult_ = directPlay_->Open(&desc, kDpOpenJoin);
  if (lastResult_ != kDpOk) return 0;
  const int created = FinishJoin() == kDpOk;
  if (ok) *ok = created;
  return created;
}

// joinDesc_ keeps the instance id, so later polls do not need the list entry. Setting joining_
// also holds the list still, and the first open attempt is made right here.
DpResult DirectPlaySession::BeginJoinDirectPlaySession() {
  CancelJoinDirectPlaySession();
  const FoundSession* found = FindFoundSession(UiListItemData(boundList_, UiListSelection(boundList_)));
  if (!found) return lastResult_ = kDpErrNoSessions;
  if (!directPlay_) return lastResult_ = kDpErrUninitialized;
  ClearDpSessionDesc(&joinDesc_);
  joinDesc_.instance = found->instance;
  joinDesc_.application = application_;
  joining_ = 1;
  return ContinueJoinDirectPlaySession();
}

// To be called repeatedly while it answers kDpErrConnecting. Any other answer from Open ends the
// join and lets the list refresh again. Called right after a cancel it answers kDpErrUserCancel,
// and with no join pending otherwise kEFail.
DpResult DirectPlaySession::ContinueJoinDirectPlaySession() {
  if (!joining_) return lastResult_ == kDpErrUserCancel ? kDpErrUserCancel : kEFail;
  lastResult_ = directPlay_ ? directPlay_->Open(&joinDesc_, kDpOpenJoin | kDpOpenReturnStatus) : kDpErrUninitialized;
  if (lastResult_ == kDpErrConnecting) return lastResult_;
  joining_ = 0;
  if (lastResult_ != kDpOk) return lastResult_;
  const DpResult created = FinishJoin();
  if (created != kDpOk) {
    directPlay_->Close();  // joined without a player: leave, so that a new try can join again
    lastResult_ = created;
  }
  return created;
}

// Closing drops the pending open. With no join pending nothing happens, so an open session is left
// alone.
void DirectPlaySession::CancelJoinDirectPlaySession() {
  if (!joining_) return;
  joining_ = 0;
  if (directPlay_) directPlay_->Close();
  lastResult_ = kDpErrUserCancel;
}

int DirectPlaySession::SetSessionJoinable(int open, int maxPlayers) {
  if (!host_ || !interface_) return 0;
  if (interface_->ReadSessionDesc() != kDpOk || !interface_->GetSessionDescBuffer()) return 0;
  // Works on a copy, so the edit does not touch the interface's buffer; flags other than
  // kDpSessionJoinDisabled are kept as read.
  DpSessionDesc desc = *interface_->GetSessionDescBuffer();
  desc.maxPlayers = (uint32_t)maxPlayers;
  if (open) {
    desc.flags &= ~kDpSessionJoinDisabled;
  } else {
    desc.flags |= kDpSessionJoinDisabled;
  }
  directPlay_->SetSessionDesc(&desc, 0);
  return 1;
}

// ---------------------------------------------------------------- lobby

DpResult DirectPlaySession::ConnectThroughLobby() {
  // Returns 0 when connected, 1 when the program goes on without a lobby, and kEFail when a lobby
  // launch went wrong. After 0, CreateLobbyPlayer makes the player; after kEFail, lobby_ is kept
  // until it is released or replaced.
  delete lobby_;
  lobby_ = new DirectPlayLobby;
  DpResult created = lobby_->CreateLobbyInterface();
  if (created != kDpOk) {
    ShowLobbyBox(created == kENoInterface ? "DIRECT PLAY NOT INSTALL" : "DIRECT PLAY ERROR");
    delete lobby_;
    lobby_ = nullptr;
    return 1;
  }
  DpResult read = lobby_->ReadConnectionSettings();
  if (read == kDpErrNotLobbied) {
    lobby_->ReleaseLobby();
    delete lobby_;
    lobby_ = nullptr;
    return 1;
  }
  if (read != kDpOk || !lobby_->GetConnectionSettingsBuffer()) {
    ShowLobbyBox("DIRECT LOBBY ERROR");
    return kEFail;
  }
  DpLobbyConnection* settings = lobby_->GetConnectionSettingsBuffer();
  // The lobby's own flags and player limit are replaced in its buffer, and the write below hands
  // them back before connecting.
  settings->session.flags = kDpSessionKeepAlive | kDpSessionMigrateHost;
  settings->session.maxPlayers = 4;
  if (lobby_->WriteConnectionSettings() != kDpOk) {
    ShowLobbyBox("DIRECT LOBBY ERROR SETCONNECTING");
    return kEFail;
  }
  // The host connects directly; a joining player goes through the dialog first and connects when
  // it answers kDpOk.
  if (lobby_->IsLobbyHostConnection()) {
    if (lobby_->LobbyConnectEx(0) == kDpOk) {
      host_ = 1;
      return 0;
    }
  } else if (lobby_->ShowLobbyConnectDialog() == kDpOk) {
    host_ = 0;
    if (lobby_->LobbyConnectEx(0) == kDpOk) return 0;
  }
  return kEFail;
}

DpResult DirectPlaySession::CreateLobbyPlayer() {
  if (!lobby_) return kEFail;
  // directPlay_ takes over this object. The old one is released once the new one is in hand, so a
  // failed take changes nothing.
  DirectPlayObject* object = lobby_->TakeLobbyDirectPlay();
  if (!object) return kEFail;
  ReleaseDirectPlayObject(directPlay_);
  directPlay_ = object;
  CreatePlayerObjects();
  char name[kDpShortNameSize] = {};
  lobby_->GetLobbyPlayerName(name);
  name[sizeof(name) - 1] = 0;
  // Room for 16 bytes and the terminator: a 19-byte lobby name is cut to 16 at most.
  char cut[17];
  SjisCopy(cut, sizeof(cut), name);
  SetDirectPlayPlayerName(cut);
  const uint32_t flags = lobby_->IsLobbyHostConnection() ? kDpPlayerServer : 0;
  return player_->CreateOwnPlayer(playerName_, receiveEvent_, nullptr, 0, flags) ? kDpOk : kEFail;
}
