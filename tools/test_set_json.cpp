/*
 * Writes the shared testSet as one line of JSON and reads such a line back, without a JSON
 * library. Writing appends text through recursive overloads. Reading is a recursive descent over a
 * string view with one shared offset: readObject hands each key to readField, which fills a known
 * field or skips the value. The first failure records a message with its offset and unwinds
 * through false returns, and testSet is replaced only after the whole text is accepted.
 */
#include "tools/test_set_json.h"

#include "generation/test_data.h"
#include "tools/args.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

// The array overload ends its recursion here, once the element is a plain number.
void append(std::string &out, std::int16_t value) {
  out += std::to_string(value);
}

// Whole arrays, every element, nested as they are declared.
template <typename T, std::size_t N> void append(std::string &out, const T (&values)[N]) {
  out += '[';
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0)
      out += ',';
    append(out, values[i]);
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

namespace {

// A reader for the JSON that `generate` writes: strict about the fields it fills, tolerant
// of any other well-formed value.
class JsonReader {
public:
  // The reader keeps a view, not a copy, so the input must outlive it.
  explicit JsonReader(std::string_view input) : text(input) {}

  bool readObject(TestSet &into) {
    if (!expect('{'))
      return false;
    if (!take('}')) {
      // After a comma another key is required, so {"clefX":1,} fails at the closing brace.
      do {
        std::string key;
        if (!readString(key) || !expect(':') || !readField(key, into))
          return false;
      } while (take(','));
      if (!expect('}'))
        return false;
    }
    skipSpace();
    if (at < text.size())
      return fail("unexpected text after the object");
    return true;
  }

  std::string error;

private:
  bool readField(const std::string &key, TestSet &t) {
    if (key == "keySignature")
      return readNumber(t.keySignature, key);
    if (key == "playedExample")
      return readNumber(t.playedExample, key);
    if (key == "exampleSteps")
      return readArray(t.exampleSteps, key);
    if (key == "exampleAccidentals")
      return readArray(t.exampleAccidentals, key);
    if (key == "columnX")
      return readArray(t.columnX, key);
    if (key == "keySignatureX")
      return readNumber(t.keySignatureX, key);
    if (key == "clefX")
      return readNumber(t.clefX, key);
    return skipValue(0);
  }

  bool readNumber(std::int16_t &value, const std::string &key) {
    skipSpace();
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-')
      ++at;
    // Only a sign and digits are taken. For 3.5 the 3 is stored, and the caller then fails on the
    // ".5" where it needs a comma or a closing bracket.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      ++at;
    long parsed = 0;
    if (!parseInteger(text.substr(start, at - start), -32768, 32767, parsed)) {
      // Going back makes the offset in the message point at the start of the number.
      at = start;
      return fail(key + " needs integers in -32768..32767");
    }
    value = static_cast<std::int16_t>(parsed);
    return true;
  }

  template <typename T, std::size_t N> bool readArray(T (&values)[N], const std::string &key) {
    if (!expect('['))
      return false;
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0 && !take(','))
        return fail(key + " has too few elements (needs " + std::to_string(N) + ")");
      bool ok;
      if constexpr (std::is_array_v<T>)
        ok = readArray(values[i], key);
      else
        ok = readNumber(values[i], key);
      if (!ok)
        return false;
    }
    // With N elements read, a comma here instead of the bracket means there are more.
    if (!take(']'))
      return fail(key + " has too many elements (needs " + std::to_string(N) + ")");
    return true;
  }

  bool readString(std::string &out) {
    if (!expect('"'))
      return false;
    while (at < text.size() && text[at] != '"') {
      if (text[at] == '\\') {
        if (++at >= text.size())
          break;
        // Keys of interest have no escapes; keep the escaped character as it stands.
        if (text[at] == 'u')
          at += 4;
      }
      if (at < text.size())
        out += text[at++];
    }
    return expect('"');
  }

  // Any JSON value, nested at most 64 deep.
  bool skipValue(int depth) {
    // Each level is a recursive call, so the limit bounds the stack. readField starts at 0, and a
    // value inside 64 containers still passes.
    if (depth > 64)
      return fail("nested too deeply");
    const char c = peek();
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      take(c);
      // An empty container has no first element for the loop below to read.
      if (take(close))
        return true;
      do {
        if (c == '{') {
          std::string key;
          if (!readString(key) || !expect(':'))
            return false;
        }
        if (!skipValue(depth + 1))
          return false;
      } while (take(','));
      return expect(close);
    }
    if (c == '"') {
      std::string ignored;
      return readString(ignored);
    }
    for (std::string_view word : {"true", "false", "null"})
      if (text.substr(at, word.size()) == word) {
        at += word.size();
        return true;
      }
    const std::size_t start = at;
    while (at < text.size() &&
           std::string_view("+-.0123456789eE").find(text[at]) != std::string_view::npos)
      ++at;
    return at > start || fail("expected a value");
  }

  void skipSpace() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
      ++at;
  }
  // The '\0' at the end matches none of the characters asked for, so take fails there without a
  // bounds test of its own.
  char peek() {
    skipSpace();
    return at < text.size() ? text[at] : '\0';
  }
  // Leading whitespace is consumed even when c does not match.
  bool take(char c) {
    if (peek() != c)
      return false;
    ++at;
    return true;
  }
  bool expect(char c) { return take(c) || fail(std::string("expected '") + c + "'"); }
  bool fail(const std::string &what) {
    // A message already recorded is kept, so the first cause is the one reported.
    if (error.empty())
      error = what + " at offset " + std::to_string(at);
    return false;
  }

  std::string_view text;
  std::size_t at = 0;
};

} // namespace

bool readTestSetJson(std::string_view text, std::string &error) {
  // Keys absent from the text keep their current values through this copy.
  TestSet read = testSet;
  JsonReader reader(text);
  if (!reader.readObject(read)) {
    error = reader.error;
    return false;
  }
  testSet = read;
  return true;
}
