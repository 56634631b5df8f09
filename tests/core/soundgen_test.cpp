// soundgen_test.cpp -- the sound generator: every file the game asks for is made, in its
// folder; the WAV headers and MIDI chunks are well formed; the output is deterministic; the
// score reader refuses broken scores with the line.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "graphics/music.h"
#include "graphics/sound_effects.h"
#include "tests/core/shipped_sounds.h"
#include "tests/core/test_support.h"
#include "tools/soundgen/sound_kit.h"

// Makes the whole sound set from data/ once and checks the bytes in memory: file names, WAV
// headers, MIDI tracks, repeatability and the written copies; a last test feeds small scores
// straight to the parser. The set lives in a function static, so tests share one object and must
// not depend on which of them runs first. The byte readers below do no bounds check, so a caller
// has to establish the size before reading at fixed offsets.
const SoundContext& ShippedSounds() {
  static std::unique_ptr<SoundContext> ctx;
  if (!ctx) {
    ctx.reset(new SoundContext);
    ctx->dataFolder = SourceFolder() + "/data";
    std::string error;
    EXPECT_EQ(1, MakeAllSounds(*ctx, &error)) << error;
  }
  return *ctx;
}

namespace {

// Matches the whole name including its folder, such as "fire/fire05.wav". The pointer leads into
// the shared set and stays valid between tests; null means no such file was made.
const SoundFile* Find(const std::string& file) {
  for (const SoundFile& f : ShippedSounds().files)
    if (f.file == file) return &f;
  return nullptr;
}

// Little-endian, as in WAV: 10 00 00 00 reads as 16. The top byte is made unsigned before the
// shift because a value from 0x80 up would not fit an int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
// Big-endian, as in MIDI: 00 00 00 06 reads as 6.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
uint32_t Be16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string((const char*)&b[at], 4); }

TEST(SoundGen, EveryFileTheGameNamesIsMadeInItsFolder) {
  std::set<std::string> wanted;
  char name[16];
  // The name maker returns 0 for the first number past the last sound, which ends the loop.
  for (int n = 0; MakeFireSoundName(n, name, sizeof name); n++) wanted.insert(std::string("fire/") + name);
  for (int n = 0; MakeExplosionSoundName(n, name, sizeof name); n++) wanted.insert(name);
  for (const char* chime : kChimeSoundTable) wanted.insert(std::string("chime/") + chime);
  for (const char* move : kMoveSoundTable) wanted.insert(move);
  for (const char* tune : kMusicTrackTable) wanted.insert(tune);
  for (const char* file : {kBombSoundFile, kButtonSoundFile, kWinSoundFile, kLoseSoundFile}) wanted.insert(file);
  // 44 names in all; a name shared by two tables would collapse in the set and make the count
  // smaller.
  EXPECT_EQ(wanted.size(), 17u + 3 + 10 + 5 + 5 + 4);
  std::set<std::string> made;
  // Duplicates are caught here, since the set comparison below could not see them.
  for (const SoundFile& f : ShippedSounds().files) EXPECT_TRUE(made.insert(f.file).second) << f.file << " twice";
  EXPECT_EQ(made, wanted);
}

TEST(SoundGen, WaveFilesAreMonoPcmWithHonestSizes) {
  for (const SoundFile& f : ShippedSounds().files) {
    if (f.kind != kSoundWave) continue;
    const std::vector<uint8_t>& b = f.bytes;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the "fmt " chunk and 8 for the
    // "data" chunk's head. This also guards the fixed offsets read below.
    ASSERT_GT(b.size(), 44u) << f.file;
    EXPECT_EQ(Tag(b, 0), "RIFF") << f.file;
    // A RIFF size leaves out the tag and the size field itself, hence 8 less than the file.
    EXPECT_EQ(Le32(b, 4), b.size() - 8) << f.file;
    EXPECT_EQ(Tag(b, 8), "WAVE") << f.file;
    EXPECT_EQ(Tag(b, 12), "fmt ") << f.file;
    EXPECT_EQ(Le32(b, 16), 16u) << f.file;
    EXPECT_EQ(Le16(b, 20), 1u) << f.file;   // PCM
    EXPECT_EQ(Le16(b, 22), 1u) << f.file;   // mono
    EXPECT_EQ(Le32(b, 24), (uint32_t)kSampleRate) << f.file;
    EXPECT_EQ(Le32(b, 28), (uint32_t)kSampleRate * 2) << f.file;
    EXPECT_EQ(Le16(b, 32), 2u) << f.file;
    EXPECT_EQ(Le16(b, 34), 16u) << f.file;
    EXPECT_EQ(Tag(b, 36), "data") << f.file;
    EXPECT_EQ(Le32(b, 40), b.size() - 44) << f.file;
    const double seconds = (b.size() - 44) / 2.0 / kSampleRate;
    EXPECT_GE(seconds, 0.02) << f.file;
    EXPECT_LE(seconds, 3.5) << f.file;  // synchronous sounds hold the game while they play
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2) {
      // The cast restores the sign: bytes FF FF read as 65535 and become -1.
      int v = (int16_t)Le16(b, i);
      peak = std::max(peak, v < 0 ? -v : v);
    }
    EXPECT_GT(peak, 20000) << f.file << " is (nearly) silent";
  }
}

// Walks one MTrk body: every event well formed, notes switched off again, ends with its end.
void CheckTrack(const std::vector<uint8_t>& b, size_t at, size_t length, const std::string& file, int* notes,
                int* tempo) {
  // notes and tempo are only added to or set here, never reset, so the caller can gather them over
  // all tracks of a tune.
  size_t p = at, end = at + length;
  std::map<int, int> sounding;
  int ended = 0;
  while (p < end && !ended) {
    uint32_t delta = 0;
    // A delta time holds seven bits per byte, and a set top bit means another byte follows, four
    // at most: 83 60 gives 3 * 128 + 96 = 480.
    for (int i = 0; i < 4; i++) {
      uint8_t c = b[p++];
      delta = delta << 7 | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    uint8_t status = b[p++];
    ASSERT_TRUE(status & 0x80) << file << ": running status or a stray byte";
    if (status == 0xFF) {
      uint8_t type = b[p++];
      // The length is read as a single byte, so this walk only handles meta events shorter than
      // 128 bytes.
      uint8_t len = b[p++];
      if (type == 0x51) *tempo = 1;
      if (type == 0x2F) {
        ended = 1;
        EXPECT_EQ(len, 0);
      }
      p += len;
    } else if ((status & 0xF0) == 0xC0) {
      // A program change carries one data byte; the branch below assumes two.
      p += 1;
    } else {
      uint8_t d1 = b[p], d2 = b[p + 1];
      EXPECT_LT(d1, 128) << file;
      EXPECT_LT(d2, 128) << file;
      p += 2;
      // Channel and pitch in one number: pitch 36 on channel 9 gives 9 * 128 + 36 = 1188.
      const int key = (status & 0x0F) * 128 + d1;
      // A note-on with velocity 0 counts neither as a start nor as an end, so a note must be
      // closed by a real note-off event to pass.
      if ((status & 0xF0) == 0x90 && d2 > 0) {
        sounding[key]++;
        (*notes)++;
      } else if ((status & 0xF0) == 0x80) {
        sounding[key]--;
      }
    }
  }
  EXPECT_TRUE(ended) << file;
  // The end event must fall exactly on the chunk's stated length, neither before nor beyond it.
  EXPECT_EQ(p, end) << file << ": bytes after the end of the track";
  for (const auto& s : sounding) EXPECT_EQ(s.second, 0) << file << ": a note left on";
}

TEST(SoundGen, TunesAreFormatOneMidiFilesThatEndTheirNotes) {
  for (const char* tune : kMusicTrackTable) {
    const SoundFile* f = Find(tune);
    ASSERT_NE(f, nullptr) << tune;
    const std::vector<uint8_t>& b = f->bytes;
    ASSERT_GE(b.size(), 14u);
    EXPECT_EQ(Tag(b, 0), "MThd");
    EXPECT_EQ(Be32(b, 4), 6u);
    EXPECT_EQ(Be16(b, 8), 1u);
    EXPECT_EQ(Be16(b, 12), (uint32_t)kTicksPerQuarter);
    // The first track follows the 8-byte chunk head and its 6 bytes of data.
    size_t p = 14;
    uint32_t tracks = 0;
    int notes = 0, tempo = 0;
    while (p + 8 <= b.size()) {
      EXPECT_EQ(Tag(b, p), "MTrk") << tune;
      uint32_t length = Be32(b, p + 4);
      ASSERT_LE(p + 8 + length, b.size()) << tune;
      CheckTrack(b, p + 8, length, tune, &notes, &tempo);
      p += 8 + length;
      tracks++;
    }
    // Fewer than 8 stray bytes at the end stop the loop without being read, and show up here.
    EXPECT_EQ(p, b.size()) << tune;
    EXPECT_EQ(tracks, Be16(b, 10)) << tune;
    EXPECT_GE(tracks, 4u) << tune;  // the tempo track and at least three parts
    EXPECT_EQ(tempo, 1) << tune;
    EXPECT_GT(notes, 100) << tune;
  }
}

TEST(SoundGen, OutputIsDeterministic) {
  SoundContext again;
  again.dataFolder = SourceFolder() + "/data";
  std::string error;
  ASSERT_EQ(MakeAllSounds(again, &error), 1) << error;
  ASSERT_EQ(again.files.size(), ShippedSounds().files.size());
  // Compares by position, so the order of the files has to repeat as well as their bytes.
  for (size_t i = 0; i < again.files.size(); i++) EXPECT_TRUE(again.files[i].bytes == ShippedSounds().files[i].bytes) << again.files[i].file;
}

TEST(SoundGen, WrittenFilesLandInTheProgramFolderLayout) {
  TempFolder folder;
  std::string error;
  ASSERT_EQ(WriteAllSounds(ShippedSounds(), folder.Root(), &error), 1) << error;
  const SoundFile* fire = Find("fire/fire05.wav");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(folder.Read("fire/fire05.wav"), std::string(fire->bytes.begin(), fire->bytes.end()));
  EXPECT_EQ(folder.Read("Theme.mid").substr(0, 4), "MThd");
  EXPECT_EQ(folder.Read("chime/chime09.wav").substr(0, 4), "RIFF");
}

TEST(SoundGen, ScoresAreCheckedLineByLine) {
  // A complete score but for its notes, which each case appends. In 4/4 a length of 1 fills a bar,
  // so "C4:1 | E4:2 G4" is two bars, G4 taking over the length 2, and "C4:2" alone is refused as
  // half a bar.
  const std::string head = "[tune A.mid]\ntitle A\ntempo 100\nmeter 4/4\n[part P]\nchannel 0\nprogram 1\n";
  struct Case {
    const char* notes;
    const char* problem;  // part of the message; null: accepted
  } cases[] = {
      {"notes C4:1 | E4:2 G4", nullptr},
      {"notes (C4:4 D4)*2", nullptr},
      {"notes C4+E4+G4:1", nullptr},
      {"notes C4:3 D4:4 E4 F4", "bad length"},
      {"notes H4:1", "bad note"},
      {"notes C9:1", "bad note"},
      {"notes C4:2", "whole number of bars"},
      {"notes (C4:4 D4*2", "without ')'"},
      {"notes (C4:4 D4 E4 F4", "without ')'"},
      {"notes C4:1 )", "without '('"},
      {"notes (C4:4)*x C4:2.", "bad repeat"},
      {"velocity 300\nnotes C4:1", "cannot read"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, MidiSong>> songs;
    std::string error;
    int ok = ParseTunes(head + c.notes + "\n", &songs, &error);
    if (!c.problem) {
      EXPECT_EQ(ok, 1) << c.notes << ": " << error;
      ASSERT_EQ(songs.size(), 1u);
      EXPECT_FALSE(songs[0].second.tracks[0].notes.empty());
    } else {
      EXPECT_EQ(ok, 0) << c.notes;
      EXPECT_NE(error.find(c.problem), std::string::npos) << c.notes << ": " << error;
      // Searching backwards from position 0 can only match at the start, so this tests that the
      // message begins with the file name.
      EXPECT_EQ(error.rfind("tunes.txt:", 0), 0u) << error;
    }
  }
  // Two parts of different lengths are refused.
  std::vector<std::pair<std::string, MidiSong>> songs;
  std::string error;
  EXPECT_EQ(ParseTunes(head + "notes C4:1\n[part Q]\nnotes C4:1 D4:1\n", &songs, &error), 0);
  EXPECT_NE(error.find("lasts"), std::string::npos) << error;
  // Drum letters only on the drum channel.
  EXPECT_EQ(ParseTunes(head + "notes K:1\n", &songs, &error), 0);
  // Emptied so that the count of one below belongs to the next call alone.
  songs.clear();
  EXPECT_EQ(ParseTunes(head + "notes C4:1\n[part D]\nchannel 9\nnotes K+H:4 S H S\n", &songs, &error), 1) << error;
  ASSERT_EQ(songs.size(), 1u);
  // K and H start together and are kept in written order: K is pitch 36, H is 42. Track 1 is part
  // D, whose four quarters match the one bar of part P.
  EXPECT_EQ(songs[0].second.tracks[1].notes[0].pitch, 36);
  EXPECT_EQ(songs[0].second.tracks[1].notes[1].pitch, 42);
}

}  // namespace
