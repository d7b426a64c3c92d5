// The JSON form of a test as `generate` prints it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// One line (no newline) describing testSet after a generation.
std::string testSetJson(bool result, unsigned long draws);
// The same line and a newline, written to out (its error flag tells of a failed write).
void printTestSetJson(std::FILE *out, bool result, unsigned long draws);

// Reads one JSON object as `generate` prints it into testSet: keySignature, playedExample,
// exampleSteps, exampleAccidentals, columnX, keySignatureX and clefX where present (other
// keys are skipped). The text must be valid JSON, numbers integers in -32768..32767 and
// arrays of the records' shapes. On bad input testSet is left as it was and error says what
// and where.
// present, when given, gets a bit of TestSetField for each field that the text held.
bool readTestSetJson(std::string_view text, std::string &error, unsigned *present = nullptr);

enum TestSetField : unsigned {
  hasKeySignature = 1u << 0,
  hasPlayedExample = 1u << 1,
  hasExampleSteps = 1u << 2,
  hasExampleAccidentals = 1u << 3,
  hasColumnX = 1u << 4,
  hasKeySignatureX = 1u << 5,
  hasClefX = 1u << 6,
};

// The names of the fields of needed that present lacks, as "lacks a, b"; empty when none.
std::string lackingTestSetFields(unsigned present, unsigned needed);
