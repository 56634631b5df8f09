// sound_kit.cpp -- WAV and MIDI file images, the synthesis kit and the file list.
#include "tools/soundgen/sound_kit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "support/disk_file.h"
#include "tools/generated_file.h"

namespace {

// Builds each sound in memory, then writes them all to disk. The effect recipes draw seeded noise
// and sines through the filters into float buffers, mix, echo and fade them, and BuildWaveFile
// turns a buffer into a 16-bit WAV image; BuildMidiFile does the same for a parsed score.
// SoundContext collects the images, and WriteAllSounds saves them once MakeAllSounds has
// succeeded. WAV fields are little-endian and MIDI fields big-endian, so the two families of Put
// helpers must not be mixed.
const double kPi = 3.14159265358979323846;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so `tag` must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}
void PutBig16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)v);
}
// A MIDI variable-length quantity.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  // Five groups of seven bits are enough for any 32-bit value.
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = (uint8_t)(v & 0x7F);
    v >>= 7;
  } while (v && n < 5);
  // The groups were collected lowest first, so they go out in reverse, with the top bit set on all
  // but the last: 480 becomes 0x83 0x60. Zero still gives one byte.
  for (int i = n - 1; i >= 0; i--) out.push_back((uint8_t)(bytes[i] | (i ? 0x80 : 0)));
}
void PutMeta(std::vector<uint8_t>& out, uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
  PutVarLen(out, delta);
  out.push_back(0xFF);
  out.push_back(type);
  PutVarLen(out, (uint32_t)data.size());
  out.insert(out.end(), data.begin(), data.end());
}
void PutText(std::vector<uint8_t>& out, uint8_t type, const std::string& text) {
  PutMeta(out, 0, type, std::vector<uint8_t>(text.begin(), text.end()));
}
// The length precedes the body, so callers finish the body in a buffer of its own first.
void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
  PutTag(out, tag);
  PutBig32(out, (uint32_t)body.size());
  out.insert(out.end(), body.begin(), body.end());
}

struct MidiEvent {
  uint32_t tick;
  int off;  // 1 note off: sorted before the ons of the same tick
  uint8_t status, data1, data2;
};

}  // namespace

void SoundContext::Add(const std::string& file, SoundKind kind, const std::string& what, std::vector<uint8_t> bytes) {
  files.push_back({file, kind, what, std::move(bytes)});
}

std::vector<uint8_t> BuildWaveFile(const std::vector<float>& samples, int rate, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // With a peak of 0.89 and a loudest sample of 2.0, the scale is about 14581 and that sample
  // becomes 29163. An all-zero or empty buffer takes scale 0 instead of dividing by zero.
  const float scale = loudest > 0 ? peak * 32767.0f / loudest : 0;
  const uint32_t dataBytes = (uint32_t)samples.size() * 2;
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, (uint32_t)rate);
  Put32(out, (uint32_t)rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    long v = std::lround(s * scale);
    // Matters when `peak` is above 1: without the clamp the cast to 16 bits would wrap loud
    // samples round.
    v = std::max(-32768L, std::min(32767L, v));
    Put16(out, (uint32_t)(uint16_t)(int16_t)v);
  }
  return out;
}

std::vector<uint8_t> BuildMidiFile(const MidiSong& song) {
  std::vector<uint8_t> file;
  std::vector<uint8_t> header;
  PutBig16(header, 1);
  PutBig16(header, (uint32_t)song.tracks.size() + 1);
  PutBig16(header, kTicksPerQuarter);
  PutChunk(file, "MThd", header);

  std::vector<uint8_t> tempo;
  PutText(tempo, 0x03, song.title);
  // A tempo of 120 gives 500000, stored in three bytes as 07 A1 20. The value must fit 24 bits,
  // which holds from 4 quarter notes a minute up.
  const uint32_t microseconds = 60000000u / (uint32_t)std::max(1, song.tempo);
  PutMeta(tempo, 0, 0x51, {(uint8_t)(microseconds >> 16), (uint8_t)(microseconds >> 8), (uint8_t)microseconds});
  // MIDI stores the meter's lower number as a power of two: 8 is 3, 2 is 1, and anything else is
  // written as 2, a quarter.
  const uint8_t denominator = song.meterBottom == 8 ? 3 : song.meterBottom == 2 ? 1 : 2;
  PutMeta(tempo, 0, 0x58, {(uint8_t)song.meterTop, denominator, 24, 8});
  PutMeta(tempo, 0, 0x2F, {});
  PutChunk(file, "MTrk", tempo);

  for (const MidiTrack& track : song.tracks) {
    std::vector<uint8_t> body;
    PutText(body, 0x03, track.name);
    const uint8_t ch = (uint8_t)(track.channel & 0x0F);
    if (track.program >= 0) {
      PutVarLen(body, 0);
      body.push_back((uint8_t)(0xC0 | ch));
      body.push_back((uint8_t)(track.program & 0x7F));
    }
    for (uint8_t controller : {(uint8_t)7, (uint8_t)10}) {
      PutVarLen(body, 0);
      body.push_back((uint8_t)(0xB0 | ch));
      body.push_back(controller);
      body.push_back((uint8_t)((controller == 7 ? track.volume : track.pan) & 0x7F));
    }
    std::vector<MidiEvent> events;
    for (const MidiNote& n : track.notes) {
      events.push_back({n.start, 0, (uint8_t)(0x90 | (n.channel & 0x0F)), n.pitch, n.velocity});
      // At least one tick long, because the sort below would put an off on the same tick ahead of
      // its own on and leave the note sounding.
      events.push_back({n.start + std::max<uint32_t>(1, n.length), 1, (uint8_t)(0x80 | (n.channel & 0x0F)), n.pitch, 0});
    }
    // Offs come first so that a note ending where the same pitch starts again does not silence the
    // new one. The order also keeps the unsigned deltas below from wrapping.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.off > b.off;
    });
    uint32_t now = 0;
    for (const MidiEvent& e : events) {
      PutVarLen(body, e.tick - now);
      now = e.tick;
      body.push_back(e.status);
      body.push_back(e.data1);
      body.push_back(e.data2);
    }
    PutMeta(body, 0, 0x2F, {});
    PutChunk(file, "MTrk", body);
  }
  return file;
}

// ---- Synthesis kit ----

float NoiseSource::Next() {
  // A state of zero would stay zero for ever, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result reaches -1 but never 1.
  return (float)((state_ >> 8) * (2.0 / 16777216.0) - 1.0);
}

float NoiseSource::Uniform(float low, float high) { return low + (high - low) * (Next() + 1.0f) * 0.5f; }

LowPass::LowPass(float cutoff) { SetCutoff(cutoff); }

void LowPass::SetCutoff(float cutoff) {
  a = (float)(1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate));
}

float BandPass::Run(float x, float centre) {
  // The cap is 3675 Hz, where f is 1; higher centres would bring this filter towards instability.
  const float f = (float)(2.0 * std::sin(kPi * std::min(centre, kSampleRate / 6.0f) / kSampleRate));
  // `q` is the damping, so a larger value gives a wider, less ringing band. The three updates
  // depend on their order: each uses the value just computed.
  const float high = x - low - q * band;
  band += f * high;
  low += f * band;
  return band;
}

int Samples(double seconds) { return (int)std::lround(seconds * kSampleRate); }

void MixInto(std::vector<float>& out, const std::vector<float>& source, int at, float gain) {
  // A negative position drops the whole source, not just the part before the start.
  if (at < 0) return;
  if (out.size() < (size_t)at + source.size()) out.resize((size_t)at + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); i++) out[(size_t)at + i] += source[i] * gain;
}

void AddEcho(std::vector<float>& out, double delay, float gain, int times) {
  // The echoes are taken from this copy, since `out` changes with each mix. A gain of 0.5 gives
  // 0.5, 0.25, 0.125, and `out` grows by the longest delay.
  std::vector<float> dry = out;
  for (int k = 1; k <= times; k++) MixInto(out, dry, Samples(delay * k), (float)std::pow(gain, k));
}

void Fade(std::vector<float>& out, double in, double seconds) {
  // Both lengths are held to the buffer; where the fades overlap, their gains multiply.
  const int n = (int)out.size(), fadeIn = std::min(n, Samples(in)), fadeOut = std::min(n, Samples(seconds));
  for (int i = 0; i < fadeIn; i++) out[i] *= (float)i / fadeIn;
  for (int i = 0; i < fadeOut; i++) out[n - 1 - i] *= (float)i / fadeOut;
}

std::vector<float> Boom(NoiseSource& noise, double seconds, float cutoff, double decay, float f0, float f1,
                        float crack) {
  const int n = Samples(seconds);
  std::vector<float> out((size_t)n);
  LowPass body(cutoff), body2(cutoff);
  HighPass bright(2500);
  double phase = 0;
  for (int i = 0; i < n; i++) {
    const double t = (double)i / kSampleRate;
    const float env = (float)std::exp(-t / decay);
    const float w = noise.Next();
    float s = body2.Run(body.Run(w)) * env * 2.2f;
    const double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.6));
    // Adding up the phase keeps the sine continuous while its frequency slides from `f0` towards
    // `f1`.
    phase += 2 * kPi * f / kSampleRate;
    s += (float)std::sin(phase) * (float)std::exp(-t / (decay * 1.3)) * 0.9f;
    // The crack lasts 12 ms, 265 samples, and reuses the noise value of the body, so it does not
    // shift the noise sequence.
    if (t < 0.012) s += bright.Run(w) * crack * (float)(1.0 - t / 0.012);
    out[(size_t)i] = s;
  }
  return out;
}

std::vector<float> Whoosh(NoiseSource& noise, double seconds, float c0, float c1, float q) {
  const int n = Samples(seconds);
  std::vector<float> out((size_t)n);
  BandPass band(q);
  for (int i = 0; i < n; i++) {
    const double u = (double)i / n;
    const float centre = (float)(c0 + (c1 - c0) * u);
    // The sine peaks at u = 0.3125 and is back at zero from u = 0.625, so the last three eighths
    // of the buffer are silent.
    const float env = (float)(std::sin(kPi * std::min(1.0, u * 1.6)) * (1.0 - u * 0.5));
    out[(size_t)i] = band.Run(noise.Next(), centre) * env;
  }
  return out;
}

std::vector<float> Bell(double seconds, float frequency, double decay) {
  static const float kRatios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
  static const float kGains[] = {1.0f, 0.55f, 0.4f, 0.22f, 0.12f};
  const int n = Samples(seconds);
  std::vector<float> out((size_t)n);
  for (int i = 0; i < n; i++) {
    const double t = (double)i / kSampleRate;
    float s = 0;
    // Higher partials die sooner: the fifth decays 4.6 times as fast as the first.
    for (int k = 0; k < 5; k++)
      s += kGains[k] * (float)(std::sin(2 * kPi * frequency * kRatios[k] * t) * std::exp(-t * (1 + k * 0.9) / decay));
    const float attack = (float)std::min(1.0, t / 0.004);
    out[(size_t)i] = s * attack;
  }
  return out;
}

std::vector<float> Brass(double seconds, float frequency, double attack, double release) {
  const int n = Samples(seconds);
  std::vector<float> out((size_t)n);
  LowPass tone(2600);
  for (int i = 0; i < n; i++) {
    const double t = (double)i / kSampleRate;
    const double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
    float s = 0;
    for (int k = 1; k <= 8; k++) s += (float)(std::sin(2 * kPi * frequency * vibrato * k * t) / k);
    const double tail = seconds - t;
    // `tail` is the time left, so the release ramp ends with the buffer: one second with a release
    // of 0.2 starts falling at 0.8.
    float env = (float)(std::min(1.0, t / attack) * std::min(1.0, tail / release));
    out[(size_t)i] = tone.Run(s) * env;
  }
  return out;
}

std::vector<float> Explosion(NoiseSource& noise, double seconds, float cutoff, double rumble, float thump) {
  // The boom draws its noise first and the rumble continues the same sequence, so swapping them
  // would change the bytes made. Both take their length from `seconds`, which keeps the indexing
  // below in range.
  std::vector<float> out = Boom(noise, seconds, cutoff, 0.18, thump, thump * 0.45f, 0.8f);
  const int n = Samples(seconds);
  LowPass low(160), low2(160);
  for (int i = 0; i < n; i++) {
    const double t = (double)i / kSampleRate;
    const float env = (float)(std::min(1.0, t / 0.05) * std::exp(-t / rumble));
    out[(size_t)i] += low2.Run(low.Run(noise.Next())) * env * 6.0f;
  }
  return out;
}

// Note 69 is 440 Hz and twelve steps double it: note 60 gives about 261.6 Hz.
float NoteFrequency(int pitch) { return (float)(440.0 * std::pow(2.0, (pitch - 69) / 12.0)); }

// ---- The run ----

int MakeAllSounds(SoundContext& ctx, std::string* error) {
  MakeAllEffects(ctx);
  return MakeAllTunes(ctx, error);
}

int WriteAllSounds(const SoundContext& ctx, const std::string& outFolder, std::string* error) {
  for (const SoundFile& f : ctx.files) {
    const std::string path = outFolder + "/" + f.file;
    std::error_code ec;
    // The error code is not examined here; a folder that could not be made shows up as a failed
    // write below. The first failure ends the run, and files already written stay.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!WriteGeneratedFile(path.c_str(), f.bytes.data(), (uint32_t)f.bytes.size())) {
      *error = "cannot write " + path;
      return 0;
    }
  }
  return 1;
}
