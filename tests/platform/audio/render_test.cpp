// Offline renders through the mixer that the audio device plays: the speaker's pitch and
// ramps, the synthesiser's pitch, the two outputs' levels, beat onsets to the sample, the WAV
// file.
#include "generation/generator.h"
#include "generation/random_source.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/level_meter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/offline_render.h"
#include "platform/clock/virtual_clock.h"
#include "platform/ports/recording_sink.h"
#include "tests/platform/audio/playback_events.h"
#include "tests/platform/audio/signal_analysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr double rate = audioSampleRate;

std::int64_t framesAtMs(std::int64_t ms) {
  return ms * audioSampleRate / 1000;
}

// The left channel of the mixer alone (no synthesiser) after applying events at frame 0.
std::vector<float> renderSpeaker(std::initializer_list<SoundEvent> atStart, int frames) {
  Mixer mixer;
  for (const SoundEvent &event : atStart)
    mixer.apply(event);
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  mixer.render(stereo.data(), frames);
  return leftChannel(stereo);
}

SoundEvent speakerOn(std::uint16_t divisor, std::int64_t timeUs = 0) {
  return {timeUs, SoundEvent::speakerOn, 0, divisor};
}
SoundEvent speakerOff(std::int64_t timeUs) {
  return {timeUs, SoundEvent::speakerOff, 0, 0};
}

std::vector<SoundEvent> midiBytes(std::int64_t timeUs, std::initializer_list<int> bytes) {
  std::vector<SoundEvent> events;
  for (int byte : bytes)
    events.push_back({timeUs, SoundEvent::midiByte, static_cast<std::uint8_t>(byte), 0});
  return events;
}

bool haveSoundFont() {
  return !soundFontCandidates().empty();
}

TEST(SpeakerRender, PitchIsTheTimerFrequency) {
  // Low, middle and high notes of the pitch table, a high squeak, and divisor 0 (65536).
  for (const int divisor : {36492, 2712, 604, 150, 0}) {
    SCOPED_TRACE(divisor);
    const double expected = 1193280.0 / (divisor == 0 ? 65536 : divisor);
    const auto left =
        renderSpeaker({speakerOn(static_cast<std::uint16_t>(divisor))}, 3 * audioSampleRate);
    const double measured = zeroCrossingHz(left, framesAtMs(10), left.size(), rate);
    EXPECT_NEAR(measured, expected, expected * 0.005);
  }
}

TEST(SpeakerRender, RampsInAndOutWithoutAClick) {
  Mixer mixer;
  std::vector<float> stereo(2 * framesAtMs(20));
  mixer.apply(speakerOn(2712));
  mixer.render(stereo.data(), static_cast<int>(framesAtMs(10)));
  mixer.apply(speakerOff(0));
  mixer.render(stereo.data() + 2 * framesAtMs(10), static_cast<int>(framesAtMs(10)));
  const auto left = leftChannel(stereo);
  auto peak = [&](std::int64_t fromUs, std::int64_t toUs) {
    float p = 0.0f;
    for (auto i = fromUs * audioSampleRate / 1'000'000; i < toUs * audioSampleRate / 1'000'000; ++i)
      p = std::fmax(p, std::fabs(left[i]));
    return p;
  };
  const float level = SquareVoice::level;
  EXPECT_GT(std::fabs(left[0]), 0.0f) << "sounds from the first frame";
  EXPECT_LT(peak(0, 250), 0.25f * level) << "no step at the start";
  EXPECT_NEAR(peak(3000, 10000), level, 0.15f * level);
  EXPECT_GT(peak(10000, 10250), 0.75f * level) << "no cut at the stop";
  EXPECT_LT(peak(11500, 12000), 0.25f * level);
  EXPECT_EQ(peak(14000, 20000), 0.0f) << "silent after the ramp";
}

TEST(SpeakerRender, InaudibleDivisorsStaySilent) {
  const auto left = renderSpeaker({speakerOn(1)}, static_cast<int>(framesAtMs(20)));
  EXPECT_EQ(firstSound(left), -1);
}

TEST(SynthRender, NoteOnSoundsAtItsPitch) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  struct Case {
    int program; // GM program number, 0-based
    int note;
  };
  // Ocarina is nearly a sine; the piano is what playback uses.
  for (const Case c : {Case{79, 57}, Case{79, 69}, Case{79, 81}, Case{0, 48}, Case{0, 60},
                       Case{0, 72}, Case{0, 84}}) {
    SCOPED_TRACE(testing::Message() << "program " << c.program << " note " << c.note);
    auto events = midiBytes(0, {0xC0, c.program});
    const auto on = midiBytes(1000, {0x90, c.note, 80});
    events.insert(events.end(), on.begin(), on.end());
    const auto left = leftChannel(renderEvents(events, 600'000));
    const double expected = 440.0 * std::pow(2.0, (c.note - 69) / 12.0);
    const double measured = spectralPeakHz(left, framesAtMs(50), framesAtMs(500), rate,
                                           expected * 0.95, expected * 1.05);
    // The SoundFont's samples are tuned within a few cents; a semitone is 6 %.
    EXPECT_NEAR(measured, expected, expected * 0.005);
    float peak = 0.0f;
    for (float x : left)
      peak = std::fmax(peak, std::fabs(x));
    EXPECT_GT(peak, 0.02f) << "clearly audible";
  }
}

TEST(SynthRender, AFreshSynthesiserIsSilentAndChannelTenPlaysTheDrumKit) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  // The SoundFont's check note sounds on the same synthesiser before it plays anything:
  // nothing of it, nor of its reverberation, may follow (FluidSynth's own floor is 1e-7).
  const auto quiet = renderEvents({}, 1'500'000);
  EXPECT_EQ(firstSound(leftChannel(quiet), 1e-6f), -1);

  // Note 42 is a closed hi-hat on the drum kit, gone well within a second, and a held F#2
  // on the piano of every other channel.
  const auto lastQuarterPeak = [](int channel) {
    const auto left =
        leftChannel(renderEvents(midiBytes(1000, {0x90 + channel, 42, 100}), 1'500'000));
    return peakOf(std::span(left).subspan(static_cast<std::size_t>(framesAtMs(1250))));
  };
  EXPECT_LT(lastQuarterPeak(9), 1e-4f) << "channel 10 plays the drum kit";
  EXPECT_GT(lastQuarterPeak(0), 1e-3f) << "channel 1 plays the piano";
}

TEST(LevelRender, AnExampleAtVelocityEightyPeaksFarUnderTheCeiling) {
  struct Case {
    OutputMode mode;
    double peakDb;
  };
  // The square wave's level; the synthesiser's gain leaves a single note this much headroom.
  for (const Case c : {Case{1, -29.5}, Case{2, -16.5}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    if (c.mode == 2 && !haveSoundFont())
      continue;
    // B4, E5, G5, C5 in one voice, at the default velocity 80.
    setOneVoiceExample({3, 0, -2, 2}, 92);
    VirtualClock clock;
    RecordingSink sink;
    ASSERT_TRUE(playInto(c.mode, clock, sink));
    const double peakDb =
        20.0 * std::log10(peakOf(renderEvents(sink.events, clock.nowUs + 500'000)));
    EXPECT_NEAR(peakDb, c.peakDb, 1.5);
  }
}

// The integrated loudness of testSet's played example in mode, after a second to ring out.
double loudnessOfPlayed(OutputMode mode) {
  VirtualClock clock;
  RecordingSink sink;
  if (!playInto(mode, clock, sink))
    return 0.0;
  return integratedLufs(renderEvents(sink.events, clock.nowUs + 1'000'000), audioSampleRate);
}

TEST(LevelRender, TheSpeakerIsAsLoudAsThePianoOnTheDefaultTest) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  // Every example of a few default tests: one voice, two notes, treble clef, from the tonic
  // of C major.
  ProgramRandom random(1);
  for (int test = 0; test < 2; ++test) {
    soundSettings = SoundSettings{};
    testOptions = TestOptions{};
    ASSERT_TRUE(generateTest(random));
    for (std::int16_t example = 0; example < exampleCount; ++example) {
      SCOPED_TRACE(testing::Message() << "test " << test << " example " << example);
      testSet.playedExample = example;
      const double speaker = loudnessOfPlayed(1);
      const double piano = loudnessOfPlayed(2);
      EXPECT_NEAR(speaker, piano, 1.0);
      EXPECT_GT(piano, -35.0) << "and both are clearly audible";
    }
  }
}

// The generated examples of three voices that peak highest, struck together at velocity 100:
// the first `test` tests from seed 1 of four notes, any first note and up to seven signs in
// the key, played at the tempo and their example.
struct LoudExample {
  std::int16_t clef, closePosition, chromatic;
  int test;
  std::int16_t example, tempo;
};
constexpr LoudExample loudExamples[] = {
    {0, 1, 1, 64, 0, 92}, {0, 1, 1, 19, 4, 92},  {2, 1, 0, 77, 1, 92},
    {0, 0, 0, 13, 0, 40}, {2, 1, 0, 77, 5, 184}, {2, 0, 1, 12, 1, 184},
};

void playLoudExample(const LoudExample &e, std::int16_t velocity, VirtualClock &clock,
                     RecordingSink &sink) {
  testOptions = TestOptions{};
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  testOptions.clef = e.clef;
  testOptions.closePosition = e.closePosition;
  testOptions.chromatic = e.chromatic;
  testOptions.startMode = 2;
  testOptions.accidentalRange = 7;
  ProgramRandom random(1);
  for (int test = 0; test <= e.test; ++test)
    ASSERT_TRUE(generateTest(random));
  testSet.playedExample = e.example;
  soundSettings = SoundSettings{};
  soundSettings.tempo = e.tempo;
  for (auto &volume : soundSettings.voiceVolume)
    volume = velocity;
  ASSERT_TRUE(playInto(2, clock, sink));
}

TEST(LevelRender, ThreeVoicesAtVelocityHundredPassTheLimiterUntouched) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  for (const LoudExample &e : loudExamples) {
    SCOPED_TRACE(testing::Message() << "clef " << e.clef << " test " << e.test << " example "
                                    << e.example << " tempo " << e.tempo);
    VirtualClock clock;
    RecordingSink sink;
    playLoudExample(e, 100, clock, sink);
    double limiterDb = -1.0;
    const auto stereo = renderEvents(sink.events, clock.nowUs + 1'000'000, &limiterDb);
    EXPECT_EQ(limiterDb, 0.0);
    EXPECT_GT(peakOf(stereo), 0.3f) << "they are the loudest";
  }
}

TEST(LevelRender, TheLimiterStillCatchesFullVelocity) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  // The loudest example at velocity 127 would go over the ceiling, and is turned down.
  VirtualClock clock;
  RecordingSink sink;
  playLoudExample(loudExamples[4], 127, clock, sink);
  double limiterDb = 0.0;
  const auto stereo = renderEvents(sink.events, clock.nowUs + 1'000'000, &limiterDb);
  EXPECT_GT(limiterDb, 0.0);
  EXPECT_LT(peakOf(stereo), 0.9f);
}

TEST(LevelRender, FullVelocityChordsNeverClip) {
  if (!haveSoundFont())
    GTEST_SKIP() << "no SoundFont installed";
  // Three voices struck together (spread 0), low to high; the last from a playback with three
  // voices at full velocity.
  for (const auto &chord : {std::vector<int>{36, 52, 67}, std::vector<int>{48, 52, 55},
                            std::vector<int>{60, 64, 67}, std::vector<int>{84, 88, 91}}) {
    SCOPED_TRACE(testing::Message() << chord[0] << " " << chord[1] << " " << chord[2]);
    std::vector<SoundEvent> events;
    for (int note : chord) {
      const auto on = midiBytes(0, {0x90, note, 127});
      events.insert(events.end(), on.begin(), on.end());
    }
    const auto stereo = renderEvents(events, 1'000'000);
    EXPECT_LT(peakOf(stereo), 0.9f) << "stays under full scale";
    EXPECT_GT(peakOf(stereo), 0.5f) << "and is loud";
  }
  setOneVoiceExample({3, 0, -2, 2}, 92);
  testOptions.voiceCount = 3;
  for (int column = 0; column < 4; ++column) {
    testSet.exampleSteps[0][column][1] =
        static_cast<StaffStep>(testSet.exampleSteps[0][column][0] + 2);
    testSet.exampleSteps[0][column][2] =
        static_cast<StaffStep>(testSet.exampleSteps[0][column][0] + 4);
  }
  for (auto &volume : soundSettings.voiceVolume)
    volume = 127;
  VirtualClock clock;
  RecordingSink sink;
  ASSERT_TRUE(playInto(2, clock, sink));
  EXPECT_LT(peakOf(renderEvents(sink.events, clock.nowUs + 500'000)), 0.9f);
}

// Where the two beats start: for each, the first frame at which the playback differs from
// the same playback cut where that beat starts (its speakerOn, or its note-on status byte).
// A difference, not a level, so that an attack that rises a little differently (a note on a
// voice of the synthesiser that has sounded before, or on one that has not) moves nothing.
struct BeatOnsets {
  std::int64_t first;
  std::int64_t second;
};
BeatOnsets beatOnsets(const std::vector<SoundEvent> &events, std::int64_t beatUs,
                      std::int64_t endUs) {
  const auto cutAt = [&](std::int64_t fromUs) {
    std::vector<SoundEvent> cut;
    for (const SoundEvent &event : events) {
      const bool startsSound = event.kind == SoundEvent::speakerOn ||
                               (event.kind == SoundEvent::midiByte && (event.byte & 0xF0) == 0x90);
      if (event.timeUs >= fromUs && startsSound)
        break;
      cut.push_back(event);
    }
    return leftChannel(renderEvents(cut, endUs));
  };
  const auto full = leftChannel(renderEvents(events, endUs));
  return {firstDifference(full, cutAt(0), 0.0f), firstDifference(full, cutAt(beatUs), 0.0f)};
}

TEST(BeatRender, SuccessiveBeatsStartOneBeatApartToTheFrame) {
  struct Case {
    OutputMode mode;
    std::int16_t tempo;
  };
  for (const Case c : {Case{1, 92}, Case{1, 184}, Case{2, 92}, Case{2, 184}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tempo " << c.tempo);
    if (c.mode == 2 && !haveSoundFont())
      continue;
    // The same note twice on MIDI, so that both onsets are the same sound.
    setOneVoiceExample({3, c.mode == 2 ? StaffStep{3} : StaffStep{0}}, c.tempo);
    VirtualClock clock;
    RecordingSink sink;
    ASSERT_TRUE(playInto(c.mode, clock, sink));
    const std::int64_t beatMs = 60000 / c.tempo;
    const BeatOnsets onsets = beatOnsets(sink.events, beatMs * 1000, clock.nowUs + 200'000);
    EXPECT_EQ(onsets.second - onsets.first, framesAtMs(beatMs));
    // The speaker starts on the event's own frame; the synthesiser's attack rises from
    // zero within its first 64-frame block.
    EXPECT_LT(onsets.first, c.mode == 1 ? 1 : 64);
  }
}

TEST(WavFile, HoldsTheRenderAsSixteenBitStereo) {
  const auto path = std::filesystem::temp_directory_path() / "aurelophon_render_test.wav";
  std::string error;
  const SoundEvent events[] = {speakerOn(2712, 0), speakerOff(100'000)};
  ASSERT_TRUE(renderEventsToWav(events, 250'000, path.string(), error)) << error;
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(path);
  ASSERT_EQ(bytes.size(), 44u + 4u * framesAtMs(250));
  auto u32 = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
  EXPECT_EQ(u32(24), static_cast<std::uint32_t>(audioSampleRate));
  EXPECT_EQ(bytes[22], 2);  // channels
  EXPECT_EQ(bytes[34], 16); // bits
  EXPECT_EQ(u32(40), 4u * framesAtMs(250));
  // The tone is in the file, and silence after it.
  const auto sample = [&](std::int64_t frame) {
    return static_cast<std::int16_t>(bytes[44 + 4 * frame] | bytes[45 + 4 * frame] << 8);
  };
  EXPECT_NE(sample(framesAtMs(50)), 0);
  EXPECT_EQ(sample(framesAtMs(200)), 0);
}

TEST(WavFile, UnwritablePathIsReported) {
  std::string error;
  EXPECT_FALSE(renderEventsToWav({}, 1000, "/nonexistent-dir/x.wav", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
  EXPECT_FALSE(renderEventsToWav({}, 3'600'000'000, "/tmp/aurelophon-too-long.wav", error));
  EXPECT_FALSE(std::filesystem::exists("/tmp/aurelophon-too-long.wav"));
}

} // namespace
