// MIDI out to the ALSA sequencer: a port "AURELOPHON" that a hardware or software
// synthesiser can subscribe to (aconnect, qpwgraph).
#pragma once

#include <cstdint>
#include <memory>

class SequencerOut {
public:
  SequencerOut();
  ~SequencerOut();
  SequencerOut(const SequencerOut &) = delete;
  SequencerOut &operator=(const SequencerOut &) = delete;

  // Creates the client and its readable, subscribable port; false, without a word on
  // stderr, where the machine has no sequencer.
  bool open();
  void close();
  bool isOpen() const { return parts != nullptr; }
  // Encodes one byte of the MIDI stream; each completed message goes at once to the
  // port's subscribers. Bytes while closed are ignored. One thread at a time.
  void send(std::uint8_t byte);

private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};
