// text_font_win32.h -- the support library's font object: creates a Japanese font, selects it
// into a device context and draws or measures text with it. Win32 only; created per paint.
#pragma once

#include <windows.h>

// Face kinds of a TextFont.
enum TextFontFace {
  kFaceMincho = 1,       // "ＭＳ 明朝"
  kFaceGothic = 2,       // "ＭＳ ゴシック"
  kFaceHeiseiMincho = 3, // "ＤＦ平成明朝体W7"
};

// Weight kinds: 0 normal (400), 1 bold (700), anything else the system default (0).
enum TextFontWeight {
  kWeightNormal = 0,
  kWeightBold = 1,
};

class TextFont {
 public:
  // ConstructTextFont: clears the font, previous font, context and selected flag and creates
  // the font (CreateTextFont).
  TextFont(int faceKind, int height, int angle, int weightKind, int italic, int underline);
  // DestroyTextFont.
  ~TextFont();

  // Records the arguments and creates the font; returns 1. A font that cannot be created leaves
  // the handle null (drawing then uses whatever font the context has).
  int CreateTextFont(int faceKind, int height, int angle, int weightKind, int italic, int underline);
  // Selects the font into `dc` (keeping the font it replaces) and holds the context.
  void SelectTextFont(HDC dc);
  // Both colours of the held context; transparent nonzero also sets transparent background.
  void SetTextFontColors(COLORREF text, COLORREF background, int transparent);
  // The extent of the whole text in the held context (zero without one).
  void MeasureFontText(const char* text, SIZE* size);
  // Draws the whole text at (x, y) in the held context.
  void DrawFontText(int x, int y, const char* text);
  // Selects the previous font back and forgets the context (when one is held and selected).
  void DeselectTextFont();
  // Selects the previous font back into a context still held and deletes the font.
  void DestroyTextFont();

  HFONT GetFontHandle() const { return font_; }
  HDC GetContext() const { return dc_; }
  int IsSelected() const { return selected_; }

 private:
  HFONT font_ = nullptr;
  HFONT previous_ = nullptr;
  HDC dc_ = nullptr;
  int selected_ = 0;
  int faceKind_ = 0;
  int height_ = 0;
  int angle_ = 0;
  int weightKind_ = 0;
  int italic_ = 0;
  int underline_ = 0;
  void* surface_ = nullptr;  // a drawing surface nothing in this system sets
};

// The face name of a face kind ("" for any other value).
const char* GetTextFontFaceName(int faceKind);
// The font description CreateTextFont uses (all members not named zero).
void BuildTextFontDescription(int faceKind, int height, int angle, int weightKind, int italic, int underline,
                              LOGFONTA* out);
