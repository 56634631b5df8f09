// sound_effects.cpp -- the WAV effects and their file names.
#include "graphics/sound_effects.h"

#include <cstdio>

#include "game/control_predicates.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/music.h"

// Turns effect numbers into wave file names and plays them through the shared wave calls. Apart
// from the chime and the movement sound, the players test EffectsAllowed, pick or format a name
// and let PlayFromFolder build the path. The movement sound alone keeps state between calls, so
// repeating a request does not restart it.
const char* const kChimeSoundTable[kChimeSoundCount] = {"chime00.wav", "chime01.wav", "chime02.wav", "chime03.wav",
                                                        "chime04.wav", "chime05.wav", "chime06.wav", "chime07.wav",
                                                        "chime08.wav", "chime09.wav"};
const char* const kMoveSoundTable[kMoveSoundCount] = {"ovse00.wav", "ovse01.wav", "ovse02.wav", "ovse03.wav",
                                                      "ovse04.wav"};
const char kBombSoundFile[] = "bomb.wav";
const char kButtonSoundFile[] = "button.wav";
const char kWinSoundFile[] = "win.wav";
const char kLoseSoundFile[] = "lose.wav";

namespace {

int g_moveWeapon = -1;  // the weapon of the running movement sound, -1 none
int g_moveOn = 0;       // the movement sound's state

int EffectsAllowed() { return IsAppActive() && GetEnvironmentSettings()->soundEffectSw == 1; }

// Plays `name` from folder k.
void PlayFromFolder(int folder, const char* name, int async) {
  char path[300];
  if (MakeFolderFilePath(folder, path, sizeof path, name)) PlayWaveFile(path, async);
}

}  // namespace

int MakeFireSoundName(int number, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (number < 0 || number >= kFireSoundCount) return 0;
  // snprintf returns the full length without the zero, so a result below size means nothing was
  // cut: "fire07.wav" has 10 characters and needs a size of 11.
  return snprintf(out, (size_t)size, "fire%02d.wav", number) < size;
}

int MakeExplosionSoundName(int which, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (which < 0 || which >= kExplosionSoundCount) return 0;
  return snprintf(out, (size_t)size, "exp%d.wav", which) < size;
}

int EffectPlayChime(int chime) {
  if (chime >= 0 && chime < kChimeSoundCount) PlayFromFolder(kFolderChime, kChimeSoundTable[chime], 0);
  return 1;
}

int PlayFireSound(int number) {
  char name[16];
  if (EffectsAllowed() && MakeFireSoundName(number, name, sizeof name)) PlayFromFolder(kFolderFire, name, 0);
  return 1;
}

int EffectPlayExplosion(int which) {
  char name[16];
  if (EffectsAllowed() && MakeExplosionSoundName(which, name, sizeof name)) PlayFromFolder(kFolderMusic, name, 1);
  return 1;
}

int PlayResultSound(int won) {
  if (EffectsAllowed()) PlayFromFolder(kFolderMusic, won ? kWinSoundFile : kLoseSoundFile, 0);
  return 1;
}

int PlayButtonSound() {
  if (EffectsAllowed()) PlayFromFolder(kFolderMusic, kButtonSoundFile, 0);
  return 1;
}

int PlayBombSound() {
  if (EffectsAllowed()) PlayFromFolder(kFolderMusic, kBombSoundFile, 1);
  return 1;
}

int StopSound() {
  // Activity is not tested, so a sound can still be stopped after the application becomes
  // inactive.
  if (GetEnvironmentSettings()->soundEffectSw == 1) StopWaveSound();
  return 1;
}

int StopMoveSound() {
  StopSound();
  // Without this the no-change test in EffectPlayMoveSound would ignore the next request to switch
  // on. The remembered weapon is kept.
  g_moveOn = 0;
  return 1;
}

int EffectPlayMoveSound(int on, int weapon) {
  if (!IsAppActive() || weapon == kNoIndex) return 1;
  // Stored before the remaining tests, so GetMoveSoundWeapon reports the weapon even when it has
  // no sound or effects are switched off.
  g_moveWeapon = weapon;
  const WeaponRecord* record = GetWeapon(weapon);
  if (!record || record->moveSound == kNoMoveSound) return 1;
  if (GetEnvironmentSettings()->soundEffectSw != 1) return 1;
  // Applies only to switching on, so a sound already running can still be switched off after
  // control passes.
  if (on == 1 && IsComputerOrRemoteInControl()) return 1;
  if (on == g_moveOn) return 1;
  g_moveOn = on;
  if (on == 1) {
    // A number past the table, such as 5, plays nothing although the state already counts as on.
    if (record->moveSound < kMoveSoundCount) PlayFromFolder(kFolderMusic, kMoveSoundTable[record->moveSound], 1);
  } else {
    if (g_moveWeapon != -1) StopWaveSound();
    g_moveWeapon = -1;
  }
  return 1;
}

int GetMoveSoundWeapon() { return g_moveWeapon; }
// Forgets the weapon only; a running sound and g_moveOn are left as they are.
void ClearMoveSoundWeapon() { g_moveWeapon = -1; }
int IsMoveSoundOn() { return g_moveOn; }
