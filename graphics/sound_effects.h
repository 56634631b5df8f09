// sound_effects.h -- the WAV effects: turn chimes, firing, explosions, bombs, the win and lose
// fanfares, button clicks and a movement sound per weapon type; and their file names.
//
// Every effect goes through the media device seam of music.h (PlayWaveFile, StopWaveSound), so
// a machine without sound, and the native build, stay silent and never wait. "Played" means:
// only while the application is active (IsAppActive) and "SoundEffectSw" is 1, except the
// chime, which the turn driver gates itself ("ChimeSw"). Each function returns 1 unless it says
// otherwise; an index outside its table plays nothing.
#pragma once

enum {
  kChimeSoundCount = 10,    // "chime00.wav" .. "chime09.wav", by "ChimeSelect"
  kMoveSoundCount = 5,      // "ovse00.wav" .. "ovse04.wav", by WeaponRecord byte 57
  kFireSoundCount = 17,     // "fire00.wav" .. "fire16.wav"
  kExplosionSoundCount = 3, // "exp0.wav" .. "exp2.wav"
  kNoMoveSound = 255,
};

extern const char* const kChimeSoundTable[kChimeSoundCount];
extern const char* const kMoveSoundTable[kMoveSoundCount];
extern const char kBombSoundFile[];    // "bomb.wav"
extern const char kButtonSoundFile[];  // "button.wav"
extern const char kWinSoundFile[];     // "win.wav"
extern const char kLoseSoundFile[];    // "lose.wav"

// File names into `out` (at least 16 bytes); 0 and "" for a number outside its table.
int MakeFireSoundName(int number, char* out, int size);       // "fire%02d.wav", 0-16
int MakeExplosionSoundName(int which, char* out, int size);   // "exp%d.wav", 0-2

// The chime `chime` ("ChimePath"), to its end; neither the switch nor activity is tested.
int EffectPlayChime(int chime);
// Firing sound n of the battle animation ("FirePath"), to its end; nothing above 16.
int PlayFireSound(int number);
// "exp0.wav" (a combat result), "exp1.wav" (firing on the map), "exp2.wav" (the bomber pattern),
// asynchronously ("MusicPath").
int EffectPlayExplosion(int which);
// "win.wav" or "lose.wav" to its end.
int PlayResultSound(int won);
// "button.wav" to its end.
int PlayButtonSound();
// "bomb.wav", asynchronously.
int PlayBombSound();
// Stops any wave sound when "SoundEffectSw" is 1.
int StopSound();
// The same, and the movement sound counts as off (the map view closing).
int StopMoveSound();
// The movement sound of a weapon on (1) or off (0): nothing while the application is inactive
// or for weapon 255. The weapon is remembered; then nothing more for a weapon without a sound,
// "SoundEffectSw" not 1, the computer or another machine in control (when switching on), or no
// change of state. On plays its sound asynchronously; off stops it and forgets the weapon.
int EffectPlayMoveSound(int on, int weapon);
int GetMoveSoundWeapon();  // -1 none
void ClearMoveSoundWeapon();
int IsMoveSoundOn();
