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
  void (*playExplosionSound)(int which);      // "exp0.wav" to "exp2.wav", asynchronously
  void (*playThemeMusic)();                   // the title theme, unless it plays already
  void (*playThemeMusicIfIdle)();             // the title theme when nothing plays
  void (*playMusicTrack)(int track);          // anthem 0-3 (sounds only with "MusicSw" on)
};

void SetSoundHooks(const SoundHooks* hooks);
SoundHooks* GetSoundHooks();

void PlayMoveSound(int on, int weapon);
void StopMusic();
void SelectNationMusic();
void StartMusic();
// The explosion sounds: 0 a combat result (a stray shot's hit), 1 firing on the map, 2 the
// bomber pattern.
void PlayExplosionSound0();
void PlayExplosionSound1();
void PlayExplosionSound2();
// The title theme and the anthems (the conditions dialog, the closing of a game).
void PlayThemeMusic();
void PlayThemeMusicIfIdle();
void PlayMusicTrack(int track);
// Plays chime `chime` when *count < limit and counts it; 1 when played, else 0.
int PlayChime(int chime, int limit, int* count);
