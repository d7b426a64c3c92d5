// The JSON reader on any text: it takes valid tests, refuses the rest without harm, and
// what it took it writes again in a form it reads back to the same test.
#include "generation/data_model.h"
#include "tools/json_test_set.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  testSet = TestSet{};
  std::string error;
  if (!readTestSetJson(std::string_view(reinterpret_cast<const char *>(data), size), error)) {
    if (error.empty())
      std::abort();
    return 0;
  }
  const TestSet read = testSet;
  const std::string written = testSetJson(true, 0);
  testSet = TestSet{};
  if (!readTestSetJson(written, error) ||
      std::memcmp(read.exampleSteps, testSet.exampleSteps, sizeof read.exampleSteps) != 0 ||
      std::memcmp(read.exampleAccidentals, testSet.exampleAccidentals,
                  sizeof read.exampleAccidentals) != 0 ||
      std::memcmp(read.columnX, testSet.columnX, sizeof read.columnX) != 0 ||
      read.keySignature != testSet.keySignature || read.playedExample != testSet.playedExample ||
      read.keySignatureX != testSet.keySignatureX || read.clefX != testSet.clefX)
    std::abort();
  return 0;
}
