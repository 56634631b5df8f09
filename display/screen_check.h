// screen_check.h -- the start-up's check of the screen size. Portable: the question goes through
// the message-box seam, so native tests see it.
#pragma once

// 1 when the screen is narrower than 640 or lower than 480 pixels, else 0.
int IsScreenTooSmall(int width, int height);
// Loads the start-up warning texts (strings 7 to 11); when the screen is too small asks, in a
// Yes/No box without owner, whether to go on (string 7 as the text; string 11, which holds the
// question, as the caption). 0 when the answer is No; 1 for Yes or a large enough screen.
int CheckScreenSize(int width, int height);
// The five start-up warning texts, filled by CheckScreenSize (index 0-4 = strings 7-11).
const char* GetStartupWarningText(int index);
