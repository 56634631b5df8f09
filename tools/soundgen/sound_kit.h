// sound_kit.h -- tavsoundgen's shared parts: the list of files a run makes, the WAV and MIDI
// file images, and the small synthesis kit the effect recipes are built from.
//
// Design notes:
//  1. Nothing here reads the clock or the environment: noise comes from a seeded xorshift
//     generator and every recipe seeds its own, so the same run gives the same bytes.
//  2. Effects are synthesised as floating-point samples at 22,050 Hz, mono; BuildWaveFile
//     scales the loudest sample to a fixed peak and writes 16-bit PCM.
//  3. Tunes are standard MIDI files of format 1 (a tempo track and one track per part) at 480
//     ticks a quarter note, written from the scores of data/sound/tunes.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { kSampleRate = 22050, kTicksPerQuarter = 480 };

enum SoundKind { kSoundWave = 0, kSoundMidi = 1 };

struct SoundFile {
  std::string file;            // path inside the program folder ("fire/fire00.wav", "Blue.mid")
  SoundKind kind;
  std::string what;            // one line on what it holds
  std::vector<uint8_t> bytes;  // the file image
};

struct SoundContext {
  std::string dataFolder;
  std::vector<SoundFile> files;
  void Add(const std::string& file, SoundKind kind, const std::string& what, std::vector<uint8_t> bytes);
};

// ---- WAV ----
// A 16-bit mono PCM file at `rate`: the samples scaled so the loudest reaches `peak` (0-1),
// rounded; silence stays silence.
std::vector<uint8_t> BuildWaveFile(const std::vector<float>& samples, int rate, float peak = 0.89f);

// ---- MIDI ----
struct MidiNote {
  uint32_t start;     // ticks from the beginning
  uint32_t length;    // ticks
  uint8_t channel;    // 0-15 (9 the drums)
  uint8_t pitch;      // 0-127
  uint8_t velocity;   // 1-127
};
struct MidiTrack {
  std::string name;
  int channel = 0;
  int program = -1;     // -1: no program change (drums)
  int volume = 100;     // controller 7
  int pan = 64;         // controller 10
  std::vector<MidiNote> notes;
};
struct MidiSong {
  std::string title;
  int tempo = 120;      // quarter notes a minute
  int meterTop = 4;
  int meterBottom = 4;  // 4 or 8
  std::vector<MidiTrack> tracks;
};
// The format-1 file: MThd, the tempo track (title, tempo, meter), one MTrk per part with its
// name, program, volume and pan, the notes (offs before ons at one tick), end of track.
std::vector<uint8_t> BuildMidiFile(const MidiSong& song);

// ---- Synthesis kit ----
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();  // white noise in [-1, 1)
  float Uniform(float low, float high);

 private:
  uint32_t state_;
};

// One-pole low-pass and high-pass filters.
struct LowPass {
  float a = 0, y = 0;
  explicit LowPass(float cutoff);
  void SetCutoff(float cutoff);
  float Run(float x) { return y += a * (x - y); }
};
struct HighPass {
  LowPass low;
  explicit HighPass(float cutoff) : low(cutoff) {}
  float Run(float x) { return x - low.Run(x); }
};
// A state-variable band-pass with a movable centre.
struct BandPass {
  float low = 0, band = 0, q;
  explicit BandPass(float q) : q(q) {}
  float Run(float x, float centre);
};

// Sample count of `seconds`.
int Samples(double seconds);
// Adds `source` scaled by `gain` into `out` from sample `at` (growing `out` as needed).
void MixInto(std::vector<float>& out, const std::vector<float>& source, int at, float gain = 1.0f);
// Adds a copy delayed by `delay` seconds at `gain`, `times` times (each echo weaker again).
void AddEcho(std::vector<float>& out, double delay, float gain, int times);
// Fades the last `seconds` out and the first `in` seconds in.
void Fade(std::vector<float>& out, double in, double seconds);

// The building blocks of the recipes (each returns a new buffer).
// A gun's crack and boom: noise low-passed at `cutoff` decaying over `decay` seconds, a sine
// thump sweeping from `f0` to `f1`, and a short bright crack at the start.
std::vector<float> Boom(NoiseSource& noise, double seconds, float cutoff, double decay, float f0, float f1,
                        float crack);
// Band-passed noise whose centre moves from `c0` to `c1`, swelling in and dying away.
std::vector<float> Whoosh(NoiseSource& noise, double seconds, float c0, float c1, float q);
// A bell: inharmonic partials of `frequency` decaying over `decay` seconds.
std::vector<float> Bell(double seconds, float frequency, double decay);
// A brass-like tone: a band-limited saw with a soft attack and vibrato.
std::vector<float> Brass(double seconds, float frequency, double attack, double release);
// A rolling explosion: a boom, then a low rumble of `rumble` seconds.
std::vector<float> Explosion(NoiseSource& noise, double seconds, float cutoff, double rumble, float thump);

// The frequency of MIDI note `pitch`.
float NoteFrequency(int pitch);

// ---- The makers ----
void MakeAllEffects(SoundContext& ctx);  // sound_effects_gen.cpp
// Reads data/sound/tunes.txt and writes the five tunes; 1, or 0 with a message.
int MakeAllTunes(SoundContext& ctx, std::string* error);  // tunes.cpp
// Parses a score text into songs keyed by file name; 1, or 0 with a message naming the line.
int ParseTunes(const std::string& text, std::vector<std::pair<std::string, MidiSong>>* songs, std::string* error);
// Everything a run makes; 1, or 0 with a message.
int MakeAllSounds(SoundContext& ctx, std::string* error);
// Writes every file into the program folder (each replaced only when its whole write
// succeeded); 1, or 0 with a message.
int WriteAllSounds(const SoundContext& ctx, const std::string& outFolder, std::string* error);
