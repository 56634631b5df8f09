// effect_recipes.cpp -- the recipes of every WAV effect: the seventeen firing sounds of the
// battle animation ("fire\"), the explosions, the bomb, the fanfares, the button click, the
// five movement sounds and the ten turn chimes ("chime\").
//
// Each recipe seeds its own noise source with its number, so a recipe's output does not change
// when another recipe changes.
#include <cmath>
#include <cstdio>

#include "tools/soundgen/sound_kit.h"

namespace {

const double kPi = 3.14159265358979323846;

typedef std::vector<float> Wave;

// One shot of small arms or a cannon: a short bright crack with a little body.
Wave Crack(NoiseSource& noise, double seconds, float cutoff, double decay) {
  Wave out((size_t)Samples(seconds));
  LowPass body(cutoff);
  for (size_t i = 0; i < out.size(); i++) {
    const double t = (double)i / kSampleRate;
    out[i] = body.Run(noise.Next()) * (float)std::exp(-t / decay) * 2.0f;
  }
  return out;
}

// A falling whistle from f0 to f1.
Wave Whistle(double seconds, float f0, float f1) {
  Wave out((size_t)Samples(seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); i++) {
    const double u = (double)i / out.size();
    const double f = f0 + (f1 - f0) * u * u;
    phase += 2 * kPi * f * (1.0 + 0.01 * std::sin(2 * kPi * 7 * u)) / kSampleRate;
    out[i] = (float)(std::sin(phase) * (0.2 + 0.5 * u));
  }
  return out;
}

// A steady engine or jet: noise through a band-pass at `centre` plus a tone at `tone` Hz whose
// loudness swings at `wobble` Hz.
Wave Engine(NoiseSource& noise, double seconds, float centre, float q, float tone, float toneGain, float wobble,
            float depth) {
  Wave out((size_t)Samples(seconds));
  BandPass band(q);
  double phase = 0;
  for (size_t i = 0; i < out.size(); i++) {
    const double t = (double)i / kSampleRate;
    const float swing = (float)(1.0 - depth * 0.5 * (1.0 + std::sin(2 * kPi * wobble * t)));
    phase += 2 * kPi * tone / kSampleRate;
    float saw = (float)(std::fmod(phase / (2 * kPi), 1.0) * 2.0 - 1.0);
    out[i] = (band.Run(noise.Next(), centre) * 1.5f + saw * toneGain) * swing;
  }
  Fade(out, 0.15, 0.35);
  return out;
}

Wave Silence(double seconds) { return Wave((size_t)Samples(seconds), 0.0f); }

// ---- Firing sounds ----

Wave Fire(int n) {
  NoiseSource noise(0x1000u + (uint32_t)n);
  Wave out = Silence(0.2);
  switch (n) {
    case 0:  // tank gun
      MixInto(out, Boom(noise, 1.0, 1400, 0.22, 110, 38, 1.2f), 0);
      AddEcho(out, 0.16, 0.25f, 2);
      break;
    case 1:  // autocannon
      for (int i = 0; i < 5; i++) MixInto(out, Boom(noise, 0.25, 2200, 0.05, 160, 80, 0.9f), Samples(0.11 * i));
      break;
    case 2:  // small arms
      for (double t = 0; t < 0.75; t += noise.Uniform(0.04f, 0.095f))
        MixInto(out, Crack(noise, 0.06, 4200, 0.012), Samples(t), noise.Uniform(0.5f, 1.0f));
      break;
    case 3:  // a single medium gun
      MixInto(out, Boom(noise, 0.8, 1800, 0.14, 130, 55, 1.0f), 0);
      break;
    case 4:  // howitzer
      MixInto(out, Explosion(noise, 1.7, 700, 0.7, 70), 0);
      AddEcho(out, 0.3, 0.2f, 2);
      break;
    case 5:  // rockets
      for (int i = 0; i < 4; i++) MixInto(out, Whoosh(noise, 0.45, 500, 2600, 0.35f), Samples(0.17 * i), 1.0f);
      break;
    case 6:  // bombs
      MixInto(out, Whistle(0.85, 1900, 520), 0, 0.8f);
      MixInto(out, Explosion(noise, 1.1, 900, 0.45, 65), Samples(0.85));
      break;
    case 7:  // anti-aircraft guns
      for (int i = 0; i < 6; i++) MixInto(out, Boom(noise, 0.22, 1100, 0.06, 140, 70, 0.6f), Samples(0.095 * i));
      break;
    case 8:  // surface-to-air missile
      MixInto(out, Boom(noise, 0.4, 1200, 0.08, 100, 60, 0.7f), 0, 0.7f);
      MixInto(out, Whoosh(noise, 1.3, 900, 2400, 0.25f), Samples(0.05));
      break;
    case 9:  // naval guns
      MixInto(out, Boom(noise, 1.2, 1000, 0.3, 80, 32, 1.3f), 0);
      MixInto(out, Boom(noise, 1.2, 1000, 0.3, 80, 32, 1.3f), Samples(0.45), 0.9f);
      AddEcho(out, 0.2, 0.3f, 2);
      break;
    case 10: {  // torpedoes: the launch splash, then bubbles
      MixInto(out, Whoosh(noise, 0.4, 2500, 900, 0.6f), 0);
      for (double t = 0.3; t < 1.3; t += noise.Uniform(0.03f, 0.07f)) {
        Wave blip((size_t)Samples(0.04));
        const float f = noise.Uniform(220, 650);
        for (size_t i = 0; i < blip.size(); i++)
          blip[i] = (float)(std::sin(2 * kPi * f * (1 + 2.0 * i / blip.size()) * i / kSampleRate) *
                            std::sin(kPi * i / blip.size()));
        MixInto(out, blip, Samples(t), 0.3f);
      }
      break;
    }
    case 11:  // anti-ship missile
      MixInto(out, Engine(noise, 1.4, 1500, 0.3f, 180, 0.15f, 0.7f, 0.3f), 0);
      break;
    case 12:  // aircraft cannon
      for (int i = 0; i < 36; i++) MixInto(out, Crack(noise, 0.03, 2600, 0.008), Samples(0.024 * i), 1.0f);
      break;
    case 13:  // air-to-air missile
      MixInto(out, Whoosh(noise, 0.8, 1800, 4200, 0.3f), 0);
      MixInto(out, Whistle(0.8, 700, 1400), 0, 0.25f);
      break;
    case 14:  // helicopter rockets
      for (int i = 0; i < 3; i++) MixInto(out, Whoosh(noise, 0.35, 900, 3000, 0.35f), Samples(0.12 * i));
      break;
    case 15:  // a missile
      MixInto(out, Whoosh(noise, 0.9, 700, 2000, 0.3f), 0);
      break;
    default:  // cruise missile
      MixInto(out, Engine(noise, 1.8, 600, 0.4f, 95, 0.25f, 0.4f, 0.2f), 0);
      break;
  }
  Fade(out, 0, 0.05);
  return out;
}

// ---- Fanfares ----

Wave Fanfare(const int* pitches, const double* starts, const double* lengths, int count, double seconds) {
  Wave out = Silence(seconds);
  for (int i = 0; i < count; i++)
    MixInto(out, Brass(lengths[i], NoteFrequency(pitches[i]), 0.03, 0.12), Samples(starts[i]), 0.5f);
  return out;
}

Wave Win() {
  // A rising call on the major triad, answered by a held chord.
  const int pitches[] = {67, 72, 76, 72, 76, 79, 72, 76, 79, 84};
  const double starts[] = {0.0, 0.18, 0.36, 0.54, 0.72, 0.9, 1.2, 1.2, 1.2, 1.2};
  const double lengths[] = {0.2, 0.2, 0.2, 0.2, 0.2, 0.32, 1.3, 1.3, 1.3, 1.3};
  return Fanfare(pitches, starts, lengths, 10, 2.6);
}

Wave Lose() {
  // A slow fall in the minor, ending on a low held chord.
  const int pitches[] = {69, 65, 64, 62, 57, 62, 65};
  const double starts[] = {0.0, 0.45, 0.9, 1.35, 1.8, 1.8, 1.8};
  const double lengths[] = {0.5, 0.5, 0.5, 0.5, 1.2, 1.2, 1.2};
  Wave out = Fanfare(pitches, starts, lengths, 7, 3.1);
  Fade(out, 0, 0.6);
  return out;
}

// ---- Movement sounds ----

Wave Move(int n) {
  NoiseSource noise(0x2000u + (uint32_t)n);
  switch (n) {
    case 0:  // jet
      return Engine(noise, 1.6, 3200, 0.5f, 1900, 0.06f, 0.6f, 0.25f);
    case 1:  // rotor: a throbbing low noise
      return Engine(noise, 1.6, 420, 0.8f, 62, 0.3f, 17, 0.85f);
    case 2: {  // tracks: an engine and the clank of the links
      Wave out = Engine(noise, 1.6, 260, 0.7f, 48, 0.5f, 3, 0.2f);
      for (double t = 0.05; t < 1.5; t += 0.085)
        MixInto(out, Bell(0.05, noise.Uniform(1100, 1500), 0.02), Samples(t), 0.35f);
      return out;
    }
    case 3:  // wheels: an engine hum over tyre noise
      return Engine(noise, 1.6, 300, 0.9f, 82, 0.45f, 2, 0.15f);
    default: {  // ship: a slow diesel and the wash of the water
      Wave out = Engine(noise, 2.0, 700, 0.9f, 36, 0.55f, 0.5f, 0.5f);
      return out;
    }
  }
}

// ---- Chimes ----

struct ChimeScore {
  int count;
  int pitches[4];
  double step;  // seconds between the strokes
};

const ChimeScore kChimes[10] = {
    {2, {76, 72}, 0.55},          {3, {72, 76, 79}, 0.35},     {3, {79, 76, 72}, 0.35},
    {4, {84, 79, 76, 72}, 0.3},   {2, {81, 76}, 0.5},          {4, {74, 78, 81, 86}, 0.22},
    {3, {77, 81, 84}, 0.28},      {4, {76, 79, 83, 88}, 0.18}, {1, {60}, 0},
    {3, {79, 79, 79}, 0.4},
};

Wave Chime(int n) {
  const ChimeScore& c = kChimes[n];
  const double tail = n == 8 ? 2.4 : 1.4;
  Wave out = Silence(c.step * (c.count - 1) + tail);
  for (int i = 0; i < c.count; i++)
    MixInto(out, Bell(tail, NoteFrequency(c.pitches[i]), n == 8 ? 1.4 : 0.7), Samples(c.step * i), 0.5f);
  Fade(out, 0, 0.08);
  return out;
}

std::vector<uint8_t> Wav(const Wave& w) { return BuildWaveFile(w, kSampleRate); }

}  // namespace

void MakeAllEffects(SoundContext& ctx) {
  static const char* const kFireWhat[17] = {
      "tank gun", "autocannon", "small arms", "medium gun", "howitzer", "rockets", "bombs", "anti-aircraft guns",
      "surface-to-air missile", "naval guns", "torpedoes", "anti-ship missile", "aircraft cannon",
      "air-to-air missile", "helicopter rockets", "missile", "cruise missile"};
  char name[32];
  for (int n = 0; n < 17; n++) {
    snprintf(name, sizeof name, "fire/fire%02d.wav", n);
    ctx.Add(name, kSoundWave, std::string("firing sound: ") + kFireWhat[n], Wav(Fire(n)));
  }
  NoiseSource noise(0x3000u);
  ctx.Add("exp0.wav", kSoundWave, "explosion of a combat result", Wav(Explosion(noise, 1.2, 1100, 0.5, 75)));
  ctx.Add("exp1.wav", kSoundWave, "explosion of firing on the map", Wav(Explosion(noise, 0.7, 1600, 0.25, 95)));
  ctx.Add("exp2.wav", kSoundWave, "explosion of the bomber pattern", Wav(Explosion(noise, 1.7, 800, 0.8, 60)));
  ctx.Add("bomb.wav", kSoundWave, "a lost figure's explosion", Wav(Explosion(noise, 0.5, 1500, 0.15, 90)));
  ctx.Add("win.wav", kSoundWave, "victory fanfare", Wav(Win()));
  ctx.Add("lose.wav", kSoundWave, "defeat fanfare", Wav(Lose()));
  Wave click = Bell(0.03, 1500, 0.012);
  ctx.Add("button.wav", kSoundWave, "button click", Wav(click));
  static const char* const kMoveWhat[5] = {"jet", "rotor", "tracks", "wheels", "ship"};
  for (int n = 0; n < 5; n++) {
    snprintf(name, sizeof name, "ovse%02d.wav", n);
    ctx.Add(name, kSoundWave, std::string("movement sound: ") + kMoveWhat[n], Wav(Move(n)));
  }
  for (int n = 0; n < 10; n++) {
    snprintf(name, sizeof name, "chime/chime%02d.wav", n);
    ctx.Add(name, kSoundWave, "turn chime " + std::to_string(n), Wav(Chime(n)));
  }
}
