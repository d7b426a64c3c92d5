/*
 * Turns single MIDI bytes into ALSA sequencer events and sends each finished one to the port's
 * subscribers. The ALSA calls go through a function table that stays null until open has loaded
 * the library, so the table is used only after that load succeeds. The client, port and encoder
 * live together in one Parts object, whose presence is what counts as being open.
 */
#include "platform/midi/sequencer_out.h"

#include "platform/loader/runtime_library.h"

#include <alsa/asoundlib.h>

#include <string>

namespace {

// Expanded twice, into the table's members and into their lookups, so a new ALSA call needs one
// line here. A single name missing from the library makes the whole load fail.
#define ALSA_FUNCTIONS(F)                                                                          \
  F(snd_lib_error_set_handler)                                                                     \
  F(snd_seq_open)                                                                                  \
  F(snd_seq_close)                                                                                 \
  F(snd_seq_set_client_name)                                                                       \
  F(snd_seq_create_simple_port)                                                                    \
  F(snd_seq_event_output_direct)                                                                   \
  F(snd_midi_event_new)                                                                            \
  F(snd_midi_event_free)                                                                           \
  F(snd_midi_event_encode_byte)

// The ALSA library, loaded when the port is first opened; a machine without it has no
// sequencer either.
struct AlsaFunctions {
  ALSA_FUNCTIONS(RUNTIME_FUNCTION_MEMBER)
};
bool findAlsa(AlsaFunctions &table, void *library, std::string &error) {
  ALSA_FUNCTIONS(RUNTIME_FUNCTION_FIND)
  return true;
}
RuntimeLibrary<AlsaFunctions> alsaLibrary(AURELOPHON_ALSA_SONAME, findAlsa);
const AlsaFunctions &alsa = alsaLibrary.functions;

// ALSA reports its failures on stderr; a machine without a sequencer is normal here.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

} // namespace

struct SequencerOut::Parts {
  snd_seq_t *seq = nullptr;
  snd_midi_event_t *encoder = nullptr;
  int port = -1;
  // Also cleans up a half-finished open, hence the null checks. It takes the loading mutex, so it
  // must not run while the same thread holds it.
  ~Parts() {
    if (encoder)
      alsa.snd_midi_event_free(encoder);
    if (seq) {
      const std::lock_guard lock(libraryLoading());
      alsa.snd_seq_close(seq);
    }
  }
};

SequencerOut::SequencerOut() = default;
SequencerOut::~SequencerOut() = default;

bool SequencerOut::open() {
  if (parts)
    return true;
  // Loading is tried once per run: after a failure, later calls return false without retrying. It
  // takes the loading mutex itself, so it has to come before the lock below.
  if (!alsaLibrary.load())
    return false;
  alsa.snd_lib_error_set_handler(ignoreAlsaError);
  auto opened = std::make_unique<Parts>();
  int status = 0;
  {
    const std::lock_guard lock(libraryLoading());
    status = alsa.snd_seq_open(&opened->seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK);
  }
  if (status < 0) {
    // Keeps the destructor from closing a client that was never opened.
    opened->seq = nullptr;
    return false;
  }
  alsa.snd_seq_set_client_name(opened->seq, "AURELOPHON");
  opened->port = alsa.snd_seq_create_simple_port(
      opened->seq, "AURELOPHON", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (opened->port < 0 || alsa.snd_midi_event_new(16, &opened->encoder) < 0)
    return false;
  parts = std::move(opened);
  return true;
}

void SequencerOut::close() {
  parts.reset();
}

void SequencerOut::send(std::uint8_t byte) {
  if (!parts)
    return;
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  // Gives 1 only when the byte completes a message: for 0x90 0x3C 0x40 the first two bytes return
  // here and the third sends a note-on.
  if (alsa.snd_midi_event_encode_byte(parts->encoder, byte, &event) != 1)
    return;
  snd_seq_ev_set_source(&event, static_cast<unsigned char>(parts->port));
  snd_seq_ev_set_subs(&event);
  snd_seq_ev_set_direct(&event);
  alsa.snd_seq_event_output_direct(parts->seq, &event);
}
