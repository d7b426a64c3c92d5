#include "tools/draw_stream.h"

#include "generation/scripted_random.h"
#include "tools/args.h"

#include <cerrno>
#include <cstring>

namespace {

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A value longer than this is not 0..32767, however many leading zeros it has.
constexpr std::size_t longestValue = 16;

} // namespace

int StreamRandom::get() {
  if (textRead_ == drawTextLimit)
    throw BadDraws("read more than 1 MiB of draws from " + name_ + " without completing a test");
  const int c = std::getc(in_);
  if (c == EOF && std::ferror(in_))
    throw BadDraws("cannot read draws file " + name_ + ": " + std::strerror(errno));
  if (c != EOF)
    ++textRead_;
  return c;
}

std::int16_t StreamRandom::next() {
  int c;
  while (isSpace(c = get()))
    ;
  if (c == EOF)
    throw DrawsExhausted();
  const std::size_t number = ++valuesRead_;
  std::string token;
  for (; c != EOF && !isSpace(c); c = get()) {
    if (token.size() == longestValue)
      throw BadDraws("draw value number " + std::to_string(number) + " is longer than " +
                     std::to_string(longestValue) + " characters");
    // Shown in the message as it stands, except for what a terminal would not print.
    token += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  long value = 0;
  if (!parseInteger(token, 0, 32767, value))
    throw BadDraws("draw value \"" + token + "\" (number " + std::to_string(number) +
                   ") is not an integer in 0..32767");
  return static_cast<std::int16_t>(value);
}
