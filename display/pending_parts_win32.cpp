// pending_parts_win32.cpp -- stand-ins for windows and subsystems that are not built yet.
//
// Each function answers as if its window or subsystem were absent, so the program starts, shows
// its frame and menu and ends cleanly without them. The comment on each names what replaces
// it; whoever builds that part deletes the stand-in here (and its line in pending_parts.h).
#include <windows.h>

#include "display/pending_parts.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "network/play_mode.h"

// Every stand-in has been replaced by its part; new ones go here.
