// An example in words, for a screen reader: the clef, the key signature, then the columns in
// order, each column's notes from the lowest up with their spelled pitch, middle C as C4.
// "Treble clef, 2 sharps. D4 and F sharp 4; then E4 and G4."
#pragma once

inline constexpr int exampleDescriptionSize = 512;

// Writes the description of example (0..5) of the current test into buffer (a NUL-terminated
// text of at most size - 1 characters); an example without notes says there is none yet.
void describeExample(int example, char *buffer, int size);
