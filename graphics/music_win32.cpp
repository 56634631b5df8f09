// music_win32.cpp -- the media device: MIDI tunes on the MCI sequencer, WAV effects through the
// system's simple sound call.
//
// The sequencer's end-of-tune notice (MM_MCINOTIFY) goes to the window the player names, which
// hands it to RepeatMusic. Errors are not shown: a machine without a sequencer or a wave device
// simply stays silent (an MCI open that fails leaves the player closed; PlaySound returns at
// once).
#include <windows.h>
#include <mmsystem.h>

#include "graphics/music.h"
#include "graphics/music_win32.h"

namespace {

int OpenMidi(const char* path, unsigned* deviceId) {
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = "sequencer";
  open.lpstrElementName = path;
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, (DWORD_PTR)&open) != 0) return 0;
  *deviceId = open.wDeviceID;
  return 1;
}

void CloseMidi(unsigned deviceId) { mciSendCommandA((MCIDEVICEID)deviceId, MCI_CLOSE, 0, 0); }

void PlayMidi(unsigned deviceId, WindowRef notify, int fromStart) {
  MCI_PLAY_PARMS play = {};
  play.dwCallback = (DWORD_PTR)notify;
  DWORD flags = MCI_NOTIFY;
  if (fromStart) {
    play.dwFrom = 0;
    flags |= MCI_FROM;
  }
  mciSendCommandA((MCIDEVICEID)deviceId, MCI_PLAY, flags, (DWORD_PTR)&play);
}

// No default sound for a missing file either way, so a missing effect stays silent.
int PlayWave(const char* path, int async) {
  return PlaySoundA(path, nullptr, SND_FILENAME | SND_NODEFAULT | (async ? SND_ASYNC : SND_SYNC)) ? 1 : 0;
}

void StopWave() { PlaySoundA(nullptr, nullptr, 0); }

}  // namespace

void InstallMediaDevice() {
  static const MediaDeviceHooks device = {OpenMidi, CloseMidi, PlayMidi, PlayWave, StopWave};
  SetMediaDeviceHooks(&device);
  InstallSoundHooks();
}
