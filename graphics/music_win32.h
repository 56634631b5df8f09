// music_win32.h -- the Win32 media device of the music player and the effects (Win32).
#pragma once

// Fills the media device seam with the MCI sequencer and the system's simple sound call, then
// the rules' sound hooks with the players. Without sound hardware every call fails quietly and
// at once: nothing waits and nothing is reported.
void InstallMediaDevice();
