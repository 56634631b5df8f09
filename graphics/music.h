// music.h -- the music player: one MIDI tune at a time on the sequencer, looped; the nations'
// anthems during play, the title theme outside it and scene tunes that ignore the music switch;
// and the media device seam that the sound effects share.
//
// Design notes:
//  1. The player's logic is portable. What it asks of the platform (open, play and close a
//     MIDI file on the sequencer, play and stop a wave file) goes through MediaDeviceHooks, which
//     the Win32 side fills with the MCI sequencer and the system's simple sound call
//     (InstallMediaDevice, music_win32.cpp). Unfilled, no device opens and no wave plays, which
//     is also what a machine without sound hardware does; tests install a recording device.
//  2. Nothing here waits for a device: a tune that cannot be opened leaves the player closed, a
//     tune that never reports its end is simply not looped again.
//  3. The rules reach the player through game/sound_hooks.h (StopMusic, SelectNationMusic,
//     StartMusic, PlayMusicTrack, PlayThemeMusic, PlayThemeMusicIfIdle); InstallSoundHooks fills
//     those hooks with the Music... functions below and the effects of sound_effects.h.
//  4. Every music function returns 1; before InitMusic (no notify window) each does nothing.
#pragma once

#include "graphics/message_boxes.h"  // WindowRef

enum {
  kMusicTrackCount = 5,
  kThemeTrack = 4,  // "Theme.mid"
  kNoTrack = -1,
};

// The tunes by track: 0 "Blue.mid", 1 "Red.mid", 2 "Green.mid", 3 "Yellow.mid", 4 "Theme.mid",
// in the "MusicPath" folder.
extern const char* const kMusicTrackTable[kMusicTrackCount];

// ---- Media device seam ----
struct MediaDeviceHooks {
  // Opens the MIDI file on the sequencer (waiting for the open only); 1 with its device id.
  int (*openSequencer)(const char* path, unsigned* deviceId);
  void (*closeSequencer)(unsigned deviceId);
  // Plays the open tune (from the start when fromStart), its end notified to the window.
  void (*playSequencer)(unsigned deviceId, WindowRef notify, int fromStart);
  // Plays a wave file, asynchronously or to its end; 1 when it played.
  int (*playWave)(const char* path, int async);
  void (*stopWave)();  // stops any wave sound
};
// Installs the device (entries left null keep their silent defaults); null restores them all.
void SetMediaDeviceHooks(const MediaDeviceHooks* hooks);
MediaDeviceHooks* GetMediaDeviceHooks();
// The wave calls of the effects, through the device.
int PlayWaveFile(const char* path, int async);
void StopWaveSound();

// ---- Track choice ----
// The track of the anthem byte of a nation (NationRecord byte 21): 0-4; kNoTrack above 4.
int GetAnthemTrack(int anthem);
// The track SelectNationMusic opens: during a game the current nation's anthem track (kNoTrack
// for a nation outside 1-4 or an anthem above 4); outside a game the theme.
int ChooseNationTrack();
// The path of a track in the "MusicPath" folder into `out`; "" (0) for a track outside 0-4 or
// a path that does not fit.
int MakeMusicTrackPath(int track, char* out, int size);

// ---- Sequencer ----
// Closes an open device, then opens the file; 1 when it opened.
int OpenSequencer(int unused, const char* path);
int CloseSequencer();
// When opened: the playing flag, and play with the end notified to the window.
int PlaySequencer(WindowRef notify);
// When opened and playing: play again from the start.
int ReplaySequencer(WindowRef notify);
int IsSequencerOpen();
int IsSequencerPlaying();

// ---- Music ----
// Keeps the notify window (the main frame, which receives MM_MCINOTIFY); nothing plays, no
// track. CloseMusic closes the device and forgets the window and the track.
int InitMusic(WindowRef notify);
int CloseMusic();
// The hooked entries (game/sound_hooks.h), each as its hook describes it:
int MusicSelectNation();       // SelectNationMusic: opens the chosen track when nothing plays
int MusicStart();              // StartMusic: plays the selected track ("MusicSw" 1, nothing plays)
int MusicPlayTrack(int track); // PlayMusicTrack: stops, opens the track, plays with "MusicSw" 1
int MusicPlayThemeIfIdle();    // PlayThemeMusicIfIdle
int MusicPlayTheme();          // PlayThemeMusic: switches to the theme unless it plays already
int MusicStop();               // StopMusic: closes the device (the selected track is kept)
// The tune ended (MM_MCINOTIFY, successful): plays the open tune again from the start when
// "MusicSw" is 1 or a scene tune plays.
int RepeatMusic();
// Scene tunes (the opening, the results, the setup dialogs): they play whatever "MusicSw" says.
int SetSceneMusic(int track);  // chooses the scene track, no scene tune playing
int ToggleSceneMusic();        // closes a playing scene tune, else opens and plays the scene track
int StopSceneMusic();          // closes a playing scene tune
int StopMusicForScene();       // no scene tune, the music stopped
int ResetSceneMusic();         // no scene tune

// The player's state, for tests and the activation handler.
struct MusicState {
  WindowRef notify;  // 0: not initialised
  int playing;       // a tune plays
  int track;         // selected track, kNoTrack none
  int scene;         // a scene tune plays
  int sceneTrack;    // the scene track
};
const MusicState* GetMusicState();

// Fills the sound hooks of the rules (game/sound_hooks.h) with the music and effect players.
void InstallSoundHooks();
