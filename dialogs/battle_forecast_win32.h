// battle_forecast_win32.h -- the battle forecast (template 151) and the short battle result
// panel (template 152): 430 x 230 panels drawn into an off-screen canvas (Win32). What they
// show comes from dialogs/battle_forecast.h.
#pragma once

#include <windows.h>

class DibBitmap;
struct BattleRecord;
struct EngagementResult;

// The forecast before a battle a person here starts: IDOK (1) to fight, 0 to call it off.
// 1 without showing when the main frame is not the active window tree or the application is
// inactive (or the dialog could not be made); 0 with the error box "TempBattleDialogBox" / 121
// when its record cannot be allocated. Confirms itself after 500 ms in auto-play.
int ShowTempBattleDialog(HWND owner, int attacker, int defender, const EngagementResult* attack,
                         const EngagementResult* defence);
// The short result of a computed battle: IDOK after about 2.1 seconds or at OK; 0 without
// showing when the main frame is not active, 1 when the application is inactive. The record
// must live until it returns.
int ShowBattleResultDialog(HWND owner, const BattleRecord* record);

INT_PTR CALLBACK TempBattleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BattleResultDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Painters of the canvas (canvas pixels; the mark is the 16 x 16 loss mark, key 0).
void DrawTempBattle(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int unused);
void DrawBattleResult(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int step);
// Repaints both strength boxes of the result panel at `step`.
void StepBattleResult(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int step);
// A text in the rectangle (format 0 left, 1 centred); with `sunken`, the sunken frame around it
// and the text moved 4 pixels right. Black gothic text of the font height.
void DrawPanelTextBox(HWND window, DibBitmap* canvas, const RECT* rect, const char* text, int format, int sunken,
                      int fontHeight);
// A hollow black 34 x 34 box and, unless the unit is 255, its 32 x 32 picture at (x + 1, y + 1)
// in the colours of the unit's nation.
void DrawUnitPictureBox(HWND window, DibBitmap* canvas, int x, int y, int weapon, int unit);
// The strength box of a side: filled (white or grey), framed, the unit's icons and loss marks.
void DrawForecastStrengthRow(HWND window, DibBitmap* canvas, DibBitmap* mark, int side, const BattleRecord* record);
void DrawResultStrengthRow(HWND window, DibBitmap* canvas, DibBitmap* mark, int side, const BattleRecord* record,
                           int step);
