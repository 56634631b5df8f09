// tunes.cpp -- reads the scores of data/sound/tunes.txt and writes the five MIDI tunes.
//
// The score format (the file's header explains it too): "[tune <file>]" starts a tune with
// "title", "tempo" (quarter notes a minute) and "meter" (4/4, 6/8); "[part <name>]" starts one of
// its parts with "channel" (0-15; 9 the drums), "program" (0-127), "volume", "pan", "velocity",
// "legato" (percent of each note that sounds) and any number of "notes" lines. A note is a pitch
// (C4 is middle C, sharps '#', flats 'b'), several joined by '+' for a chord, or R for a rest,
// with ":<length>" (1, 2, 4, 8, 16 or 32, '.' dotted) or the previous length. On the drum channel
// the pitches are letters: K kick, S snare, H closed hat, O open hat, C crash, T tom, L low tom.
// "( ... )*N" repeats a group N times; '|' marks bars and is ignored. Every part of a tune must
// last the same whole number of bars, so the tune loops cleanly.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/soundgen/sound_kit.h"

namespace {

struct PartSource {
  MidiTrack track;
  int drums = 0;
  int velocity = 96;
  int legato = 90;
  std::string notes;
  int line = 0;  // the line of its header, for messages
};

struct TuneSource {
  std::string file;
  MidiSong song;
  std::vector<PartSource> parts;
  int line = 0;
};

int Fail(std::string* error, int line, const std::string& text) {
  *error = "tunes.txt:" + std::to_string(line) + ": " + text;
  return 0;
}

int DrumPitch(char c) {
  switch (c) {
    case 'K': return 36;
    case 'S': return 38;
    case 'H': return 42;
    case 'O': return 46;
    case 'C': return 49;
    case 'T': return 47;
    case 'L': return 43;
    default: return -1;
  }
}

// One pitch ("C4", "F#3", "Bb5") or a drum letter; -1 when it is neither.
int ParsePitch(const std::string& text, int drums) {
  if (drums) return text.size() == 1 ? DrumPitch(text[0]) : -1;
  static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return -1;
  int semitone = kSemitones[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') semitone++, i++;
  else if (text[i] == 'b') semitone--, i++;
  if (i >= text.size()) return -1;
  char* end = nullptr;
  long octave = strtol(text.c_str() + i, &end, 10);
  if (*end || octave < 0 || octave > 8) return -1;
  int pitch = 12 * ((int)octave + 1) + semitone;
  return pitch >= 0 && pitch <= 127 ? pitch : -1;
}

// ":<length>" in ticks; -1 when malformed.
int ParseLength(const std::string& text) {
  std::string digits = text;
  int dotted = 0;
  if (!digits.empty() && digits.back() == '.') {
    dotted = 1;
    digits.pop_back();
  }
  int d = atoi(digits.c_str());
  if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32) return -1;
  if (digits != std::to_string(d)) return -1;
  int ticks = 4 * kTicksPerQuarter / d;
  return dotted ? ticks * 3 / 2 : ticks;
}

// Splits a notes text into tokens, each '(' and ')...' its own.
std::vector<std::string> Tokenise(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (isspace((unsigned char)c) || c == '|') {
      flush();
    } else if (c == '(') {
      flush();
      tokens.push_back("(");
    } else if (c == ')') {
      flush();
      current = ")";
      while (i + 1 < text.size() && !isspace((unsigned char)text[i + 1]) && text[i + 1] != '(' && text[i + 1] != ')' &&
             text[i + 1] != '|')
        current += text[++i];
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return tokens;
}

// Expands the groups; 0 with a message on unbalanced groups or bad repeat counts.
int Expand(const std::vector<std::string>& tokens, size_t* at, int depth, std::vector<std::string>* out,
           std::string* problem) {
  while (*at < tokens.size()) {
    const std::string& t = tokens[(*at)++];
    if (t == "(") {
      std::vector<std::string> group;
      if (!Expand(tokens, at, depth + 1, &group, problem)) return 0;
      const std::string& close = tokens[*at - 1];
      int times = 1;
      if (close.size() > 1) {
        if (close.size() < 3 || close[1] != '*') return *problem = "bad repeat " + close, 0;
        times = atoi(close.c_str() + 2);
        if (times < 1 || times > 64 || close.substr(2) != std::to_string(times)) return *problem = "bad repeat " + close, 0;
      }
      for (int k = 0; k < times; k++) out->insert(out->end(), group.begin(), group.end());
    } else if (t[0] == ')') {
      if (depth == 0) return *problem = "')' without '('", 0;
      return 1;
    } else {
      out->push_back(t);
    }
  }
  if (depth != 0) return *problem = "'(' without ')'", 0;
  return 1;
}

// The notes of one part; the part's length in ticks to `length`.
int BuildPart(PartSource& part, uint32_t* length, std::string* error) {
  std::vector<std::string> tokens;
  size_t at = 0;
  std::string problem;
  if (!Expand(Tokenise(part.notes), &at, 0, &tokens, &problem))
    return Fail(error, part.line, "part " + part.track.name + ": " + problem);
  uint32_t now = 0;
  int ticks = kTicksPerQuarter;
  for (const std::string& token : tokens) {
    std::string element = token, lengthText;
    size_t colon = token.find(':');
    if (colon != std::string::npos) {
      element = token.substr(0, colon);
      lengthText = token.substr(colon + 1);
      ticks = ParseLength(lengthText);
      if (ticks < 0) return Fail(error, part.line, "part " + part.track.name + ": bad length in " + token);
    }
    if (element != "R") {
      std::stringstream chord(element);
      for (std::string one; std::getline(chord, one, '+');) {
        int pitch = ParsePitch(one, part.drums);
        if (pitch < 0) return Fail(error, part.line, "part " + part.track.name + ": bad note " + token);
        uint32_t sounding = part.drums ? (uint32_t)ticks / 2 : (uint32_t)(ticks * part.legato / 100);
        part.track.notes.push_back({now, sounding, (uint8_t)part.track.channel, (uint8_t)pitch, (uint8_t)part.velocity});
      }
    }
    now += (uint32_t)ticks;
  }
  *length = now;
  return 1;
}

int SetNumber(const std::string& value, int low, int high, int* out) {
  char* end = nullptr;
  long v = strtol(value.c_str(), &end, 10);
  if (value.empty() || *end || v < low || v > high) return 0;
  *out = (int)v;
  return 1;
}

int FinishTune(TuneSource& tune, std::vector<std::pair<std::string, MidiSong>>* songs, std::string* error) {
  if (tune.file.empty()) return 1;
  if (tune.parts.empty()) return Fail(error, tune.line, "tune " + tune.file + " has no parts");
  const uint32_t bar = (uint32_t)(4 * kTicksPerQuarter * tune.song.meterTop / tune.song.meterBottom);
  uint32_t first = 0;
  for (size_t i = 0; i < tune.parts.size(); i++) {
    uint32_t length = 0;
    if (!BuildPart(tune.parts[i], &length, error)) return 0;
    if (length == 0 || length % bar)
      return Fail(error, tune.parts[i].line, "part " + tune.parts[i].track.name + " is not a whole number of bars");
    if (i == 0) first = length;
    else if (length != first)
      return Fail(error, tune.parts[i].line, "part " + tune.parts[i].track.name + " lasts " + std::to_string(length) +
                                                 " ticks, the first part " + std::to_string(first));
    tune.song.tracks.push_back(tune.parts[i].track);
  }
  songs->push_back({tune.file, tune.song});
  tune = TuneSource();
  return 1;
}

}  // namespace

int ParseTunes(const std::string& text, std::vector<std::pair<std::string, MidiSong>>* songs, std::string* error) {
  std::stringstream in(text);
  std::string line;
  TuneSource tune;
  for (int lineNo = 1; std::getline(in, line); lineNo++) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    if (line.rfind("[tune ", 0) == 0 && line.back() == ']') {
      if (!FinishTune(tune, songs, error)) return 0;
      tune.file = line.substr(6, line.size() - 7);
      tune.line = lineNo;
      continue;
    }
    if (tune.file.empty()) return Fail(error, lineNo, "text before the first [tune]");
    if (line.rfind("[part ", 0) == 0 && line.back() == ']') {
      PartSource part;
      part.track.name = line.substr(6, line.size() - 7);
      part.line = lineNo;
      tune.parts.push_back(part);
      continue;
    }
    size_t space = line.find_first_of(" \t");
    const std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    int ok = 1;
    if (tune.parts.empty()) {
      if (key == "title") tune.song.title = value;
      else if (key == "tempo") ok = SetNumber(value, 20, 300, &tune.song.tempo);
      else if (key == "meter") {
        size_t slash = value.find('/');
        ok = slash != std::string::npos && SetNumber(value.substr(0, slash), 1, 12, &tune.song.meterTop) &&
             SetNumber(value.substr(slash + 1), 2, 8, &tune.song.meterBottom) &&
             (tune.song.meterBottom == 2 || tune.song.meterBottom == 4 || tune.song.meterBottom == 8);
      } else ok = 0;
    } else {
      PartSource& part = tune.parts.back();
      if (key == "channel") ok = SetNumber(value, 0, 15, &part.track.channel), part.drums = part.track.channel == 9;
      else if (key == "program") ok = SetNumber(value, 0, 127, &part.track.program);
      else if (key == "volume") ok = SetNumber(value, 0, 127, &part.track.volume);
      else if (key == "pan") ok = SetNumber(value, 0, 127, &part.track.pan);
      else if (key == "velocity") ok = SetNumber(value, 1, 127, &part.velocity);
      else if (key == "legato") ok = SetNumber(value, 10, 100, &part.legato);
      else if (key == "notes") part.notes += " " + value;
      else ok = 0;
    }
    if (!ok) return Fail(error, lineNo, "cannot read '" + line + "'");
  }
  return FinishTune(tune, songs, error);
}

int MakeAllTunes(SoundContext& ctx, std::string* error) {
  const std::string path = ctx.dataFolder + "/sound/tunes.txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::pair<std::string, MidiSong>> songs;
  if (!ParseTunes(text.str(), &songs, error)) return 0;
  for (const char* file : {"Blue.mid", "Red.mid", "Green.mid", "Yellow.mid", "Theme.mid"}) {
    int found = 0;
    for (const auto& song : songs) {
      if (song.first != file) continue;
      ctx.Add(file, kSoundMidi, "tune: " + song.second.title, BuildMidiFile(song.second));
      found = 1;
    }
    if (!found) {
      *error = path + ": no tune " + file;
      return 0;
    }
  }
  return 1;
}
