// Music player and sound effects against a recording media device: the track choice per nation,
// the music switch, the theme, scene tunes and their looping, the movement sound's state, the
// effect file names and folders, and the rules' hooks reaching the players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/music.h"
#include "graphics/sound_effects.h"

namespace {

std::vector<std::string> g_calls;
int g_openWorks = 1;

int RecOpen(const char* path, unsigned* id) {
  g_calls.push_back(std::string("open ") + path);
  *id = 7;
  return g_openWorks;
}
void RecClose(unsigned id) { g_calls.push_back("close " + std::to_string(id)); }
void RecPlay(unsigned id, WindowRef notify, int fromStart) {
  g_calls.push_back(std::string(fromStart ? "replay " : "play ") + std::to_string(id) + (notify ? " notify" : ""));
}
int RecWave(const char* path, int async) {
  g_calls.push_back(std::string(async ? "async " : "wave ") + path);
  return 1;
}
void RecStop() { g_calls.push_back("stop"); }

int g_active = 1;
int Active() { return g_active; }

int g_window;  // stands for the main frame
const MediaDeviceHooks kRecorder = {RecOpen, RecClose, RecPlay, RecWave, RecStop};

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetMediaDeviceHooks(&kRecorder);
    FrameHooks frame = {};
    frame.isAppActive = Active;
    SetFrameHooks(&frame);
    g_active = 1;
    g_openWorks = 1;
    SetFolderPath(kFolderMusic, "P\\");
    SetFolderPath(kFolderFire, "P\\fire\\");
    SetFolderPath(kFolderChime, "P\\chime\\");
    EnvironmentSettings* env = GetEnvironmentSettings();
    env->musicSw = 1;
    env->soundEffectSw = 1;
    InitMusic(&g_window);
    g_calls.clear();
  }
  void TearDown() override {
    CloseMusic();
    StopMoveSound();
    ClearMoveSoundWeapon();
    SetGameRunState(0);
    SetMediaDeviceHooks(nullptr);
    SetFrameHooks(nullptr);
    SetSoundHooks(nullptr);
    FreeGameData();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> calls = g_calls;
    g_calls.clear();
    return calls;
  }
};

using Calls = std::vector<std::string>;

TEST_F(MusicTest, TrackChoicePerNation) {
  EXPECT_EQ(ChooseNationTrack(), kThemeTrack);  // outside a game
  SetGameRunState(2);
  struct Case {
    int nation, anthem, track;
  } cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 3, 3}, {4, 4, kThemeTrack}, {2, 5, kNoTrack}, {0, 0, kNoTrack}, {5, 0, kNoTrack}};
  for (const Case& c : cases) {
    GetGameHeader()->nationInCharge = (u8)c.nation;
    if (GetNation(c.nation)) GetNation(c.nation)->anthem = (u8)c.anthem;
    EXPECT_EQ(ChooseNationTrack(), c.track) << c.nation << " " << c.anthem;
  }
  char path[64];
  for (int t = 0; t < kMusicTrackCount; t++) {
    ASSERT_EQ(MakeMusicTrackPath(t, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), std::string("P\\") + kMusicTrackTable[t]);
  }
  EXPECT_EQ(std::string(kMusicTrackTable[0]) + kMusicTrackTable[1] + kMusicTrackTable[2] + kMusicTrackTable[3] +
                kMusicTrackTable[4],
            "Blue.midRed.midGreen.midYellow.midTheme.mid");
  EXPECT_EQ(MakeMusicTrackPath(5, path, sizeof path), 0);
  EXPECT_EQ(MakeMusicTrackPath(-1, path, sizeof path), 0);
}

TEST_F(MusicTest, SelectAndStartPlaysTheNationsAnthem) {
  SetGameRunState(2);
  GetGameHeader()->nationInCharge = 2;
  GetNation(2)->anthem = 3;
  MusicSelectNation();
  EXPECT_EQ(Take(), Calls({"open P\\Yellow.mid"}));  // opened, not played
  MusicStart();
  EXPECT_EQ(Take(), Calls({"play 7 notify"}));
  EXPECT_EQ(GetMusicState()->playing, 1);
  MusicSelectNation();  // something plays: nothing changes
  MusicStart();
  EXPECT_TRUE(Take().empty());
  MusicStop();
  EXPECT_EQ(Take(), Calls({"close 7"}));
  EXPECT_EQ(GetMusicState()->track, 3);  // the selection is kept
  // A nation with an anthem above 4 selects nothing; StartMusic then plays nothing.
  GetNation(2)->anthem = 9;
  MusicSelectNation();
  MusicStart();
  EXPECT_TRUE(Take().empty());
}

TEST_F(MusicTest, MusicSwitchOffOpensButNeverPlaysOrLoops) {
  GetEnvironmentSettings()->musicSw = 0;
  MusicPlayTrack(1);
  EXPECT_EQ(Take(), Calls({"open P\\Red.mid"}));
  EXPECT_EQ(GetMusicState()->playing, 0);
  RepeatMusic();
  EXPECT_TRUE(Take().empty());
  // A scene tune plays whatever the switch says, and loops.
  SetSceneMusic(kThemeTrack);
  ToggleSceneMusic();
  EXPECT_EQ(Take(), Calls({"close 7", "open P\\Theme.mid", "play 7 notify"}));
  RepeatMusic();
  EXPECT_EQ(Take(), Calls({"replay 7 notify"}));
  ToggleSceneMusic();  // closes it again
  EXPECT_EQ(Take(), Calls({"close 7"}));
  EXPECT_EQ(GetMusicState()->scene, 0);
  RepeatMusic();
  EXPECT_TRUE(Take().empty());
}

TEST_F(MusicTest, ThemeSwitchesOnlyWhenItDoesNotPlay) {
  MusicPlayTrack(0);
  Take();
  MusicPlayTheme();  // an anthem plays: switch to the theme
  EXPECT_EQ(Take(), Calls({"close 7", "open P\\Theme.mid", "play 7 notify"}));
  MusicPlayTheme();  // the theme plays: nothing
  MusicPlayThemeIfIdle();
  EXPECT_TRUE(Take().empty());
  RepeatMusic();
  EXPECT_EQ(Take(), Calls({"replay 7 notify"}));
  MusicStop();
  Take();
  MusicPlayThemeIfIdle();
  EXPECT_EQ(Take(), Calls({"open P\\Theme.mid", "play 7 notify"}));
}

TEST_F(MusicTest, NothingBeforeInitAndNothingWithoutADevice) {
  CloseMusic();
  Take();
  MusicPlayTrack(0);
  MusicPlayTheme();
  MusicSelectNation();
  MusicStart();
  ToggleSceneMusic();
  RepeatMusic();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(MusicPlayTrack(0), 1);
  // A device that cannot open the tune: nothing counts as playing, nothing is played.
  InitMusic(&g_window);
  g_openWorks = 0;
  MusicPlayTrack(2);
  EXPECT_EQ(Take(), Calls({"open P\\Green.mid"}));
  EXPECT_EQ(GetMusicState()->playing, 0);
  EXPECT_EQ(IsSequencerOpen(), 0);
  // No device at all.
  SetMediaDeviceHooks(nullptr);
  MusicPlayTrack(1);
  EXPECT_EQ(GetMusicState()->playing, 0);
  EXPECT_EQ(PlayWaveFile("x.wav", 0), 0);
  // Tracks outside the table are refused.
  SetMediaDeviceHooks(&kRecorder);
  MusicPlayTrack(5);
  MusicPlayTrack(-1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(MusicTest, SceneStopsAndResets) {
  MusicPlayTrack(0);
  StopMusicForScene();
  EXPECT_EQ(GetMusicState()->playing, 0);
  SetSceneMusic(kThemeTrack);
  ToggleSceneMusic();
  EXPECT_EQ(GetMusicState()->scene, 1);
  Take();
  StopSceneMusic();
  EXPECT_EQ(Take(), Calls({"close 7"}));
  EXPECT_EQ(GetMusicState()->scene, 0);
  StopSceneMusic();  // no scene tune: nothing to close
  EXPECT_TRUE(Take().empty());
  ToggleSceneMusic();
  ResetSceneMusic();
  EXPECT_EQ(GetMusicState()->scene, 0);
}

TEST_F(MusicTest, EffectFileNamesAndFolders) {
  char name[16];
  ASSERT_EQ(MakeFireSoundName(0, name, sizeof name), 1);
  EXPECT_STREQ(name, "fire00.wav");
  ASSERT_EQ(MakeFireSoundName(16, name, sizeof name), 1);
  EXPECT_STREQ(name, "fire16.wav");
  EXPECT_EQ(MakeFireSoundName(17, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(MakeExplosionSoundName(2, name, sizeof name), 1);
  EXPECT_STREQ(name, "exp2.wav");
  EXPECT_STREQ(kChimeSoundTable[9], "chime09.wav");
  EXPECT_STREQ(kMoveSoundTable[4], "ovse04.wav");

  PlayFireSound(12);
  PlayFireSound(17);  // nothing above 16
  EffectPlayExplosion(0);
  EffectPlayExplosion(3);
  PlayResultSound(1);
  PlayResultSound(0);
  PlayButtonSound();
  PlayBombSound();
  EffectPlayChime(4);
  EffectPlayChime(10);
  EXPECT_EQ(Take(), Calls({"wave P\\fire\\fire12.wav", "async P\\exp0.wav", "wave P\\win.wav", "wave P\\lose.wav",
                           "wave P\\button.wav", "async P\\bomb.wav", "wave P\\chime\\chime04.wav"}));
}

TEST_F(MusicTest, EffectsNeedTheSwitchAndAnActiveApplicationButChimesDoNot) {
  for (int pass = 0; pass < 2; pass++) {
    if (pass == 0) g_active = 0;
    else GetEnvironmentSettings()->soundEffectSw = 0;
    PlayFireSound(1);
    EffectPlayExplosion(1);
    PlayResultSound(1);
    PlayButtonSound();
    PlayBombSound();
    EffectPlayChime(0);
    EXPECT_EQ(Take(), Calls({"wave P\\chime\\chime00.wav"})) << pass;
  }
  StopSound();  // the switch is off: nothing is stopped
  EXPECT_TRUE(Take().empty());
  GetEnvironmentSettings()->soundEffectSw = 1;
  StopSound();
  EXPECT_EQ(Take(), Calls({"stop"}));
}

TEST_F(MusicTest, MovementSoundStartsOnceAndStops) {
  GetWeaponTable()[60].moveSound = 2;
  GetWeaponTable()[61].moveSound = kNoMoveSound;
  EffectPlayMoveSound(1, 60);
  EffectPlayMoveSound(1, 60);
  EXPECT_EQ(Take(), Calls({"async P\\ovse02.wav"}));
  EXPECT_EQ(GetMoveSoundWeapon(), 60);
  EffectPlayMoveSound(0, 60);
  EXPECT_EQ(Take(), Calls({"stop"}));
  EXPECT_EQ(GetMoveSoundWeapon(), -1);
  EffectPlayMoveSound(0, 60);  // already off
  EXPECT_TRUE(Take().empty());
  // A weapon without a sound is remembered but plays nothing; 255 is not even remembered.
  EffectPlayMoveSound(1, 61);
  EXPECT_EQ(GetMoveSoundWeapon(), 61);
  EffectPlayMoveSound(1, kNoIndex);
  EXPECT_EQ(GetMoveSoundWeapon(), 61);
  EXPECT_TRUE(Take().empty());
  // The computer in control: no sound when switching on.
  SetThinkingFlag(1);
  EffectPlayMoveSound(1, 60);
  EXPECT_TRUE(Take().empty());
  SetThinkingFlag(0);
  // The application inactive: nothing at all.
  g_active = 0;
  EffectPlayMoveSound(1, 60);
  EXPECT_TRUE(Take().empty());
  g_active = 1;
  // A sound byte outside the table plays nothing but still counts as on.
  GetWeaponTable()[62].moveSound = 7;
  EffectPlayMoveSound(1, 62);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(IsMoveSoundOn(), 1);
  StopMoveSound();
  EXPECT_EQ(IsMoveSoundOn(), 0);
  EXPECT_EQ(Take(), Calls({"stop"}));
}

TEST_F(MusicTest, TheRulesHooksReachThePlayers) {
  InstallSoundHooks();
  GetWeaponTable()[3].moveSound = 0;
  PlayMusicTrack(1);
  PlayThemeMusic();
  StopMusic();
  PlayThemeMusicIfIdle();
  PlayExplosionSound2();
  PlayMoveSound(1, 3);
  int count = 0;
  EXPECT_EQ(PlayChime(1, 1, &count), 1);
  EXPECT_EQ(PlayChime(1, 1, &count), 0);  // the limit reached
  EXPECT_EQ(Take(), Calls({"open P\\Red.mid", "play 7 notify", "close 7", "open P\\Theme.mid", "play 7 notify",
                           "close 7", "open P\\Theme.mid", "play 7 notify", "async P\\exp2.wav",
                           "async P\\ovse00.wav", "wave P\\chime\\chime01.wav"}));
}

}  // namespace
