// file_save_dialog_win32.cpp -- the window of the program's own save dialog: it lists the folder
// and hands the typed name to the rules of dialogs/file_save_dialog.h.
#include "dialogs/file_save_dialog_win32.h"

#include <cstring>
#include <string>

#include "dialogs/file_save_dialog.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"

namespace {

const char kDialogTemplate[] = "FileSaveDialogBox";
const char kSavedGamePattern[] = "*.ozg";
const char kRefusedName[] = "ファイル名に「?」は使えません。";

HWND g_window = nullptr;
// Ends in a separator while the dialog runs, since FileSaveDialogBox fills it through
// JoinSaveFilePath and Enter through EnterSaveFolder. FillLists depends on that when it appends a
// search pattern directly. Closing the dialog does not clear it.
char g_folder[kSaveDialogPathSize] = "";

int IsFolder(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path would
  // pass for a folder without the first test.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Lists the folder: its path, its saved games, its folders with the parent, and the drives with
// the folder's own selected.
void FillLists(HWND dialog) {
  SetDlgItemTextA(dialog, kIdcSavePathText, g_folder);
  SendDlgItemMessageA(dialog, kIdcSaveFileList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessageA(dialog, kIdcSaveFolderList, LB_RESETCONTENT, 0, 0);
  WIN32_FIND_DATAA found;
  // No separator is added here: "C:\Maps\" gives "C:\Maps\*.ozg".
  HANDLE search = FindFirstFileA((std::string(g_folder) + kSavedGamePattern).c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // A folder whose own name matches the pattern must not appear among the saved games.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        SendDlgItemMessageA(dialog, kIdcSaveFileList, LB_ADDSTRING, 0, (LPARAM)found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  char parent[kSaveDialogPathSize];
  // Only the result of the trial step counts; `parent` itself is dropped. At "C:\" the step fails,
  // so a root shows no "[..]".
  if (EnterSaveFolder(g_folder, "[..]", parent, sizeof parent))
    SendDlgItemMessageA(dialog, kIdcSaveFolderList, LB_ADDSTRING, 0, (LPARAM) "[..]");
  search = FindFirstFileA((std::string(g_folder) + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // The search reports "." and ".." itself; the parent was already added above in the form
      // EnterSaveFolder understands.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || strcmp(found.cFileName, ".") == 0 ||
          strcmp(found.cFileName, "..") == 0)
        continue;
      const std::string entry = std::string("[") + found.cFileName + "]";
      SendDlgItemMessageA(dialog, kIdcSaveFolderList, LB_ADDSTRING, 0, (LPARAM)entry.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  HWND drives = GetDlgItem(dialog, kIdcSaveDriveCombo);
  SendMessageA(drives, CB_RESETCONTENT, 0, 0);
  const DWORD mask = GetLogicalDrives();
  for (int d = 0; d < 26; d++) {
    // Bit 0 of the mask is drive A, so bit 2 gives "[-c-]".
    if (!(mask & (1u << d))) continue;
    char entry[6] = {'[', '-', (char)('a' + d), '-', ']', 0};
    const int item = (int)SendMessageA(drives, CB_ADDSTRING, 0, (LPARAM)entry);
    // Setting 0x20 folds the drive letter to lower case: 'C' (0x43) becomes 'c' (0x63), which is
    // 'a' + 2. The selection uses the index the combo returned, because missing drives make it
    // differ from `d`. A network path has no drive letter and selects nothing.
    if ((g_folder[0] | 0x20) == 'a' + d && g_folder[1] == ':') SendMessageA(drives, CB_SETCURSEL, (WPARAM)item, 0);
  }
}

// Moves to the folder an entry leads to, when it exists.
void Enter(HWND dialog, const char* entry) {
  char next[kSaveDialogPathSize];
  // The step is worked out in `next`, so g_folder keeps its old value until the new folder is
  // known to exist.
  if (!EnterSaveFolder(g_folder, entry, next, sizeof next) || !IsFolder(next)) {
    MessageBeep(0);
    FillLists(dialog);  // the drive combo back on the folder's drive
    return;
  }
  strcpy(g_folder, next);
  FillLists(dialog);
}

// Text of a list box or combo entry. It is "" when nothing is selected (`item` is then -1) or the
// entry does not fit; Enter answers "" with a beep, as EnterSaveFolder refuses it.
std::string ItemText(HWND dialog, int id, int item, int combo) {
  const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const LRESULT length = item < 0 ? -1 : SendDlgItemMessageA(dialog, id, lengthMessage, (WPARAM)item, 0);
  // The text messages take no buffer size, so the length has to be checked before the copy. 259
  // bytes still leave room for the closing zero.
  if (length < 0 || length >= kSaveDialogPathSize) return "";
  char text[kSaveDialogPathSize] = "";
  SendDlgItemMessageA(dialog, id, textMessage, (WPARAM)item, (LPARAM)text);
  return text;
}

// Closes the dialog only after the joined path has been stored. In the other cases the dialog
// stays open with the focus back in the name field: a wildcard gets a box, an empty name or a path
// that does not fit gets a beep.
void OnOk(HWND dialog) {
  char typed[kSaveDialogPathSize] = "", name[kSaveDialogPathSize], path[kSaveDialogPathSize];
  GetDlgItemTextA(dialog, kIdcSaveFileName, typed, sizeof typed);
  switch (CheckSaveFileName(typed, name, sizeof name)) {
    case kSaveNameWildcard:
      ShowMessageBox(dialog, kRefusedName, "FileSaveDialogBox", kMbOk | kMbIconWarning);
      SetFocus(GetDlgItem(dialog, kIdcSaveFileName));
      return;
    case kSaveNameOk:
      // Name and folder may each fit and still be too long together: a folder of 200 bytes takes a
      // name of 59, but not one of 60.
      if (JoinSaveFilePath(g_folder, name, path, sizeof path)) {
        SetFileSaveDialogPath(path);
        EndDialog(dialog, 1);
        return;
      }
      break;
  }
  MessageBeep(0);  // nothing to save to
  SetFocus(GetDlgItem(dialog, kIdcSaveFileName));
}

INT_PTR CALLBACK FileSaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_window = dialog;
      // The limit does not count the closing zero, hence one less than the buffer OnOk reads into.
      SendDlgItemMessageA(dialog, kIdcSaveFileName, EM_LIMITTEXT, kSaveDialogPathSize - 1, 0);
      FillLists(dialog);
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case kIdcSaveFileList:
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            const int item = (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
            // The name goes into the field before OnOk runs, because OnOk reads the field and not
            // the list.
            SetDlgItemTextA(dialog, kIdcSaveFileName, ItemText(dialog, id, item, 0).c_str());
            if (code == LBN_DBLCLK) OnOk(dialog);
          }
          return TRUE;
        case kIdcSaveFolderList:
          if (code == LBN_DBLCLK)
            Enter(dialog, ItemText(dialog, id, (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0), 0).c_str());
          return TRUE;
        case kIdcSaveDriveCombo:
          if (code == CBN_SELCHANGE)
            Enter(dialog, ItemText(dialog, id, (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0), 1).c_str());
          return TRUE;
        case IDOK:
          OnOk(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      g_window = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int FileSaveDialogBox(HWND owner, const char* folder) {
  char start[kSaveDialogPathSize] = "";
  if (folder && *folder) {
    if (!JoinSaveFilePath(folder, "", start, sizeof start)) return 0;
  } else {
    const DWORD length = GetCurrentDirectoryA(sizeof start, start);
    // When the buffer is too small the call returns the size it needs, so a length at or above the
    // buffer's size is a failure too. `start` can be both input and output because
    // JoinSaveFilePath builds the path in a string of its own first.
    if (length == 0 || length >= sizeof start || !JoinSaveFilePath(start, "", start, sizeof start)) return 0;
  }
  strcpy(g_folder, start);
  // DialogBoxParamA gives 0 or -1 when the dialog cannot be created; comparing with 1 turns both
  // into the same 0 as Cancel.
  return DialogBoxParamA(GetModuleHandleA(nullptr), kDialogTemplate, owner, FileSaveDlgProc, 0) == 1 ? 1 : 0;
}

HWND GetFileSaveDialogWindow() { return g_window; }
const char* GetFileSaveDialogFolder() { return g_folder; }
