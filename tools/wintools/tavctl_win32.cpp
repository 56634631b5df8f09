// tavctl -- drives the programs' windows from test scripts under Wine, where no window manager
// routes clicks and keys: finds windows by class or title, posts commands, sets and reads
// control texts.
//
//   tavctl wait <window> [seconds]            exit 0 once the window exists
//   tavctl gone <window> [seconds]            exit 0 once it no longer exists or is hidden
//   tavctl close <window>                     post WM_CLOSE
//   tavctl command <window> <id>              post WM_COMMAND id
//   tavctl post <window> <message> <wParam> <lParam>
//   tavctl click <window> <control id>        press a button of a dialog
//   tavctl settext <window> <control id> <text>
//   tavctl gettext <window> [control id]      print the text
//   tavctl list                               print the top-level windows
//   tavctl client <window>                    print the client area on the screen: x y width height
//   tavctl popups                             print the client area of each popup menu shown,
//                                             the one on top first
//   tavctl rect <window> [control id]         print the window's (or control's) screen rectangle
//   tavctl move <window> <x> <y>              move the window (where no window manager lets a drag move it)
//   tavctl shown <window>                     exit 0 when the window is visible
//   tavctl items <window> <control id>        print a list or combo box's item texts, one a line
//   tavctl itemrect <window> <control id> <n> print item n's screen rectangle (of a combo box, in
//                                             its dropped list)
//   tavctl dialogtexts <title> <control id>   print that control's text in every visible dialog
//                                             of the title, one a line (the timed notice keeps
//                                             the line it paints in control 1100)
// and, asked of the game through its state query (display/state_query.h), which only a game
// started for tests answers (exit 1 with a complaint otherwise):
//   tavctl hex <x> <y>                        print the screen point at the middle of map hex
//                                             (x, y); exit 3 when the view does not show it or
//                                             another window covers it there
//   tavctl game                               print the turn, nation, phase, the selected hex,
//                                             the order in progress, the view geometry and the
//                                             turn limit, each value after its name
//   tavctl party <index>                      print a party's record
//   tavctl nation <n>                         print a nation's funds, market rate, controller and
//                                             turn of its fall
//   tavctl cell <x> <y>                       print a map cell
//   tavctl site <index>                       print a site's kind, owner, place and storage
//   tavctl label <row>                        print a label row's target, place and comment
//   tavctl forces                             print the turn, nation and phase, then every
//                                             party in play ("party I weapon W x X y Y strength
//                                             S fuel F flags 0xFFFF"), every site in use ("site
//                                             I kind K owner O"), every label in use ("label R
//                                             target T x X y Y owner O breached B comment C")
//                                             and every nation's funds
//                                             ("nation N funds F")
//   tavctl reach <x> <y>                      print 1 when the hex lies in the range shown
//   tavctl opening                            print the opening's state, its tick count,
//                                             whether its movie is open, how the movie ended
//                                             and the clicks it took while open ("state S tick
//                                             T movie 0|1 ended E movieclicks N", E one of no
//                                             (not yet), click, itself, key, closed, nomovie);
//                                             exit 1 when none plays, printing "ended E
//                                             movieclicks N" of the last one if one has played
//   tavctl serve                              run the commands of standard input (see Serve)
//   tavctl hold                               keep the session's desktop: print "holding" once
//                                             it is there, then wait until ended
//   tavctl drives                             print the drives a program sees ("C: Z:"); exit 1
//                                             when it sees none
//   tavctl viewcount <window>                 print how many items the list view inside the
//                                             window shows (a file dialog's folder view)
//   tavctl control <window> <control id>      print a control on the screen: x y width height enabled
//   tavctl seen <window> [seconds]            print "watching", then exit 0 once the window has been
//                                             visible (a short one too)
//   tavctl press <window> <control id>        press a button as a click does (a check box toggles)
//   tavctl select <window> <control id> <n>   choose item n of a combo box, as a person's choice does
// <window> is a class name or a title; "#dialog:<title>" finds a dialog by its title. A title
// or class that no top-level window has is looked for among the child windows (MDI children,
// the map view's drawing child).
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "dialogs/opening_sequence_win32.h"
#include "display/state_query.h"

namespace {

struct ChildSearch {
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchChildTitle(HWND w, LPARAM lParam) {
  ChildSearch* search = (ChildSearch*)lParam;
  char title[256], cls[128];
  GetWindowTextA(w, title, sizeof title);
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(title, search->title) != 0 && strcmp(cls, search->title) != 0) return TRUE;
  search->found = w;
  return FALSE;
}

BOOL CALLBACK SearchTopLevelChildren(HWND w, LPARAM lParam) {
  EnumChildWindows(w, MatchChildTitle, lParam);
  return ((ChildSearch*)lParam)->found ? FALSE : TRUE;
}

// The first visible top-level window, in z-order, whose class or title is the name.
BOOL CALLBACK MatchShownTopLevel(HWND w, LPARAM lParam) {
  if (!IsWindowVisible(w)) return TRUE;
  return MatchChildTitle(w, lParam);
}

// A visible dialog of the title, the one on top first.
BOOL CALLBACK MatchShownDialog(HWND w, LPARAM lParam) {
  ChildSearch* search = (ChildSearch*)lParam;
  char title[256], cls[16];
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  if (!IsWindowVisible(w) || strcmp(cls, "#32770") != 0 || strcmp(title, search->title) != 0) return TRUE;
  search->found = w;
  return FALSE;
}

// A visible window comes first: the game keeps hidden dialogs (the transfer progress, the wait
// dialog) for its whole run, and a name must name the dialog a person sees, not one of those.
HWND FindByName(const char* name) {
  if (strncmp(name, "#dialog:", 8) == 0) {
    ChildSearch dialog = {name + 8, nullptr};
    EnumWindows(MatchShownDialog, (LPARAM)&dialog);
    return dialog.found ? dialog.found : FindWindowA("#32770", name + 8);
  }
  ChildSearch shown = {name, nullptr};
  EnumWindows(MatchShownTopLevel, (LPARAM)&shown);
  if (shown.found) return shown.found;
  HWND w = FindWindowA(name, nullptr);
  if (!w) w = FindWindowA(nullptr, name);
  if (!w) {
    ChildSearch search = {name, nullptr};
    EnumWindows(SearchTopLevelChildren, (LPARAM)&search);
    w = search.found;
  }
  return w;
}

// Prints where the window's client area is on the screen; 0, or 1 when that cannot be read.
int PrintClientArea(HWND w) {
  RECT r;
  POINT origin = {0, 0};
  if (!GetClientRect(w, &r) || !ClientToScreen(w, &origin)) return 1;
  printf("%ld %ld %ld %ld\n", (long)origin.x, (long)origin.y, (long)r.right, (long)r.bottom);
  return 0;
}

// Prints a rectangle of the screen: x y width height.
void PrintRect(const RECT& r) {
  printf("%ld %ld %ld %ld\n", (long)r.left, (long)r.top, (long)(r.right - r.left), (long)(r.bottom - r.top));
}

int IsComboBox(HWND w) {
  char cls[64];
  GetClassNameA(w, cls, sizeof cls);
  return _stricmp(cls, "ComboBox") == 0;
}

// The item texts are asked for in UTF-16, which Wine carries between processes whole, and
// printed in the system's code page like every other text here.
int PrintItems(HWND list) {
  const int combo = IsComboBox(list);
  LRESULT count = SendMessageW(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  if (count < 0) return 1;
  for (LRESULT i = 0; i < count; i++) {
    wchar_t wide[512] = {};
    char text[1024] = {};
    LRESULT length = SendMessageW(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, (WPARAM)i, 0);
    if (length >= 0 && length < 511) SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, (WPARAM)i, (LPARAM)wide);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    printf("%s\n", text);
  }
  return 0;
}

// Item n of a list box, or of a combo box's dropped list, on the screen.
int PrintItemRect(HWND list, int n) {
  if (IsComboBox(list)) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    HWND dropped = GetComboBoxInfo(list, &info) ? info.hwndList : nullptr;
    if (!dropped) dropped = FindWindowA("ComboLBox", nullptr);  // another process's combo box
    if (!dropped || !IsWindowVisible(dropped)) return 1;
    list = dropped;
  }
  RECT r;
  if (SendMessageA(list, LB_GETITEMRECT, (WPARAM)n, (LPARAM)&r) == LB_ERR) return 1;
  MapWindowPoints(list, nullptr, (POINT*)&r, 2);
  PrintRect(r);
  return 0;
}

// ---- The game's state query ----

HWND g_game = nullptr;  // the main frame that answers
UINT g_query = 0;

int Query(int item, int32_t argument, int32_t* value) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(g_game, g_query, (WPARAM)item, (LPARAM)argument, SMTO_ABORTIFHUNG, 10000, &result))
    return 0;
  *value = (int32_t)result;
  return *value != -1;
}

// Fills `out` with `size` bytes of a table record; 1, or 0 when the game does not answer.
int ReadRecord(int table, int record, void* out, int size) {
  unsigned char* bytes = (unsigned char*)out;
  for (int i = 0; i < size; i++) {
    int32_t value;
    if (!Query(kQueryTableByte, MakeTableByteQuery(table, record, i), &value)) return 0;
    bytes[i] = (unsigned char)value;
  }
  return 1;
}

int Field(int item, int field) {
  int32_t value = -1;
  Query(item, field, &value);
  return (int)value;
}

// The screen point at the middle of map hex (x, y), laid out as the view lays out hexes.
int PrintHexPoint(int x, int y) {
  const int ox = Field(kQueryView, kViewOriginColumn), oy = Field(kQueryView, kViewOriginRow);
  const int w = Field(kQueryView, kViewHexWidth);
  const int columns = Field(kQueryView, kViewVisibleColumns), rows = Field(kQueryView, kViewVisibleRows);
  HWND child = nullptr;
  ChildSearch search = {"ZrViewMapClass", nullptr};
  EnumChildWindows(g_game, MatchChildTitle, (LPARAM)&search);
  child = search.found;
  if (w <= 0 || !child) {
    fprintf(stderr, "tavctl: no map view\n");
    return 1;
  }
  if (x < ox || x >= ox + columns || y < oy || y >= oy + rows) {
    fprintf(stderr, "tavctl: hex %d,%d is outside the view (origin %d,%d, %d x %d hexes)\n", x, y, ox, oy, columns, rows);
    return 3;
  }
  const int column = x - ox, row = y - oy;
  POINT p = {column * w + ((row & 1) ? w / 2 : 0) + w / 2, row * (w - w / 4) + w / 2};
  ClientToScreen(child, &p);
  HWND under = WindowFromPoint(p);
  printf("%ld %ld\n", (long)p.x, (long)p.y);
  if (under != child) {
    char cls[128] = "";
    if (under) GetClassNameA(under, cls, sizeof cls);
    fprintf(stderr, "tavctl: hex %d,%d is covered by %s\n", x, y, cls);
    return 3;
  }
  return 0;
}

int PrintGame() {
  GameHeader header;
  if (!ReadRecord(kQueryHeader, 0, &header, sizeof header)) return 1;
  printf("turn %d nation %d phase %d selectedx %d selectedy %d selectedunit %d state %d mode %d party %d originx %d "
         "originy %d pointedx %d pointedy %d viewcolumn %d viewrow %d hexwidth %d columns %d rows %d limit %d "
         "localbusy %d remotebusy %d steppending %d stepqueued %d waiting %d active %d idlepasses %d "
         "marketnotices %d\n",
         header.turn, header.nationInCharge, header.phase, Field(kQuerySelection, 0), Field(kQuerySelection, 1),
         Field(kQuerySelection, 2), Field(kQueryOrder, kOrderFieldState), Field(kQueryOrder, kOrderFieldMode),
         Field(kQueryOrder, kOrderFieldParty), Field(kQueryOrder, kOrderFieldOriginX),
         Field(kQueryOrder, kOrderFieldOriginY), Field(kQueryOrder, kOrderFieldPointedX),
         Field(kQueryOrder, kOrderFieldPointedY), Field(kQueryView, kViewOriginColumn),
         Field(kQueryView, kViewOriginRow), Field(kQueryView, kViewHexWidth), Field(kQueryView, kViewVisibleColumns),
         Field(kQueryView, kViewVisibleRows), header.turnLimit, Field(kQueryPlay, kPlayFieldLocalBusy),
         Field(kQueryPlay, kPlayFieldRemoteBusy), Field(kQueryPlay, kPlayFieldStepPending),
         Field(kQueryPlay, kPlayFieldStepQueued), Field(kQueryPlay, kPlayFieldWaiting),
         Field(kQueryPlay, kPlayFieldFrameActive), Field(kQueryPlay, kPlayFieldIdlePasses),
         Field(kQueryPlay, kPlayFieldMarketNotices));
  return 0;
}

int PrintParty(int index) {
  PartyRecord p;
  if (!ReadRecord(kQueryParties, index, &p, sizeof p)) return 1;
  printf("%s\n", FormatPartyState(p).c_str());
  return 0;
}

int PrintNation(int nation) {
  NationRecord n;
  if (!ReadRecord(kQueryNations, nation, &n, sizeof n)) return 1;
  printf("%s\n", FormatNationState(n).c_str());
  return 0;
}

int PrintCell(int x, int y) {
  HexCell c;
  if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize || !ReadRecord(kQueryCells, y * kMapSize + x, &c, sizeof c))
    return 1;
  printf("party %d site %d terrain %d owner %d\n", c.party, c.site, c.terrain, c.owner);
  return 0;
}

int PrintSite(int index) {
  SiteRecord s;
  if (!ReadRecord(kQuerySites, index, &s, sizeof s)) return 1;
  printf("kind %d owner %d x %d y %d capacity %d stored %s\n", s.kind, s.owner, s.x, s.y, s.capacity,
         FormatIndexList(s.stored, kSiteStoreSlots).c_str());
  return 0;
}

int PrintLabel(int row) {
  LabelRecord l;
  if (!ReadRecord(kQueryLabels, row, &l, sizeof l)) return 1;
  l.comment[sizeof l.comment - 1] = 0;
  printf("target %d x %d y %d owner %d comment %s\n", l.target, l.x, l.y, l.owner, l.comment);
  return 0;
}

// Reads `count` bytes from `offset` of a table record into `out`; 1, or 0 when the game does not
// answer.
int ReadBytes(int table, int record, int offset, unsigned char* out, int count) {
  for (int k = 0; k < count; k++) {
    int32_t value;
    if (!Query(kQueryTableByte, MakeTableByteQuery(table, record, offset + k), &value)) return 0;
    out[k] = (unsigned char)value;
  }
  return 1;
}

// What two machines of a network game must agree on, one line each: every party in play (its
// weapon, where it stands, its strength, fuel and flags), every site's owner, every label in use
// (what it is on, where, whose, whether breached, and its comment, which travels with the
// label's change) and every nation's funds. Only the bytes needed are asked for.
int PrintForces() {
  GameHeader header;
  if (!ReadRecord(kQueryHeader, 0, &header, sizeof header)) return 1;
  printf("turn %d nation %d phase %d\n", header.turn, header.nationInCharge, header.phase);
  for (int i = 0; i < kPartyCount; i++) {
    int32_t weapon;
    if (!Query(kQueryTableByte, MakeTableByteQuery(kQueryParties, i, offsetof(PartyRecord, weapon)), &weapon)) return 1;
    if (weapon == 255) continue;
    // strength, x, y, fuel (2 bytes), flags (2 bytes), little-endian as the record keeps them
    unsigned char b[7];
    static_assert(offsetof(PartyRecord, flags) == offsetof(PartyRecord, strength) + 5, "strength to flags in a row");
    if (!ReadBytes(kQueryParties, i, offsetof(PartyRecord, strength), b, 7)) return 1;
    printf("party %d weapon %d x %d y %d strength %d fuel %d flags 0x%04x\n", i, (int)weapon, b[1], b[2], b[0],
           (int)(int16_t)(b[3] | b[4] << 8), b[5] | b[6] << 8);
  }
  for (int i = 0; i < kSiteCount; i++) {
    unsigned char b[3];  // kind, owner, x
    static_assert(offsetof(SiteRecord, x) == offsetof(SiteRecord, kind) + 2, "kind, owner, x in a row");
    if (!ReadBytes(kQuerySites, i, offsetof(SiteRecord, kind), b, 3)) return 1;
    if (b[2] == 255) continue;  // a free row
    printf("site %d kind %d owner %d\n", i, b[0], b[1]);
  }
  for (int i = 0; i < kLabelCount; i++) {
    unsigned char target[2], place[2], owner, breached;
    if (!ReadBytes(kQueryLabels, i, offsetof(LabelRecord, target), target, 2) ||
        !ReadBytes(kQueryLabels, i, offsetof(LabelRecord, x), place, 2) ||
        !ReadBytes(kQueryLabels, i, offsetof(LabelRecord, owner), &owner, 1) ||
        !ReadBytes(kQueryLabels, i, offsetof(LabelRecord, breached), &breached, 1))
      return 1;
    const int on = target[0] | target[1] << 8;
    if (on == 255) continue;  // a free row
    char comment[sizeof(LabelRecord::comment)];
    if (!ReadBytes(kQueryLabels, i, offsetof(LabelRecord, comment), (unsigned char*)comment, sizeof comment)) return 1;
    comment[sizeof comment - 1] = 0;
    printf("label %d target %d x %d y %d owner %d breached %d comment %s\n", i, on, place[0], place[1], owner, breached,
           comment);
  }
  for (int n = 1; n <= kNationCount; n++) {
    unsigned char funds[4];
    if (!ReadBytes(kQueryNations, n, offsetof(NationRecord, funds), funds, 4)) return 1;
    printf("nation %d funds %ld\n", n, (long)(int32_t)(funds[0] | funds[1] << 8 | funds[2] << 16 | (uint32_t)funds[3] << 24));
  }
  return 0;
}

// The word for an OpeningMovieEnd.
const char* MovieEndWord(int32_t end) {
  switch (end) {
    case kMovieEndNotYet: return "no";
    case kMovieEndClick: return "click";
    case kMovieEndItself: return "itself";
    case kMovieEndKey: return "key";
    case kMovieEndClosed: return "closed";
    case kMovieEndNoMovie: return "nomovie";
    default: return "?";
  }
}

// The opening's line; 0, or 1 when none plays (after the last one's movie end, if one played).
int PrintOpening() {
  int32_t end, clicks;
  // The movie's end first: read before the state, it never says more than the state shows (the
  // movie may close between the two questions, never open again).
  const int ended =
      Query(kQueryOpening, kOpeningFieldMovieEnd, &end) && Query(kQueryOpening, kOpeningFieldMovieClicks, &clicks);
  int32_t state, tick, movie;
  if (!ended || !Query(kQueryOpening, kOpeningFieldState, &state) || !Query(kQueryOpening, kOpeningFieldTick, &tick) ||
      !Query(kQueryOpening, kOpeningFieldMovie, &movie)) {
    if (ended) printf("ended %s movieclicks %d\n", MovieEndWord(end), (int)clicks);
    return 1;
  }
  printf("state %d tick %d movie %d ended %s movieclicks %d\n", (int)state, (int)tick, (int)movie, MovieEndWord(end),
         (int)clicks);
  return 0;
}

// The verbs that ask the game; 2 for an unknown verb.
int AskGame(int argc, char** argv) {
  const char* verb = argv[1];
  static const char* const kVerbs[] = {"game", "hex", "party", "nation", "cell", "site", "label", "reach", "forces",
                                       "opening"};
  int known = 0;
  for (const char* v : kVerbs) known |= !strcmp(verb, v);
  if (!known) return 2;
  g_game = FindWindowA("ZrMainFrameWinClass", nullptr);
  g_query = RegisterWindowMessageA(kStateQueryMessageName);
  if (!g_game || !g_query) {
    fprintf(stderr, "tavctl: no game running\n");
    return 1;
  }
  int32_t probe = 0;
  if (!Query(kQueryProbe, 0, &probe) || probe != kStateQueryProbeAnswer) {
    fprintf(stderr, "tavctl: the game does not answer the state query (started without %s=1)\n", kStateQuerySwitch);
    return 1;
  }
  const int a = argc > 2 ? atoi(argv[2]) : 0, b = argc > 3 ? atoi(argv[3]) : 0;
  if (!strcmp(verb, "game")) return PrintGame();
  if (!strcmp(verb, "forces")) return PrintForces();
  if (!strcmp(verb, "hex") && argc > 3) return PrintHexPoint(a, b);
  if (!strcmp(verb, "party") && argc > 2) return PrintParty(a);
  if (!strcmp(verb, "nation") && argc > 2) return PrintNation(a);
  if (!strcmp(verb, "cell") && argc > 3) return PrintCell(a, b);
  if (!strcmp(verb, "site") && argc > 2) return PrintSite(a);
  if (!strcmp(verb, "label") && argc > 2) return PrintLabel(a);
  if (!strcmp(verb, "opening")) return PrintOpening();
  if (!strcmp(verb, "reach") && argc > 3) {
    int32_t value;
    if (!Query(kQueryReached, (a & 0xFF) | (b & 0xFF) << 8, &value)) return 1;
    printf("%d\n", (int)value);
    return 0;
  }
  return 2;
}

BOOL CALLBACK PrintPopupMenu(HWND w, LPARAM) {
  char cls[16];
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "#32768") == 0 && IsWindowVisible(w)) PrintClientArea(w);
  return TRUE;
}

BOOL CALLBACK ListWindow(HWND w, LPARAM) {
  char cls[128], title[256];
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  printf("%p %s \"%s\"%s\n", (void*)w, cls, title, IsWindowVisible(w) ? " visible" : "");
  return TRUE;
}

// Prints where a control is on the screen and whether it is enabled; 0, or 1 without it.
int PrintControl(HWND control) {
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return 1;
  printf("%ld %ld %ld %ld %d\n", (long)r.left, (long)r.top, (long)(r.right - r.left), (long)(r.bottom - r.top),
         IsWindowEnabled(control) ? 1 : 0);
  return 0;
}

struct DialogTexts {
  const char* title;
  int id;
  int found;
};

BOOL CALLBACK PrintDialogText(HWND w, LPARAM lParam) {
  DialogTexts* want = (DialogTexts*)lParam;
  char cls[16], title[256], text[1024] = "";
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  if (strcmp(cls, "#32770") != 0 || strcmp(title, want->title) != 0 || !IsWindowVisible(w)) return TRUE;
  if (HWND control = GetDlgItem(w, want->id)) SendMessageA(control, WM_GETTEXT, sizeof text, (LPARAM)text);
  printf("%s\n", text);
  want->found++;
  return TRUE;
}

// Polls every 5 ms: 0 once a window of the name has been visible. Says "watching" first, so that
// a script can press the key that shows the window only once the watcher looks.
int Seen(const char* name, int seconds) {
  printf("watching\n");
  fflush(stdout);
  for (int i = 0; i < seconds * 200; i++) {
    HWND w = FindByName(name);
    if (w && IsWindowVisible(w)) return 0;
    Sleep(5);
  }
  return 1;
}

// Keeps the session's desktop: Wine closes it a moment after the last program that used it ends
// and starts it again beside the next program that needs it, where its start may fail and take
// that program's windows with it. Asking for the desktop window makes this process one of its
// users (and starts the desktop if need be); it then says so and waits until it is ended (the
// lane's end stops the Wine server, and every program with it).
int HoldDesktop() {
  GetDesktopWindow();
  printf("holding\n");
  fflush(stdout);
  for (;;) Sleep(INFINITE);
}

// The drives as a program sees them (GetLogicalDrives): "C: Z:", in order. A Wine prefix whose
// drive service never ran shows none, and a file dialog then lists no drive. 0, or 1 with none.
int PrintDrives() {
  const DWORD mask = GetLogicalDrives();
  char line[26 * 3 + 1] = "";
  int length = 0;
  for (int i = 0; i < 26; i++) {
    if (!(mask & (1u << i))) continue;
    length += snprintf(line + length, sizeof line - length, "%s%c:", length ? " " : "", 'A' + i);
  }
  printf("%s\n", line);
  return mask ? 0 : 1;
}

BOOL CALLBACK FindListView(HWND w, LPARAM lParam) {
  char cls[32];
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, WC_LISTVIEWA) != 0) return TRUE;
  *(HWND*)lParam = w;
  return FALSE;
}

// Prints how many items the first list view among the window's children holds; 0, or 1 when it
// has none.
int PrintViewCount(HWND w) {
  HWND view = nullptr;
  EnumChildWindows(w, FindListView, (LPARAM)&view);
  if (!view) return 1;
  printf("%ld\n", (long)SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
  return 0;
}

int Wait(const char* name, int seconds, bool present) {
  for (int i = 0; i < seconds * 10; i++) {
    HWND w = FindByName(name);
    // A hidden window is gone for a person; any window, shown or not yet, is there.
    if (present ? w != nullptr : (!w || !IsWindowVisible(w))) return 0;
    Sleep(100);
  }
  return 1;
}

}  // namespace

// One command: argv[1] is the verb. Returns the exit status the command line would give.
int RunCommand(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* verb = argv[1];
  if (!strcmp(verb, "list")) return EnumWindows(ListWindow, 0) ? 0 : 1;
  if (!strcmp(verb, "hold")) return HoldDesktop();
  if (!strcmp(verb, "drives")) return PrintDrives();
  if (!strcmp(verb, "popups")) return EnumWindows(PrintPopupMenu, 0) ? 0 : 1;
  const int asked = AskGame(argc, argv);
  if (asked != 2) return asked;
  if (argc < 3) return 2;
  if (!strcmp(verb, "dialogtexts") && argc > 3) {
    DialogTexts want = {argv[2], atoi(argv[3]), 0};
    EnumWindows(PrintDialogText, (LPARAM)&want);
    return want.found ? 0 : 1;
  }
  if (!strcmp(verb, "wait")) return Wait(argv[2], argc > 3 ? atoi(argv[3]) : 30, true);
  if (!strcmp(verb, "gone")) return Wait(argv[2], argc > 3 ? atoi(argv[3]) : 30, false);
  if (!strcmp(verb, "seen")) return Seen(argv[2], argc > 3 ? atoi(argv[3]) : 30);
  HWND w = FindByName(argv[2]);
  if (!w) {
    fprintf(stderr, "tavctl: no window %s\n", argv[2]);
    return 1;
  }
  if (!strcmp(verb, "client")) return PrintClientArea(w);
  if (!strcmp(verb, "shown")) return IsWindowVisible(w) ? 0 : 1;
  if (!strcmp(verb, "viewcount")) return PrintViewCount(w);
  if (!strcmp(verb, "rect")) {
    HWND target = argc > 3 ? GetDlgItem(w, atoi(argv[3])) : w;
    RECT r;
    if (!target || !GetWindowRect(target, &r)) return 1;
    PrintRect(r);
    return 0;
  }
  if (!strcmp(verb, "items") && argc > 3) {
    HWND list = GetDlgItem(w, atoi(argv[3]));
    return list ? PrintItems(list) : 1;
  }
  if (!strcmp(verb, "itemrect") && argc > 4) {
    HWND list = GetDlgItem(w, atoi(argv[3]));
    return list ? PrintItemRect(list, atoi(argv[4])) : 1;
  }
  if (!strcmp(verb, "move") && argc > 4) {
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    return SetWindowPos(w, nullptr, atoi(argv[3]), atoi(argv[4]), 0, 0, flags) ? 0 : 1;
  }
  if (!strcmp(verb, "control") && argc > 3) return PrintControl(GetDlgItem(w, atoi(argv[3])));
  if (!strcmp(verb, "close")) return PostMessageA(w, WM_CLOSE, 0, 0) ? 0 : 1;
  if (!strcmp(verb, "command") && argc > 3) return PostMessageA(w, WM_COMMAND, (WPARAM)atoi(argv[3]), 0) ? 0 : 1;
  if (!strcmp(verb, "post") && argc > 5)
    return PostMessageA(w, (UINT)strtoul(argv[3], nullptr, 0), (WPARAM)strtoul(argv[4], nullptr, 0),
                        (LPARAM)strtol(argv[5], nullptr, 0))
               ? 0
               : 1;
  if (!strcmp(verb, "click") && argc > 3) {
    int id = atoi(argv[3]);
    HWND control = GetDlgItem(w, id);
    return PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control) ? 0 : 1;
  }
  if (!strcmp(verb, "press") && argc > 3) {
    HWND control = GetDlgItem(w, atoi(argv[3]));
    if (!control) return 1;
    SendMessageA(control, BM_CLICK, 0, 0);
    return 0;
  }
  if (!strcmp(verb, "select") && argc > 4) {
    const int id = atoi(argv[3]);
    HWND control = GetDlgItem(w, id);
    if (!control || SendMessageA(control, CB_SETCURSEL, (WPARAM)atoi(argv[4]), 0) == CB_ERR) return 1;
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)control);
    return 0;
  }
  if (!strcmp(verb, "settext") && argc > 4) {
    HWND control = GetDlgItem(w, atoi(argv[3]));
    return control && SendMessageA(control, WM_SETTEXT, 0, (LPARAM)argv[4]) ? 0 : 1;
  }
  if (!strcmp(verb, "gettext")) {
    HWND target = argc > 3 ? GetDlgItem(w, atoi(argv[3])) : w;
    char text[1024] = {};
    SendMessageA(target, WM_GETTEXT, sizeof text, (LPARAM)text);
    printf("%s\n", text);
    return 0;
  }
  return 2;
}

// Serves commands read from standard input, one a line, its arguments separated by the unit
// separator 0x1F (so that titles and texts may hold blanks) and written in UTF-8; after each
// command's output a line "@@ <status>". One process then answers a whole script's questions.
int Serve() {
  static char line[4096];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\r\n")] = 0;
    wchar_t wide[4096];
    static char local[8192];
    if (!MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, 4096) ||
        !WideCharToMultiByte(CP_ACP, 0, wide, -1, local, sizeof local, nullptr, nullptr))
      local[0] = 0;
    char* args[32] = {(char*)"tavctl"};
    int count = 1;
    for (char* p = local; *p && count < 32;) {
      args[count++] = p;
      char* end = strchr(p, 0x1F);
      if (!end) break;
      *end = 0;
      p = end + 1;
    }
    const int status = RunCommand(count, args);
    printf("@@ %d\n", status);
    fflush(stdout);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && !strcmp(argv[1], "serve")) return Serve();
  return RunCommand(argc, argv);
}
