// think_progress.h -- the thinking progress window's rules: what a progress report does to the
// window, the animation frames, the bar and the texts (the window itself: think_progress_win32).
//
// The window is shown while the computer plays an action phase in a local game. The main loop
// reports the percentage of the think program done after every step; a report equal to what is
// shown changes nothing, so an auto-played game pays one comparison per step.
#pragma once

enum {
  kWmThinkProgress = 1137,      // wParam the percent, -1 closes the window
  kThinkFrameCount = 5,         // "unerk.bmp": five 32 x 32 frames side by side
  kThinkFrameSize = 32,
  kThinkTimerMilliseconds = 400,
  kThinkBarLeft = 41,           // the bar spans x 41-241 between y 35 and 55
  kThinkBarRight = 241,
  kThinkBarTop = 35,
  kThinkBarBottom = 55,
  kStrComputerThinking = 22885, // "コンピュータ陣営思考中"
};

// What a report asks of the window.
enum ThinkProgressAction {
  kThinkProgressNothing = 0,  // the same value as shown
  kThinkProgressRepaint = 1,  // a new value: repaint
  kThinkProgressClose = 2,    // progress 100, repaint and destroy
};

struct ThinkProgressState {
  int frame;     // 0-4
  int progress;  // 0-100
};

// Frame 0 and progress 0 (the window's creation and destruction).
void ResetThinkProgress(ThinkProgressState* state);
// A report of `percent`: -1, or the map view missing or hidden (mapViewShown 0), closes with the
// progress at 100; a value equal to the progress shown does nothing; any other value is kept
// (limited to 0-100) for a repaint.
ThinkProgressAction ApplyThinkProgress(ThinkProgressState* state, int percent, int mapViewShown);
// The timer: the next frame, 4 wraps to 0.
void NextThinkFrame(ThinkProgressState* state);
// The right edge of the bar's filled part: 41 + 2 x progress (progress limited to 0-100).
int GetThinkBarFillRight(int progress);
// The line over the bar into `out`: string 22885 when the current nation is computer-run, else
// "%s陣営行動中" with its name (auto-play of a person's nation). Returns out.
char* FormatThinkProgressCaption(char* out, int size);
// "%3d%%" of the progress into `out`; returns out.
char* FormatThinkProgressPercent(int progress, char* out, int size);
