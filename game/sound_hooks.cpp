// sound_hooks.cpp -- forwarding to the sound hooks; silent when unfilled.
#include "game/sound_hooks.h"

namespace {
// Keeps one table of function pointers and passes sound requests on to it, dropping a request
// whose pointer is null, so callers need no check of their own.
SoundHooks g_sound = {};
}

// The table is copied, so the caller's own need not outlive the call; null empties it.
void SetSoundHooks(const SoundHooks* hooks) { g_sound = hooks ? *hooks : SoundHooks{}; }
SoundHooks* GetSoundHooks() { return &g_sound; }

void PlayMoveSound(int on, int weapon) {
  if (g_sound.playMoveSound) g_sound.playMoveSound(on, weapon);
}
void StopMusic() {
  if (g_sound.stopMusic) g_sound.stopMusic();
}
void SelectNationMusic() {
  if (g_sound.selectNationMusic) g_sound.selectNationMusic();
}
void StartMusic() {
  if (g_sound.startMusic) g_sound.startMusic();
}
int PlayChime(int chime, int limit, int* count) {
  if (!count || *count >= limit) return 0;
  if (g_sound.playChime) g_sound.playChime(chime);
  // Counted even when no hook sounds: with limit 3 and *count 2 this call makes it 3, and the next
  // one returns 0.
  ++*count;
  return 1;
}
void PlayExplosionSound0() {
  if (g_sound.playExplosionSound) g_sound.playExplosionSound(0);
}
void PlayExplosionSound1() {
  if (g_sound.playExplosionSound) g_sound.playExplosionSound(1);
}
void PlayExplosionSound2() {
  if (g_sound.playExplosionSound) g_sound.playExplosionSound(2);
}
void PlayThemeMusic() {
  if (g_sound.playThemeMusic) g_sound.playThemeMusic();
}
void PlayThemeMusicIfIdle() {
  if (g_sound.playThemeMusicIfIdle) g_sound.playThemeMusicIfIdle();
}
void PlayMusicTrack(int track) {
  if (g_sound.playMusicTrack) g_sound.playMusicTrack(track);
}
