// Every subcommand's argument parser on any argument list (the first byte picks the
// subcommand): it refuses or accepts without harm, and what it accepts is within range.
#include "fuzz/fuzz_input.h"
#include "generation/data_model.h"
#include "sound/sound_settings.h"
#include "tools/commands.h"

#include <cstdlib>

namespace {

// Both bounds count as allowed; the int16 fields widen to long without loss.
bool within(long value, long lo, long hi) {
  return value >= lo && value <= hi;
}

// The accidental range is tested against its four permitted values rather than an interval, so 3
// aborts although it lies between 0 and 7.
void checkTestOptions() {
  const TestOptions &o = testOptions;
  if (!within(o.noteCount, 2, 4) || !within(o.voiceCount, 1, 3) || !within(o.clef, 0, 2) ||
      !within(o.chromatic, 0, 1) || !within(o.startMode, 0, 2) || !within(o.closePosition, 0, 1) ||
      !(o.accidentalRange == 0 || o.accidentalRange == 2 || o.accidentalRange == 4 ||
        o.accidentalRange == 7))
    std::abort();
}

void checkWindowSize(const WindowSize &size) {
  if (!within(size.width, 0, 32767) || !within(size.height, 0, 32767) ||
      !within(size.lineHeight, 0, 8192))
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The first byte is read below to pick the parser, so empty input has to leave here.
  if (size == 0)
    return 0;
  std::string_view rest;
  const std::vector<std::string_view> args = splitArguments(data + 1, size - 1, rest);
  // The parsers' results are checked in these globals, so both go back to defaults; otherwise
  // values from an earlier input in the same process could carry over.
  testOptions = TestOptions{};
  soundSettings = SoundSettings{};
  int status = 0;
  // The remainder gives every byte value a parser: 6 gives 2, the layout parser, and 7 gives 3,
  // the draw parser.
  switch (data[0] % 4) {
  case 0: {
    GenerateArgs g;
    if (parseGenerateArgs(args, g, status)) {
      checkTestOptions();
      // Aborts when both sides agree, so an accepted list must have either a seed of 0 or more or
      // a draws path, not both and not neither.
      if ((g.seed >= 0) == !g.drawsPath.empty() || !within(g.count, 1, 1000000))
        std::abort();
    }
    break;
  }
  case 1: {
    PlayArgs p;
    if (parsePlayArgs(args, p, status)) {
      checkTestOptions();
      const SoundSettings &s = soundSettings;
      if (!within(p.mode, 0, 2) || !within(s.tempo, 2, 32767) || !within(s.chordSpread, 0, 100))
        std::abort();
      // All three voices are checked, whatever voiceCount is.
      for (int v = 0; v < maxVoices; ++v)
        if (!within(s.voiceVolume[v], 0, 127) || !within(s.voiceChannel[v], 0, 15))
          std::abort();
    }
    break;
  }
  case 2: {
    WindowSize windowSize;
    if (parseLayoutArgs(args, windowSize, status))
      checkWindowSize(windowSize);
    break;
  }
  default: {
    DrawArgs d;
    if (parseDrawArgs(args, d, status)) {
      checkTestOptions();
      checkWindowSize(d.size);
      if (!within(d.example, 0, 5) || d.out.size() < 4)
        std::abort();
    }
    break;
  }
  }
  // Checked after refusals as well as acceptances.
  if (status != 0 && status != 2)
    std::abort();
  return 0;
}
