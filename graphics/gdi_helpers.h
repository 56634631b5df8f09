// gdi_helpers.h -- drawing and window helpers shared by the game's windows and dialogs (Win32):
// the program folder, fonts made per call, text and lines with an optional one-pixel shadow,
// frames and filled boxes (each with a twin that draws into a DibBitmap), bitmaps drawn plainly
// or with black transparent, dialog centring and layout scaling, the wait cursor.
//
// Every text routine creates its font, selects it, draws, restores the DC and deletes the
// font; the background mode is transparent while it draws. Rectangles given as left, top,
// right, bottom include their right and bottom edges. Colours are COLORREF values
// (0x02RRGGBB palette-relative, 0x01000000 + index a palette index).
#pragma once

#include <windows.h>

class DibBitmap;

enum : COLORREF { kShadowColour = 0x02202020 };  // text and frame shadows, at (1,0), (0,1), (1,1)

// ---- Folders ----
// Stores the drive and folder of the program file (with its trailing backslash) as the
// program folder (graphics/program_folder.h). Returns 1, 0 when the module path is unknown.
int InitProgramFolder(HINSTANCE instance);
// The current folder into `out` (260 bytes); returns out ("" on failure).
char* GetCurrentFolder(char* out);

// ---- Fonts (the caller deletes them) ----
// Height -h (character height), weight 700 when bold else 400, Shift-JIS, fixed pitch; face
// "ＭＳ ゴシック" (FF_MODERN) when gothic, else "ＭＳ 明朝" (FF_ROMAN).
HFONT CreateGameFont(int height, int gothic, int bold);
HFONT CreateGameFontWeight(int height, int gothic, int weight);
HFONT CreateDisptextFont(int height, int gothic);  // CreateGameFont, normal weight
// Face from string 22842, Shift-JIS, OUT_TT_PRECIS, fixed pitch, FF_MODERN.
HFONT CreateGothicFixedFont(int height);

// ---- Text ----
// In the DC's text colour; vertical: one double-byte character (two bytes) per line, each line
// `height` lower. A font that cannot be made shows the common error box ("disptext", 119).
void disptext(HDC dc, int x, int y, const char* text, int height, int vertical, int gothic);
// TextOut in `colour` (restored afterwards); nothing for a null DC or text.
void DrawTextAt(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour);
// DrawText with format | DT_SINGLELINE | DT_VCENTER.
void DrawTextInRect(HDC dc, const RECT* rect, const char* text, int height, int gothic, COLORREF colour, UINT format);
// Three shadow copies moved by (1,0), (0,1), (1,1), then the text in `colour`.
void DrawShadowTextInRect(HDC dc, const RECT* rect, const char* text, int height, int gothic, COLORREF colour,
                          UINT format);
// DrawText in the client rectangle of control `id` of `window` (of the window itself for 0),
// moved down by half the difference between its height and the font height; gothic font.
void DrawControlText(HWND window, int id, int height, const char* text, UINT format);
// The twins that draw into a bitmap through a memory DC compatible with the window's DC.
void DrawTextOnDib(HWND window, DibBitmap* bitmap, int x, int y, const char* text, int height, int gothic,
                   COLORREF colour);
void DrawWeightedTextOnDib(HWND window, DibBitmap* bitmap, int x, int y, const char* text, int height, int gothic,
                           int weight, COLORREF colour);
void DrawTextInRectOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text,
                         int height, int gothic, COLORREF colour, UINT format);
void DrawShadowTextInRectOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom,
                               const char* text, int height, int gothic, COLORREF colour, UINT format);

// ---- Lines, frames, boxes ----
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour);
void DrawLineCore(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour);
void DrawShadowLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour);
void DrawLineOnDib(HWND window, DibBitmap* bitmap, int x1, int y1, int x2, int y2, int penStyle, int penWidth,
                   COLORREF colour);
void DrawShadowLineOnDib(HWND window, DibBitmap* bitmap, int x1, int y1, int x2, int y2, int penStyle, int penWidth,
                         COLORREF colour);
// A one-pixel frame of (left, top)-(right, bottom), edges included.
void DrawFrameBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void DrawShadowFrameBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void DrawFrameBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, COLORREF colour);
void DrawShadowFrameBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom,
                             COLORREF colour);
void FillBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, COLORREF colour);
// Brush and pen of `colour` over the pixels (left, top) to (left + width - 1, top + height - 1).
void FillSolidRectangle(HDC dc, int left, int top, int width, int height, COLORREF colour);

// ---- Bitmaps (device-dependent) ----
// BitBlt of the whole bitmap with the DC's background and text colours set for the copy (they
// colour a monochrome bitmap); nothing for a null bitmap or -1.
void DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap, COLORREF background, COLORREF text);
void StretchBitmapColored(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF background,
                          COLORREF text);
// SRCCOPY of a part through a memory DC with the game palette realised in it.
void BlitBitmapPart(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height);
// The same with black transparent (mask of the black pixels; XOR, AND mask, XOR).
void BlitBitmapTransparent(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height);
// Realises `palette` when given and copies the whole bitmap with `rop`; 1/0. A failure shows a
// warning box with string 22021 after "BMP->CreateCompatibleDC", "BMP->SelectObject" or
// "BMP->BitBlt".
int BlitBitmapWithPalette(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, DWORD rop);
// Draws, at (x, y), the part of a background photo from the "BackgroundPath" folder ("back130b.bmp"
// from its top-left for kind 0, "back001f.bmp" from its bottom-left for 1, "back070f.bmp" from
// its centre for 2) of the picture's size, then the picture over it with black transparent.
// 1; 0 for a null DC or picture.
int DrawOnBackgroundPicture(HDC dc, DibBitmap* picture, int kind, int x, int y, int unused);
// Bitmap resource 155 (a 32 x 32 hexagon) with black transparent: a unit icon's background.
void DrawIconHexBackground(HDC dc, int x, int y);
// A WM_PAINT body: the update rectangle copied from the bitmap with the game palette realised;
// with hexRect {x, y, width, height} in hexes, a white frame around it at 3 pixels a hex.
void PaintWindowFromBitmap(HWND window, DibBitmap* bitmap, const RECT* hexRect);

// ---- Windows and dialogs ----
// Centres the client area on the screen (an axis that does not fit starts at 0) and sizes the
// window to the client plus two frame widths and the caption height.
void CenterDialog(HWND window);
// Moves the window to the screen's centre with the size; an axis that does not fit starts at 0.
void CenterWindow(HWND window, int width, int height);
// SetWindowPos centred in the work area; an axis that does not fit gets 0.
void SetWindowCentered(HWND window, int width, int height, UINT flags);
void CenterChildInClient(HWND parent, HWND child, int width, int height, UINT flags);
// Moves the window, at its size, to the centre of its owner window (the screen's work area when
// it has none), held inside the work area, so that a dialog opens over the frame it belongs to.
void CenterOverOwner(HWND window);
// Places the dialog and its controls from the RT_DIALOG template scaled by 62/40 across and
// 140/80 down (the dialog's height plus the caption) and gives every control the main frame's
// 12-pixel font. 1; 0 when the template is missing or malformed (nothing moved).
int LayoutDialogFromTemplate(HWND window, int templateId);
// The font LayoutDialogFromTemplate gives the controls (the main frame sets its 12-pixel font
// while it exists; null gives none).
void SetDialogLayoutFont(HFONT font);
// Nonzero for the system command that maximises a window.
inline int IsMaximizeCommand(WPARAM wParam) { return (wParam & 0xFFF0) == 0xF030; }
// On: the hourglass, keeping the previous cursor; off: the previous cursor again.
void SetWaitCursor(int on);
