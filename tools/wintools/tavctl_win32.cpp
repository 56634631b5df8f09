// tavctl -- drives the programs' windows from test scripts under Wine, where no window manager
// routes clicks and keys: finds windows by class or title, posts commands, sets and reads
// control texts.
//
//   tavctl wait <window> [seconds]            exit 0 once the window exists
//   tavctl gone <window> [seconds]            exit 0 once it no longer exists
//   tavctl close <window>                     post WM_CLOSE
//   tavctl command <window> <id>              post WM_COMMAND id
//   tavctl post <window> <message> <wParam> <lParam>
//   tavctl click <window> <control id>        press a button of a dialog
//   tavctl settext <window> <control id> <text>
//   tavctl gettext <window> [control id]      print the text
//   tavctl list                               print the top-level windows
//   tavctl client <window>                    print the client area on the screen: x y width height
//   tavctl control <window> <control id>      print a control on the screen: x y width height enabled
//   tavctl items <window> <control id>        print the items of a list or combo box, one a line
//   tavctl seen <window> [seconds]            exit 0 once the window has been visible (a short one too)
//   tavctl press <window> <control id>        press a button as a click does (a check box toggles)
//   tavctl select <window> <control id> <n>   choose item n of a combo box, as a person's choice does
// <window> is a class name or a title; "#dialog:<title>" finds a dialog by its title. A title
// that no top-level window has is looked for among the child windows (MDI children).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct ChildSearch {
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchChildTitle(HWND w, LPARAM lParam) {
  ChildSearch* search = (ChildSearch*)lParam;
  char title[256];
  GetWindowTextA(w, title, sizeof title);
  if (strcmp(title, search->title) != 0) return TRUE;
  search->found = w;
  return FALSE;
}

BOOL CALLBACK SearchTopLevelChildren(HWND w, LPARAM lParam) {
  EnumChildWindows(w, MatchChildTitle, lParam);
  return ((ChildSearch*)lParam)->found ? FALSE : TRUE;
}

HWND FindByName(const char* name) {
  if (strncmp(name, "#dialog:", 8) == 0) return FindWindowA("#32770", name + 8);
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

// Prints the items of a list box or a combo box (in the ANSI code page, like gettext). The
// texts are asked for as wide texts: across processes only those come back as they are.
int PrintItems(HWND control) {
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  const bool combo = _stricmp(cls, "ComboBox") == 0;
  const LRESULT count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; i++) {
    wchar_t wide[512] = L"";
    char text[1024] = "";
    const LRESULT length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, (WPARAM)i, 0);
    if (length >= 0 && length < 512) SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, (WPARAM)i, (LPARAM)wide);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    printf("%s\n", text);
  }
  return count < 0 ? 1 : 0;
}

// Polls every 5 ms: 0 once a window of the name has been visible.
int Seen(const char* name, int seconds) {
  for (int i = 0; i < seconds * 200; i++) {
    HWND w = FindByName(name);
    if (w && IsWindowVisible(w)) return 0;
    Sleep(5);
  }
  return 1;
}

int Wait(const char* name, int seconds, bool present) {
  for (int i = 0; i < seconds * 10; i++) {
    if ((FindByName(name) != nullptr) == present) return 0;
    Sleep(100);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* verb = argv[1];
  if (!strcmp(verb, "list")) return EnumWindows(ListWindow, 0) ? 0 : 1;
  if (argc < 3) return 2;
  if (!strcmp(verb, "wait")) return Wait(argv[2], argc > 3 ? atoi(argv[3]) : 30, true);
  if (!strcmp(verb, "gone")) return Wait(argv[2], argc > 3 ? atoi(argv[3]) : 30, false);
  if (!strcmp(verb, "seen")) return Seen(argv[2], argc > 3 ? atoi(argv[3]) : 30);
  HWND w = FindByName(argv[2]);
  if (!w) {
    fprintf(stderr, "tavctl: no window %s\n", argv[2]);
    return 1;
  }
  if (!strcmp(verb, "client")) return PrintClientArea(w);
  if (!strcmp(verb, "control") && argc > 3) return PrintControl(GetDlgItem(w, atoi(argv[3])));
  if (!strcmp(verb, "items") && argc > 3) return PrintItems(GetDlgItem(w, atoi(argv[3])));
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
