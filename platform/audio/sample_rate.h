// The rate of the output stream, the offline renders and the synthesiser.
#pragma once

// 64 kHz makes one millisecond exactly one 64-frame block of the synthesiser, so MIDI events
// on the program's millisecond timeline all fall on block boundaries alike and keep their
// spacing to the sample.
inline constexpr int audioSampleRate = 64000;
