// The draws of generate --draws, read from a text stream as the generator asks for them.
#pragma once

#include "generation/random_source.h"

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

// A bad value, a read error, or a generation that read more text than drawTextLimit.
struct BadDraws : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most text of draws one generation may read: a test takes some hundred draws, and
// draws that never complete a test (all zeros, say) stop here.
inline constexpr std::size_t drawTextLimit = 1 << 20;

// Whitespace-separated decimal integers 0..32767. next() throws DrawsExhausted at the end of
// the stream and BadDraws on anything else that stops it; name says where the draws come
// from in the messages.
class StreamRandom final : public RandomSource {
public:
  StreamRandom(std::FILE *in, std::string name) : in_(in), name_(std::move(name)) {}
  std::int16_t next() override;
  // Starts the count of text read toward drawTextLimit again.
  void startGeneration() { textRead_ = 0; }

private:
  int get();

  std::FILE *in_;
  std::string name_;
  std::size_t textRead_ = 0;
  std::size_t valuesRead_ = 0;
};
