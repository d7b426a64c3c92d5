#include "tools/test_json.h"

#include "generation/test_data.h"

#include <cstdint>
#include <string>

namespace {

void append(std::string &out, const std::int16_t *values, int count) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      out += ',';
    out += std::to_string(values[i]);
  }
  out += ']';
}

void append(std::string &out, const std::int16_t (*rows)[maxVoices], int count) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      out += ',';
    append(out, rows[i], maxVoices);
  }
  out += ']';
}

void append(std::string &out, const std::int16_t (*blocks)[maxColumns][maxVoices], int count) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      out += ',';
    append(out, blocks[i], maxColumns);
  }
  out += ']';
}

} // namespace

std::string testSetJson(bool result, unsigned long draws) {
  const TestSet &t = testSet;
  std::string out = "{\"result\":";
  out += result ? "true" : "false";
  out += ",\"draws\":" + std::to_string(draws);
  out += ",\"keySignature\":" + std::to_string(t.keySignature);
  out += ",\"playedExample\":" + std::to_string(t.playedExample);
  out += ",\"referenceSteps\":";
  append(out, t.referenceSteps, maxColumns);
  out += ",\"referenceAccidentals\":";
  append(out, t.referenceAccidentals, maxColumns);
  out += ",\"exampleSteps\":";
  append(out, t.exampleSteps, exampleCount);
  out += ",\"exampleAccidentals\":";
  append(out, t.exampleAccidentals, exampleCount);
  out += ",\"columnX\":";
  append(out, t.columnX, maxColumns);
  out += ",\"keySignatureX\":" + std::to_string(t.keySignatureX);
  out += ",\"clefX\":" + std::to_string(t.clefX);
  out += '}';
  return out;
}
