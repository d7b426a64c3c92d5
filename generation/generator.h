// The test generator: makes a new test from testOptions into testSet.
#pragma once

#include "generation/data_model.h"
#include "generation/random_source.h"

#include <cstdint>

// Most locally rejected attempts in a row for one example before the generator gives up.
inline constexpr std::int16_t maxRejectedAttempts = 1000;

// Fills testSet with a new test: true when six examples were made, false when it gave up.
bool generateTest(RandomSource &random);

// Lowers, keeps or raises a note by a semitone (one draw), rewriting its notation.
void alterNote(StaffStep &step, Accidental &accidental, RandomSource &random);

// Brings reference column c within an octave, moving a voice by one octave where needed.
void closePositionRepair(std::int16_t c);

// Orders the voices of column c by descending step: voice 0 becomes the lowest note.
void sortColumnVoices(StaffStep steps[maxColumns][maxVoices],
                      Accidental accidentals[maxColumns][maxVoices], std::int16_t c);

// Whether example e differs from every example before it.
bool isDistinctExample(std::int16_t e);
