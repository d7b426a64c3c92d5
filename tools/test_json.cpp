/*
 * Builds the one-line JSON for the shared testSet by appending text to a string, with no JSON
 * library. The two append overloads handle a single number and an array, and the array form calls
 * itself for nested dimensions.
 */
#include "tools/test_json.h"

#include "generation/test_data.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void append(std::string &out, std::int16_t value) {
  out += std::to_string(value);
}

// Whole arrays, every element, nested as they are declared.
template <typename T, std::size_t N> void append(std::string &out, const T (&values)[N]) {
  out += '[';
  for (std::size_t i = 0; i < N; ++i) {
    // Commas go before each element but the first: 1, 2, 3 gives [1,2,3].
    if (i > 0)
      out += ',';
    append(out, values[i]);
  }
  out += ']';
}

} // namespace

std::string testSetJson(bool result, unsigned long draws) {
  const TestSet &t = testSet;
  // Keys are literals and values are numbers or booleans, so nothing needs escaping.
  std::string out = "{\"result\":";
  out += result ? "true" : "false";
  out += ",\"draws\":" + std::to_string(draws);
  out += ",\"keySignature\":" + std::to_string(t.keySignature);
  out += ",\"playedExample\":" + std::to_string(t.playedExample);
  out += ",\"referenceSteps\":";
  append(out, t.referenceSteps);
  out += ",\"referenceAccidentals\":";
  append(out, t.referenceAccidentals);
  out += ",\"exampleSteps\":";
  append(out, t.exampleSteps);
  out += ",\"exampleAccidentals\":";
  append(out, t.exampleAccidentals);
  out += ",\"columnX\":";
  append(out, t.columnX);
  out += ",\"keySignatureX\":" + std::to_string(t.keySignatureX);
  out += ",\"clefX\":" + std::to_string(t.clefX);
  out += '}';
  return out;
}
