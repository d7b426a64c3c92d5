// generate with any argument list and any text of draws after it: it prints tests, or
// stops with a status it documents, and never reads past its limit.
#include "fuzz/fuzz_input.h"
#include "generation/data_model.h"
#include "tools/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static std::FILE *discard = std::fopen("/dev/null", "w");
  std::string_view draws;
  const std::vector<std::string_view> args = splitArguments(data, size, draws);
  testOptions = TestOptions{};
  GenerateArgs g;
  int status = 0;
  if (!parseGenerateArgs(args, g, status))
    return 0;
  // A handful of tests shows everything; a million would only be slow.
  g.count = std::min(g.count, 3L);
  std::FILE *in = draws.empty() ? std::fopen("/dev/null", "r")
                                : fmemopen(const_cast<char *>(draws.data()), draws.size(), "r");
  status = runGenerate(g, in, "the fuzz input", discard);
  std::fclose(in);
  if (status != 0 && status != 2 && status != 3)
    std::abort();
  return 0;
}
