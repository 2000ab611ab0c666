#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "vantor/cwinapp.h"
#include "vantor/mvmidi.h"
#include "vantor/mvsoundapp.h"
#include "vantor/mvwave.h"
#include "vantor/platform.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A RIFF file of 16-bit mono PCM: 20 ms of a 440 Hz sine.
Bytes SineWav() {
  constexpr int kRate = 22050;
  constexpr int kSamples = kRate / 50;
  Bytes out;
  PutTag(out, "RIFF");
  Put32(out, 36 + kSamples * 2);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, kSamples * 2);
  for (int i = 0; i < kSamples; ++i) {
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1254))));
  }
  return out;
}

std::string WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path.string();
}

class TestApp : public MvSoundEnabledApp {
 public:
  TestApp() : MvSoundEnabledApp("Sound Test") {}
  int Execute() override { return heard = !MvWave::IsSilent(); }
  int heard = -1;
};

// The dummy sound card: the mixer runs, nothing reaches a speaker.
class SoundTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    wavFile = WriteFile(vt::test::ScratchDir() / "beep.wav", SineWav());
  }
  void TearDown() override {
    MvWave::Uninit();
    MvMidi::Enable();
    MvMidi::PauseAll(false);
    MvMidi::SetVolume(100);
    unsetenv("SDL_AUDIODRIVER");
    HeadlessTest::TearDown();
  }
  void Open() {
    ASSERT_EQ(app.Init(), 1);
    ASSERT_FALSE(MvWave::IsSilent());
  }

  TestApp app;
  std::string wavFile;
};

TEST_F(SoundTest, InitOpensTheDeviceAndRunCloses) {
  EXPECT_TRUE(MvWave::IsSilent());
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);  // Execute answers whether sound was on
  EXPECT_EQ(app.heard, 1);
  EXPECT_TRUE(MvWave::IsSilent());
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(app.Init(), 1);
  EXPECT_TRUE(MvWave::IsSilent());
  MvWave wave;
  EXPECT_FALSE(wave.Load(wavFile.c_str()));
  EXPECT_FALSE(wave.Play());
  MvMidi music;
  EXPECT_FALSE(music.Play(wavFile.c_str()));
  MvMidi::PauseAll(true);  // recorded, nothing to pause
  EXPECT_TRUE(MvMidi::IsPaused());
  app.Uninit();  // nothing open: nothing happens
}

TEST_F(SoundTest, WaveLoadsPlaysAndStops) {
  Open();
  MvWave wave(wavFile.c_str());
  ASSERT_TRUE(wave.IsLoaded());
  EXPECT_TRUE(wave.Play());
  ASSERT_TRUE(wave.Play(-1));  // loops until stopped, so it is surely still playing
  EXPECT_TRUE(wave.IsPlaying());
  wave.Stop();
  EXPECT_FALSE(wave.IsPlaying());
  EXPECT_TRUE(wave.Play(0, 0, 0));  // as the buttons call it
}

TEST_F(SoundTest, PlayAnswersFalseWhenNoChannelIsFree) {
  Open();
  MvWave wave(wavFile.c_str());
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(wave.Play(-1)) << i;
  EXPECT_FALSE(wave.Play());
  wave.Stop();
  EXPECT_TRUE(wave.Play());
}

TEST_F(SoundTest, BadFilesDoNotLoad) {
  Open();
  const auto dir = vt::test::ScratchDir();
  Bytes good = SineWav();
  Bytes truncated(good.begin(), good.begin() + 20);
  Bytes garbage(200, 0xAB);  // a RIFF/WAVE header, then noise
  std::copy(good.begin(), good.begin() + 12, garbage.begin());
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", (dir / "nothing.wav").string()},
      {"empty", WriteFile(dir / "empty.wav", {})},
      {"truncated header", WriteFile(dir / "short.wav", truncated)},
      {"garbage after RIFF", WriteFile(dir / "garbage.wav", garbage)},
      {"a folder", dir.string()},
  };
  for (const auto& c : cases) {
    MvWave wave;
    EXPECT_FALSE(wave.Load(c.path.c_str())) << c.name;
    EXPECT_FALSE(wave.Play()) << c.name;
    MvMidi music;
    EXPECT_FALSE(music.Play(c.path.c_str())) << c.name;
  }
  MvWave wave(wavFile.c_str());
  EXPECT_FALSE(wave.Load(nullptr));
  EXPECT_FALSE(wave.IsLoaded()) << "a failed load leaves nothing of the old sound";
}

TEST_F(SoundTest, BackslashPathsLoad) {
  Open();
  std::string path = wavFile;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  EXPECT_TRUE(MvWave(path.c_str()).IsLoaded());
}

TEST_F(SoundTest, UninitFreesEverySoundOnce) {
  Open();
  auto early = std::make_unique<MvWave>(wavFile.c_str());
  auto music = std::make_unique<MvMidi>(wavFile.c_str());
  ASSERT_TRUE(early->Play(-1));
  ASSERT_TRUE(music->Play(true));
  app.Uninit();
  EXPECT_TRUE(MvWave::IsSilent());
  EXPECT_FALSE(early->IsLoaded());
  EXPECT_FALSE(music->IsLoaded());
  EXPECT_FALSE(music->IsPlaying());
  early.reset();  // freed by Uninit already: the sanitizer would see a second free
  music.reset();
  MvWave::Uninit();

  Open();  // the device opens again and sounds load again
  MvWave later(wavFile.c_str());
  EXPECT_TRUE(later.Play());
}

TEST_F(SoundTest, MusicDisableRefusesPlayUntilEnabled) {
  Open();
  MvMidi music(wavFile.c_str());  // the mixer plays WAV as music too
  ASSERT_TRUE(music.Play(true));
  EXPECT_TRUE(music.IsPlaying());
  MvMidi::Disable();
  EXPECT_FALSE(MvMidi::IsEnabled());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.Play(true));
  MvMidi::Enable();
  EXPECT_TRUE(music.Play(true));
  MvMidi other(wavFile.c_str());
  ASSERT_TRUE(other.Play(true));
  EXPECT_FALSE(music.IsPlaying()) << "one music at a time";
  music.Stop();  // not the one playing: changes nothing
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(SoundTest, PauseAllPausesMusicAndEffects) {
  Open();
  MvWave wave(wavFile.c_str());
  MvMidi music(wavFile.c_str());
  ASSERT_TRUE(wave.Play(-1));
  ASSERT_TRUE(music.Play(true));
  MvMidi::PauseAll(true);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Paused(-1), 1);
  ASSERT_TRUE(wave.Play(-1));
  EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started while paused waits too";
  MvMidi::PauseAll(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(music.IsPlaying());
}

// The volume is cut to 0..100, kept while no music plays, and reaches the mixer when music starts.
TEST_F(SoundTest, MusicVolumeIsCutAndReachesTheMixer) {
  for (const auto& [asked, kept] : {std::pair{40, 40}, {-5, 0}, {250, 100}}) {
    MvMidi::SetVolume(asked);
    EXPECT_EQ(MvMidi::GetVolume(), kept) << asked;
  }
  MvMidi::SetVolume(50);
  Open();
  Mix_VolumeMusic(MIX_MAX_VOLUME);  // as a device opened afresh has it
  MvMidi music(wavFile.c_str());
  ASSERT_TRUE(music.Play(true));
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  MvMidi::SetVolume(25);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST_F(SoundTest, MidiPlaysWhereTheMixerCan) {
  Open();
  // One track: a note on and off, then the end of the track.
  const Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                      'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  MvMidi music;
  const bool loaded = music.Load(WriteFile(vt::test::ScratchDir() / "tune.mid", midi).c_str());
  EXPECT_EQ(music.Play(), loaded);  // no instruments here means no music, never a crash
}

// A MIDI music that cannot be heard for want of instruments says so, naming what is missing.
TEST_F(SoundTest, SilentMidiWarnsWhatIsMissing) {
  const Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                      'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  const std::filesystem::path scratch = vt::test::ScratchDir();  // a fresh folder on every call
  const std::string tune = WriteFile(scratch / "tune.mid", midi);
  const std::string missing = (scratch / "no-such-font.sf2").string();
  setenv("SDL_SOUNDFONTS", missing.c_str(), 1);
  Open();
  vt::Warn("%s", "before");
  MvMidi music;
  music.Load(tune.c_str());  // loaded or refused, the music cannot be heard
  EXPECT_NE(vt::LastWarning().find("the MIDI music " + tune + " cannot be heard"), std::string::npos)
      << vt::LastWarning();
  EXPECT_NE(vt::LastWarning().find(missing), std::string::npos) << vt::LastWarning();
  unsetenv("SDL_SOUNDFONTS");

  // The soundfont the install script brings is found without being named.
  MvWave::Uninit();
  if (!std::filesystem::exists("/usr/share/sounds/sf2/FluidR3_GM.sf2")) GTEST_SKIP() << "no soundfont installed";
  Open();
  vt::Warn("%s", "before");
  music.Load(tune.c_str());
  EXPECT_EQ(vt::LastWarning(), "before");
}

TEST_F(SoundTest, SoundFilenameAndQueries) {
  const std::string root(app.RootDir());
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"click.wav", root + "Sounds\\click.wav"},
      {"ui\\click.wav", root + "Sounds\\ui\\click.wav"},
      {"\\games\\click.wav", "\\games\\click.wav"},
      {"/games/click.wav", "/games/click.wav"},
      {"C:\\click.wav", "C:\\click.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(app.SoundFilename(c.name)), c.expected) << c.name;
  EXPECT_EQ(app.IsDesktopApp(), 1);
  EXPECT_EQ(app.UsesSound(), 1);
}

TEST_F(SoundTest, HeadlessDesktopGetsTheDummyCard) {
  unsetenv("SDL_AUDIODRIVER");
  Open();
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

}  // namespace
