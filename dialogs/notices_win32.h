// notices_win32.h -- the notices of play as modal dialogs (Win32), and the installer that puts
// every dialog of play (notices, battle panels, replenishment, boarding choice) into the rules'
// hooks. What the notices show and when comes from dialogs/notices.h.
#pragma once

#include <windows.h>

struct SiteRecord;

// "燃料切れで墜落しました。" with the unit's picture; closes at OK or, with autoClose, after
// 1500 ms. 0; the error box "FallDialogBox" / 120 when its parameter block cannot be made.
int ShowFallDialog(HWND owner, int party, int autoClose);
// "…は、滅亡しました。", closing after 2000 ms. 0.
int ShowRuinDialog(HWND owner, int nation);
// The breached victory label's box and "…の勝利条件ラベルが突破されました！" (template 10004):
// 1 at OK or after 3000 ms, 0 at Esc; unshown answers as GetLabelBreachGate says.
int ShowLabelBreachNotice(HWND owner, int label);
// The captured site's scene with "…占領" (and its label text), closing after 2000 ms, at a
// click or Esc. 0; also 0 unshown when the main frame is not active.
int Occuption(HWND owner, const SiteRecord* site, int siteIndex);
// The funds, market rate and income at the start of a turn: IDOK; 0 unshown (the computer's or
// another machine's nation, turn 1 or earlier).
int ShowPliceDialog(HWND owner, int nation);
// Nation B offers its surrender to A: IDOK accepted, 0 refused. In auto-play it accepts by
// itself after 500 ms.
int Surrender(HWND owner, int acceptor, int surrendering);
// The demand to surrender of a nation that set no victory condition: IDOK (by itself after
// 500 ms in auto-play).
int ShowSurrenderRecommendation(HWND owner, int nation);

INT_PTR CALLBACK FallDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RuinDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LabelBreachDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OccupationNoticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PliceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SurrenderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SurrenderRecommendationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the dialog hooks (market notice, boarding choice, battle forecast, battle result
// panel, label breach, replenishment) and the notice hooks with the dialogs of play, owned by
// the main frame. The battle animation's entry is left as it is.
void InstallPlayDialogHooks();
