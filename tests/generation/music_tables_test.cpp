// Cross-checks the typed-in music tables against the musical rules they encode.
#include "generation/music_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

int floorMod(int a, int m) {
  return ((a % m) + m) % m;
}

// Letter index of a step: 0 E, 1 D, 2 C, 3 B, 4 A, 5 G, 6 F.
int letterOf(StaffStep s) {
  return floorMod(s, 7);
}

constexpr int naturalBelowE[7] = {0, 2, 4, 5, 7, 9, 11}; // E D C B A G F

// +1 when key k sharpens the letter, -1 when it flattens it, else 0, from the signature steps.
int keyAlteration(KeySignature k, int letter) {
  for (int i = 0; i < k; ++i)
    if (letterOf(sharpSignatureSteps[i]) == letter)
      return 1;
  for (int i = 0; i < -k; ++i)
    if (letterOf(flatSignatureSteps[i]) == letter)
      return -1;
  return 0;
}

// Sounding MIDI note of a treble-clef step with an accidental in key k, by the letter rules.
int soundingNote(KeySignature k, StaffStep s, Accidental a) {
  const int q = (s - letterOf(s)) / 7;
  const int natural = 76 - 12 * q - naturalBelowE[letterOf(s)];
  switch (a) {
  case accidentalSharp:
    return natural + 1;
  case accidentalFlat:
    return natural - 1;
  case accidentalNatural:
    return natural;
  default:
    return natural + keyAlteration(k, letterOf(s));
  }
}

TEST(MusicTables, SignatureStepsAreTheLettersOfTheCircleOfFifths) {
  const int sharpLetters[7] = {6, 2, 5, 1, 4, 0, 3}; // F C G D A E B
  const int flatLetters[7] = {3, 0, 4, 1, 5, 2, 6};  // B E A D G C F
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(letterOf(sharpSignatureSteps[i]), sharpLetters[i]) << i;
    EXPECT_EQ(letterOf(flatSignatureSteps[i]), flatLetters[i]) << i;
    // The usual treble-clef places: sharps between G5 (-2) and A4 (4), flats between C5 and F4.
    EXPECT_GE(sharpSignatureSteps[i], -2);
    EXPECT_LE(sharpSignatureSteps[i], 4);
    EXPECT_GE(flatSignatureSteps[i], 0);
    EXPECT_LE(flatSignatureSteps[i], 6);
  }
}

TEST(MusicTables, KeyScaleTableGivesTheKeysPitchOfEveryLetter) {
  for (KeySignature k = -7; k <= 7; ++k)
    for (StaffStep s = -14; s <= 20; ++s) {
      const int r = letterOf(s);
      EXPECT_EQ(keyScaleTable(k, s), naturalBelowE[r] - keyAlteration(k, r)) << k << " " << s;
      const int q = (s - r) / 7;
      EXPECT_EQ(76 - 12 * q - keyScaleTable(k, s), soundingNote(k, s, accidentalNone));
    }
}

TEST(MusicTables, TonicsAreTheMajorKeyAndItsRelativeMinor) {
  for (KeySignature k = -7; k <= 7; ++k) {
    const int majorPitchClass = floorMod(7 * k, 12); // C plus k fifths
    EXPECT_EQ(floorMod(soundingNote(k, majorTonicStep(k), 0), 12), majorPitchClass) << k;
    EXPECT_EQ(floorMod(soundingNote(k, minorTonicStep(k), 0), 12),
              floorMod(majorPitchClass + 9, 12))
        << k;
    for (StaffStep t : {majorTonicStep(k), minorTonicStep(k)}) {
      EXPECT_GE(t, 2);
      EXPECT_LE(t, 9);
    }
    EXPECT_EQ(scaleDegree(k, majorTonicStep(k)), 0);
  }
  EXPECT_EQ(majorTonicStep(7), 2);
  EXPECT_EQ(majorTonicStep(0), 9);
  EXPECT_EQ(majorTonicStep(-7), 9);
}

TEST(MusicTables, ScaleDegreeCountsDownFromTheMajorTonic) {
  EXPECT_EQ(scaleDegree(0, 8), 1);   // D in C major
  EXPECT_EQ(scaleDegree(0, 3), 6);   // B
  EXPECT_EQ(scaleDegree(0, -5), 0);  // C6
  EXPECT_EQ(scaleDegree(1, 6), 6);   // F sharp, the leading note of G major
  EXPECT_EQ(scaleDegree(-1, 20), 0); // far below the staff, still in 0..6
}

// Raising or lowering every note of every key: one semitone, same or next letter in the
// direction of the move, signs only where the key allows them, one notation per pitch.
TEST(MusicTables, AlterationsMoveOneSemitoneWithASingleNotationPerPitch) {
  for (KeySignature k = -7; k <= 7; ++k) {
    std::map<int, std::pair<int, Accidental>> notationOfPitch;
    auto record = [&](StaffStep s, Accidental a) {
      const int pitch = soundingNote(k, s, a);
      const std::pair<int, Accidental> notation{letterOf(s), a};
      const auto [it, inserted] = notationOfPitch.emplace(pitch, notation);
      EXPECT_TRUE(inserted || it->second == notation)
          << "key " << k << ": pitch " << pitch << " written two ways";
    };
    for (StaffStep s = -1; s <= 7; ++s)
      record(s, accidentalNone);
    for (StaffStep s = 0; s <= 6; ++s) {
      const std::int16_t d = scaleDegree(k, s);
      const int before = soundingNote(k, s, accidentalNone);
      const StaffStep up = static_cast<StaffStep>(s - raiseStepOffset(k, d));
      const StaffStep down = static_cast<StaffStep>(s + lowerStepOffset(k, d));
      const Accidental upSign = raiseAccidental(k, d);
      const Accidental downSign = lowerAccidental(k, d);
      EXPECT_EQ(soundingNote(k, up, upSign), before + 1) << "raise k " << k << " d " << d;
      EXPECT_EQ(soundingNote(k, down, downSign), before - 1) << "lower k " << k << " d " << d;
      for (auto [step, sign] : {std::pair{up, upSign}, std::pair{down, downSign}}) {
        const bool keyAlters = keyAlteration(k, letterOf(step)) != 0;
        if (sign == accidentalSharp || sign == accidentalFlat) {
          EXPECT_FALSE(keyAlters) << "k " << k << " d " << d;
        }
        if (sign == accidentalNatural) {
          EXPECT_TRUE(keyAlters) << "k " << k << " d " << d;
        }
      }
      record(up, upSign);
      record(down, downSign);
    }
  }
}

TEST(MusicTables, ReadMusically) {
  // F major: lowering A and raising G both give A flat.
  const std::int16_t a = scaleDegree(-1, 4), g = scaleDegree(-1, 5);
  EXPECT_EQ(lowerStepOffset(-1, a), 0);
  EXPECT_EQ(lowerAccidental(-1, a), accidentalFlat);
  EXPECT_EQ(raiseStepOffset(-1, g), 1);
  EXPECT_EQ(raiseAccidental(-1, g), accidentalFlat);
  // Raising the third degree always reaches the next letter with no sign.
  for (KeySignature k = -7; k <= 7; ++k) {
    EXPECT_EQ(raiseStepOffset(k, 2), 1) << k;
    EXPECT_EQ(raiseAccidental(k, 2), accidentalNone) << k;
  }
  EXPECT_EQ(keyScaleTable(7, 0), -1);
  EXPECT_EQ(keyScaleTable(-7, 6), 12);
}

} // namespace
