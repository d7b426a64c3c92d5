// The General-MIDI synthesiser: FluidSynth with a SoundFont that Debian ships.
#pragma once

#include "platform/audio/midi_parser.h"

#include <cstdint>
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

  // A message on the percussion channel first loads its drum kit (loadPercussion), if that
  // has not happened yet.
  void send(const MidiMessage &message);
  // The drum kit of the percussion channel (MIDI channel 10) is read only when the channel
  // is first used: it is most of what the SoundFont's other samples would take. Loading it
  // reads megabytes; the real-time path does it on a thread of its own, which may run while
  // another renders, and holds the messages for the channel until it is done.
  void loadPercussion();
  bool percussionLoaded() const;
  // General MIDI's percussion channel, the tenth, counted from 0.
  static constexpr int percussionChannel = 9;
  // Whether a MIDI byte is a status byte of a message for the percussion channel.
  static bool isPercussionStatus(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xF0 && (byte & 0x0F) == percussionChannel;
  }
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
