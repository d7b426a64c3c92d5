/*
 * Turns the global testSet into one line of JSON and reads such a line back. Writing goes through
 * a fixed buffer that is filled key by key, while reading parses the text with nlohmann and fills
 * a copy, which replaces testSet only once every known field has proved good. The reader skips the
 * result, the draw count and the two reference arrays, although the writer prints them. A table of
 * field names and bits records what a text held, and from those bits a caller can name the fields
 * it lacks.
 */
#include "tools/json_test_set.h"

#include "generation/data_model.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json;

// Only JSON integers are taken: 1.0, true and "1" are all refused. On failure value keeps what it
// had and error quotes the offending JSON.
bool readNumber(const Json &json, std::int16_t &value, const std::string &key, std::string &error) {
  if (json.is_number_integer()) {
    const auto number = json.get<std::int64_t>();
    if (number >= -32768 && number <= 32767) {
      value = static_cast<std::int16_t>(number);
      return true;
    }
  }
  error = key + " needs integers in -32768..32767, not " + json.dump();
  return false;
}

// For a nested array T is itself an array, so the function calls itself once per dimension and
// requires the exact length at each level. The key is passed down unchanged, so an error deep
// inside still names the whole field. Elements before a bad one have already been written by then.
template <typename T, std::size_t N>
bool readArray(const Json &json, T (&values)[N], const std::string &key, std::string &error) {
  if (!json.is_array()) {
    error = key + " needs arrays of " + std::to_string(N) + " elements";
    return false;
  }
  if (json.size() != N) {
    error = key + " has too " + (json.size() < N ? "few" : "many") + " elements (needs " +
            std::to_string(N) + ")";
    return false;
  }
  for (std::size_t i = 0; i < N; ++i) {
    bool ok;
    if constexpr (std::is_array_v<T>)
      ok = readArray(json[i], values[i], key, error);
    else
      ok = readNumber(json[i], values[i], key, error);
    if (!ok)
      return false;
  }
  return true;
}

} // namespace

namespace {

// The JSON text of a test, written straight into a buffer of fixed size: the keys in the
// order and the numbers in the form that nlohmann's dump() gives them, without building its
// objects.
class JsonLine {
public:
  // Copies without escaping, so it suits only text that needs none, such as the fixed names and
  // literals passed here.
  void raw(const char *chars) {
    while (*chars)
      put(*chars++);
  }
  // An empty buffer means this is the first key, which opens the object; later ones are preceded
  // by a comma. A key therefore has to be the first thing written.
  void key(const char *name) {
    put(length == 0 ? '{' : ',');
    put('"');
    raw(name);
    raw("\":");
  }
  // A 64-bit integer needs at most 20 characters, so 24 are enough. to_chars writes no terminating
  // zero, which is why the loop stops at the returned end.
  template <typename T> void number(T value) {
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char *d = digits; d < end; ++d)
      put(*d);
  }
  template <typename T, std::size_t N> void array(const T (&values)[N]) {
    put('[');
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0)
        put(',');
      if constexpr (std::is_array_v<T>)
        array(values[i]);
      else
        number(values[i]);
    }
    put(']');
  }
  // The view points into this object's own buffer and is valid only while the object lives, so
  // testSetJson copies it into a string before returning.
  std::string_view finish() {
    put('}');
    return {text, length};
  }

private:
  // A test's line is about 1 KB; its size is fixed by the records' shapes.
  void put(char c) {
    if (length < sizeof text)
      text[length++] = c;
  }
  char text[4096];
  std::size_t length = 0;
};

std::string_view writeTestSet(JsonLine &line, bool result, unsigned long draws) {
  const TestSet &t = testSet;
  line.key("result");
  line.raw(result ? "true" : "false");
  line.key("draws");
  line.number(draws);
  line.key("keySignature");
  line.number(t.keySignature);
  line.key("playedExample");
  line.number(t.playedExample);
  line.key("referenceSteps");
  line.array(t.referenceSteps);
  line.key("referenceAccidentals");
  line.array(t.referenceAccidentals);
  line.key("exampleSteps");
  line.array(t.exampleSteps);
  line.key("exampleAccidentals");
  line.array(t.exampleAccidentals);
  line.key("columnX");
  line.array(t.columnX);
  line.key("keySignatureX");
  line.number(t.keySignatureX);
  line.key("clefX");
  line.number(t.clefX);
  return line.finish();
}

} // namespace

std::string testSetJson(bool result, unsigned long draws) {
  JsonLine line;
  return std::string(writeTestSet(line, result, draws));
}

void printTestSetJson(std::FILE *out, bool result, unsigned long draws) {
  JsonLine line;
  const std::string_view text = writeTestSet(line, result, draws);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
}

namespace {

// The fields in the order they are written, each with its bit.
const struct {
  // These names must match the ones compared in readTestSetJson; a key handled only there would be
  // read but never reported as present.
  const char *key;
  TestSetField bit;
} fields[] = {
    {"keySignature", hasKeySignature},
    {"playedExample", hasPlayedExample},
    {"exampleSteps", hasExampleSteps},
    {"exampleAccidentals", hasExampleAccidentals},
    {"columnX", hasColumnX},
    {"keySignatureX", hasKeySignatureX},
    {"clefX", hasClefX},
};

} // namespace

std::string lackingTestSetFields(unsigned present, unsigned needed) {
  std::string lacking;
  for (const auto &field : fields)
    if ((needed & field.bit) != 0 && (present & field.bit) == 0)
      lacking += (lacking.empty() ? "lacks " : ", ") + std::string(field.key);
  return lacking;
}

bool readTestSetJson(std::string_view text, std::string &error, unsigned *present) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception &e) {
    // The library's messages begin with an id in brackets that means nothing to a user.
    const std::string what = e.what();
    const std::size_t reason = what.find("] ");
    // Skips the two characters of "] " as well, so only the text after the bracketed id remains.
    error = "not valid JSON: " + (reason == std::string::npos ? what : what.substr(reason + 2));
    return false;
  }
  if (!json.is_object()) {
    error = "a test is a JSON object, not " + std::string(json.type_name());
    return false;
  }
  // Starting from the current testSet lets a field absent from the text keep its value, and an
  // error midway simply drops the copy.
  TestSet read = testSet;
  bool ok = true;
  unsigned found = 0;
  // The keys may come in any order, and an unknown one matches no branch and leaves ok true.
  for (const auto &[key, value] : json.items()) {
    for (const auto &field : fields)
      if (key == field.key)
        found |= field.bit;
    if (key == "keySignature")
      ok = readNumber(value, read.keySignature, key, error);
    else if (key == "playedExample")
      ok = readNumber(value, read.playedExample, key, error);
    else if (key == "exampleSteps")
      ok = readArray(value, read.exampleSteps, key, error);
    else if (key == "exampleAccidentals")
      ok = readArray(value, read.exampleAccidentals, key, error);
    else if (key == "columnX")
      ok = readArray(value, read.columnX, key, error);
    else if (key == "keySignatureX")
      ok = readNumber(value, read.keySignatureX, key, error);
    else if (key == "clefX")
      ok = readNumber(value, read.clefX, key, error);
    if (!ok)
      return false;
  }
  // Reached only when every field was good, so testSet and present change together or not at all.
  testSet = read;
  if (present != nullptr)
    *present = found;
  return true;
}
