// The General-MIDI synthesiser: FluidSynth with a SoundFont that Debian ships.
#pragma once

#include "platform/audio/midi_parser.h"

#include <memory>
#include <string>
#include <vector>

class GmSynth {
public:
  // Loads soundFontPath at sampleRate; nullptr with the reason in error when it cannot.
  // Takes tens to hundreds of milliseconds: the real-time path calls it on a thread of its
  // own.
  static std::unique_ptr<GmSynth> load(const std::string &soundFontPath, int sampleRate,
                                       std::string &error);
  ~GmSynth();
  GmSynth(const GmSynth &) = delete;
  GmSynth &operator=(const GmSynth &) = delete;

  void send(const MidiMessage &message);
  // Every voice on every channel stops at once, without its release.
  void allSoundsOff();
  // Overwrites frames of interleaved stereo. A message sent between two calls takes effect
  // at the synthesiser's next 64-frame block boundary.
  void render(float *stereo, int frames);

  // Headroom for three voices: with the preferred SoundFont, chords of three voices at
  // velocity 100 struck together stay under the mixer's limiter, which turns down only louder
  // ones. A single velocity-80 piano note then peaks near -17 dBFS.
  static constexpr double gain = 1.0;

private:
  GmSynth() = default;
  struct Parts;
  static std::unique_ptr<Parts> startFluidSynth(const std::string &soundFontPath, int sampleRate,
                                                std::string &error);
  std::unique_ptr<Parts> parts;
};

// Where SoundFonts are looked for, best first: the file named by AURELOPHON_SOUNDFONT when
// set, the preferred Debian GM font, the other one, then any .sf2 or .sf3 in the Debian
// SoundFont folders. Only existing files are listed.
std::vector<std::string> soundFontCandidates();

// Loads the first candidate that loads; nullptr when none does (error names the last
// failure, or says that no SoundFont was found).
std::unique_ptr<GmSynth> loadDefaultSynth(int sampleRate, std::string &error);
