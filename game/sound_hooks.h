// sound_hooks.h -- the music and sound effects the rules start and stop.
//
// The Win32 side fills the hooks (SetSoundHooks); unfilled nothing sounds. The chime count is
// kept here, so a wait that plays a number of chimes ends without a sound device too.
#pragma once

struct SoundHooks {
  void (*playMoveSound)(int on, int weapon);  // a weapon's movement sound on or off
  void (*stopMusic)();
  void (*selectNationMusic)();                // open the current nation's anthem
  void (*startMusic)();
  void (*playChime)(int chime);               // the turn chime, synchronously
};

void SetSoundHooks(const SoundHooks* hooks);
SoundHooks* GetSoundHooks();

void PlayMoveSound(int on, int weapon);
void StopMusic();
void SelectNationMusic();
void StartMusic();
// Plays chime `chime` when *count < limit and counts it; 1 when played, else 0.
int PlayChime(int chime, int limit, int* count);
