#include "tools/json_test_set.h"

#include "generation/data_model.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

// Keys in the order they are written.
using Json = nlohmann::ordered_json;

// Whole arrays, every element, nested as they are declared.
template <typename T, std::size_t N> Json toJson(const T (&values)[N]) {
  Json array = Json::array();
  for (const T &value : values)
    if constexpr (std::is_array_v<T>)
      array.push_back(toJson(value));
    else
      array.push_back(value);
  return array;
}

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

std::string testSetJson(bool result, unsigned long draws) {
  const TestSet &t = testSet;
  Json json;
  json["result"] = result;
  json["draws"] = draws;
  json["keySignature"] = t.keySignature;
  json["playedExample"] = t.playedExample;
  json["referenceSteps"] = toJson(t.referenceSteps);
  json["referenceAccidentals"] = toJson(t.referenceAccidentals);
  json["exampleSteps"] = toJson(t.exampleSteps);
  json["exampleAccidentals"] = toJson(t.exampleAccidentals);
  json["columnX"] = toJson(t.columnX);
  json["keySignatureX"] = t.keySignatureX;
  json["clefX"] = t.clefX;
  return json.dump();
}

namespace {

// The fields in the order they are written, each with its bit.
const struct {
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
    error = "not valid JSON: " + (reason == std::string::npos ? what : what.substr(reason + 2));
    return false;
  }
  if (!json.is_object()) {
    error = "a test is a JSON object, not " + std::string(json.type_name());
    return false;
  }
  TestSet read = testSet;
  bool ok = true;
  unsigned found = 0;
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
  testSet = read;
  if (present != nullptr)
    *present = found;
  return true;
}
