// music.cpp -- the music player's state, the sequencer calls and the media device seam.
#include "graphics/music.h"

#include <cstdio>

#include "game/game_tables.h"
#include "game/settings.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/sound_effects.h"

// Keeps one tune at a time on a sequencer device and decides when it is opened, started, repeated
// and closed. The music and scene functions work on g_music and reach the device through the
// sequencer functions, which track its real condition in g_sequencer. Opening and starting are
// separate steps: MusicSelectNation only opens a tune, and MusicStart starts it if the switch
// allows. Wave playback shares nothing with this but the device hooks.
const char* const kMusicTrackTable[kMusicTrackCount] = {"Blue.mid", "Red.mid", "Green.mid", "Yellow.mid", "Theme.mid"};

namespace {

MediaDeviceHooks g_device = {};

// The sequencer: whether a tune is open, whether it was started, and its device.
struct Sequencer {
  int opened;
  // Set when PlaySequencer runs on an open tune and cleared by closing; ReplaySequencer needs it,
  // so a repeat cannot start a tune that is merely open.
  int playing;
  unsigned deviceId;
};
Sequencer g_sequencer = {};

// The last value is the scene track, so ToggleSceneMusic plays the theme if SetSceneMusic was
// never called.
MusicState g_music = {nullptr, 0, kNoTrack, 0, kThemeTrack};

int MusicSwitchOn() { return GetEnvironmentSettings()->musicSw == 1; }

// Opens a track on the sequencer; 1 when it opened.
int OpenTrack(int track) {
  char path[300];
  if (!MakeMusicTrackPath(track, path, sizeof path)) {
    // OpenSequencer is not reached for an unusable track, so the previous tune is closed here;
    // otherwise PlayOpenTune could start it under the new selection.
    CloseSequencer();
    return 0;
  }
  return OpenSequencer(0, path);
}

// Plays what is open; the playing flag follows whether a tune is open at all.
void PlayOpenTune() {
  PlaySequencer(g_music.notify);
  g_music.playing = IsSequencerOpen();
}

}  // namespace

// ---- Media device ----

void SetMediaDeviceHooks(const MediaDeviceHooks* hooks) { g_device = hooks ? *hooks : MediaDeviceHooks{}; }
// Gives the stored copy itself, so entries changed through it count from the next device call.
MediaDeviceHooks* GetMediaDeviceHooks() { return &g_device; }

int PlayWaveFile(const char* path, int async) {
  if (!path || !*path || !g_device.playWave) return 0;
  return g_device.playWave(path, async);
}

void StopWaveSound() {
  if (g_device.stopWave) g_device.stopWave();
}

// ---- Track choice ----

int GetAnthemTrack(int anthem) { return anthem >= 0 && anthem < kMusicTrackCount ? anthem : kNoTrack; }

int ChooseNationTrack() {
  if (!GetGameInProgress()) return kThemeTrack;
  const NationRecord* nation = GetNation(GetGameHeader()->nationInCharge);
  return nation ? GetAnthemTrack(nation->anthem) : kNoTrack;
}

int MakeMusicTrackPath(int track, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (track < 0 || track >= kMusicTrackCount) return 0;
  return MakeFolderFilePath(kFolderMusic, out, (size_t)size, kMusicTrackTable[track]) ? 1 : 0;
}

// ---- Sequencer ----

int OpenSequencer(int, const char* path) {
  // Closing first releases the old device while its id is still known and zeroes the state, so the
  // function returns 0 when the path is empty, the hook is null or the open fails.
  CloseSequencer();
  unsigned id = 0;
  if (path && *path && g_device.openSequencer && g_device.openSequencer(path, &id)) {
    g_sequencer.opened = 1;
    g_sequencer.deviceId = id;
  }
  return g_sequencer.opened;
}

int CloseSequencer() {
  if (g_sequencer.opened && g_device.closeSequencer) g_device.closeSequencer(g_sequencer.deviceId);
  g_sequencer = Sequencer{};
  return 1;
}

int PlaySequencer(WindowRef notify) {
  if (!g_sequencer.opened) return 1;
  g_sequencer.playing = 1;
  if (g_device.playSequencer) g_device.playSequencer(g_sequencer.deviceId, notify, 0);
  return 1;
}

int ReplaySequencer(WindowRef notify) {
  if (!g_sequencer.opened || !g_sequencer.playing) return 1;
  // A tune that has ended stands at its end, so it must be played from the start; PlaySequencer
  // passes 0 because a newly opened tune is already there.
  if (g_device.playSequencer) g_device.playSequencer(g_sequencer.deviceId, notify, 1);
  return 1;
}

int IsSequencerOpen() { return g_sequencer.opened; }
int IsSequencerPlaying() { return g_sequencer.playing; }

// ---- Music ----

int InitMusic(WindowRef notify) {
  g_music.notify = notify;
  g_music.playing = 0;
  g_music.track = kNoTrack;
  return 1;
}

int CloseMusic() {
  if (!g_music.notify) return 1;
  CloseSequencer();
  g_music.playing = 0;
  g_music.notify = nullptr;
  g_music.track = kNoTrack;
  // The scene track is not reset, so the last choice still holds after another InitMusic.
  g_music.scene = 0;
  return 1;
}

int MusicSelectNation() {
  if (!g_music.notify || g_music.playing) return 1;
  g_music.track = ChooseNationTrack();
  if (g_music.track != kNoTrack) OpenTrack(g_music.track);
  return 1;
}

int MusicStart() {
  if (!g_music.notify || g_music.playing) return 1;
  // The track test is needed because MusicSelectNation leaves an earlier tune open when it chooses
  // kNoTrack; without it that tune would start.
  if (MusicSwitchOn() && g_music.track != kNoTrack) PlayOpenTune();
  return 1;
}

int MusicPlayTrack(int track) {
  // A track outside the table returns before MusicStop, so the current tune plays on.
  if (!g_music.notify || GetAnthemTrack(track) == kNoTrack) return 1;
  MusicStop();
  g_music.track = track;
  // Opened even with the switch off; playing then stays 0, and a later MusicStart can begin the
  // tune once the switch is on.
  OpenTrack(track);
  if (MusicSwitchOn()) PlayOpenTune();
  return 1;
}

int MusicPlayThemeIfIdle() {
  if (!g_music.notify || g_music.playing) return 1;
  g_music.track = kThemeTrack;
  OpenTrack(kThemeTrack);
  if (MusicSwitchOn()) PlayOpenTune();
  return 1;
}

int MusicPlayTheme() {
  if (!g_music.notify) return 1;
  if (g_music.playing && g_music.track == kThemeTrack) return 1;
  return MusicPlayTrack(kThemeTrack);
}

int MusicStop() {
  if (!g_music.notify) return 1;
  CloseSequencer();
  g_music.playing = 0;
  return 1;
}

int RepeatMusic() {
  if (!g_music.notify) return 1;
  // The scene flag lets a scene tune loop with the switch off. After the device is closed,
  // ReplaySequencer finds nothing open and a late end notice has no effect.
  if (MusicSwitchOn() || g_music.scene) ReplaySequencer(g_music.notify);
  return 1;
}

int SetSceneMusic(int track) {
  if (!g_music.notify) return 1;
  g_music.sceneTrack = track;
  // Only the flag is cleared and the device is left alone; the next ToggleSceneMusic therefore
  // takes the opening branch, which closes whatever was open.
  g_music.scene = 0;
  return 1;
}

int ToggleSceneMusic() {
  if (!g_music.notify) return 1;
  if (g_music.scene) {
    CloseSequencer();
    g_music.playing = 0;
  } else {
    OpenTrack(g_music.sceneTrack);
    PlayOpenTune();
  }
  // Flips even when the track did not open, so successive calls keep alternating between start and
  // stop.
  g_music.scene = !g_music.scene;
  return 1;
}

int StopSceneMusic() {
  if (!g_music.notify) return 1;
  // The device is closed only when a scene tune holds it, so ordinary music plays on;
  // StopMusicForScene closes it in either case.
  if (g_music.scene) {
    CloseSequencer();
    g_music.playing = 0;
  }
  g_music.scene = 0;
  return 1;
}

int StopMusicForScene() {
  if (!g_music.notify) return 1;
  g_music.scene = 0;
  return MusicStop();
}

int ResetSceneMusic() {
  if (!g_music.notify) return 1;
  g_music.scene = 0;
  return 1;
}

const MusicState* GetMusicState() { return &g_music; }

// ---- The rules' hooks ----

namespace {
// The hooks return nothing, so these wrappers drop the players' results.
void HookStopMusic() { MusicStop(); }
void HookSelectNationMusic() { MusicSelectNation(); }
void HookStartMusic() { MusicStart(); }
void HookPlayThemeMusic() { MusicPlayTheme(); }
void HookPlayThemeMusicIfIdle() { MusicPlayThemeIfIdle(); }
void HookPlayMusicTrack(int track) { MusicPlayTrack(track); }
void HookPlayMoveSound(int on, int weapon) { EffectPlayMoveSound(on, weapon); }
void HookPlayChime(int chime) { EffectPlayChime(chime); }
void HookPlayExplosionSound(int which) { EffectPlayExplosion(which); }
}  // namespace

void InstallSoundHooks() {
  SoundHooks* hooks = GetSoundHooks();
  hooks->playMoveSound = HookPlayMoveSound;
  hooks->stopMusic = HookStopMusic;
  hooks->selectNationMusic = HookSelectNationMusic;
  hooks->startMusic = HookStartMusic;
  hooks->playChime = HookPlayChime;
  hooks->playExplosionSound = HookPlayExplosionSound;
  hooks->playThemeMusic = HookPlayThemeMusic;
  hooks->playThemeMusicIfIdle = HookPlayThemeMusicIfIdle;
  hooks->playMusicTrack = HookPlayMusicTrack;
}
