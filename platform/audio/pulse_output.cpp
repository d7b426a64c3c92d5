#include "platform/audio/audio_output.h"
#include "platform/audio/sample_rate.h"
#include "platform/clock/steady_time.h"
#include "platform/loader/runtime_library.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

namespace {

#define PULSE_FUNCTIONS(F)                                                                         \
  F(pa_context_connect)                                                                            \
  F(pa_context_disconnect)                                                                         \
  F(pa_context_errno)                                                                              \
  F(pa_context_get_state)                                                                          \
  F(pa_context_new)                                                                                \
  F(pa_context_set_state_callback)                                                                 \
  F(pa_context_unref)                                                                              \
  F(pa_gettimeofday)                                                                               \
  F(pa_stream_begin_write)                                                                         \
  F(pa_stream_cancel_write)                                                                        \
  F(pa_stream_connect_playback)                                                                    \
  F(pa_stream_disconnect)                                                                          \
  F(pa_stream_get_buffer_attr)                                                                     \
  F(pa_stream_get_latency)                                                                         \
  F(pa_stream_get_state)                                                                           \
  F(pa_stream_get_timing_info)                                                                     \
  F(pa_stream_new)                                                                                 \
  F(pa_stream_set_state_callback)                                                                  \
  F(pa_stream_set_write_callback)                                                                  \
  F(pa_stream_unref)                                                                               \
  F(pa_stream_write)                                                                               \
  F(pa_strerror)                                                                                   \
  F(pa_threaded_mainloop_free)                                                                     \
  F(pa_threaded_mainloop_get_api)                                                                  \
  F(pa_threaded_mainloop_lock)                                                                     \
  F(pa_threaded_mainloop_new)                                                                      \
  F(pa_threaded_mainloop_signal)                                                                   \
  F(pa_threaded_mainloop_start)                                                                    \
  F(pa_threaded_mainloop_stop)                                                                     \
  F(pa_threaded_mainloop_unlock)                                                                   \
  F(pa_threaded_mainloop_wait)                                                                     \
  F(pa_timeval_add)

// libpulse, loaded by the device thread when it first opens a stream; without it no server
// can be reached, and the program plays through SDL.
struct PulseFunctions {
  PULSE_FUNCTIONS(RUNTIME_FUNCTION_MEMBER)
};
bool findPulse(PulseFunctions &table, void *library, std::string &error) {
  PULSE_FUNCTIONS(RUNTIME_FUNCTION_FIND)
  return true;
}
RuntimeLibrary<PulseFunctions> pulseLibrary(AURELOPHON_PULSE_SONAME, findPulse);
const PulseFunctions &pulse = pulseLibrary.functions;

constexpr int frameBytes = 2 * static_cast<int>(sizeof(float));
// The server's buffer for the stream, in periods. At each request it still holds all but
// one of them, so the render thread may be held up for about that long (12 ms at 256-frame
// periods, less what the sink is short of its own latency: 11 ms held up on a null sink
// underran nothing, 12 ms did) before the sink runs dry. Each period more costs a period of
// latency between the rendered frame and the sink.
constexpr std::uint32_t targetPeriods = 4;
// How long an open waits for a server that does not answer.
constexpr std::int64_t connectTimeoutUs = 1'000'000;

class PulseOutput final : public AudioOutput {
public:
  int open(int periodFrames, Render r, void *u) override {
    why.clear();
    if (!pulseLibrary.load(why))
      return 0;
    render = r;
    user = u;
    period = periodFrames;
    nextBlockUs = std::numeric_limits<std::int64_t>::min();
    playing.store(false);
    isLost.store(false);
    if (!connect() || !connectStream()) {
      why = reason();
      teardown();
      return 0;
    }
    return period;
  }

  void play() override { playing.store(true); }
  void close() override { teardown(); }
  bool lost() override { return isLost.load(); }
  std::string failure() const override { return why; }

private:
  // Waits on the main loop, its lock held, until ready() or a failure, at most
  // connectTimeoutUs: a server that takes the connection and then says nothing cannot hang
  // the device thread.
  template <typename Ready> bool waitUntil(Ready ready) {
    const std::int64_t deadlineUs = steadyNowUs() + connectTimeoutUs;
    pa_mainloop_api *api = pulse.pa_threaded_mainloop_get_api(mainloop);
    timeval when{};
    pulse.pa_gettimeofday(&when);
    pulse.pa_timeval_add(&when, connectTimeoutUs);
    pa_time_event *timer = api->time_new(
        api, &when,
        [](pa_mainloop_api *, pa_time_event *, const timeval *, void *self) {
          pulse.pa_threaded_mainloop_signal(static_cast<PulseOutput *>(self)->mainloop, 0);
        },
        this);
    bool ok = false;
    while (!(ok = ready()) && !failed && steadyNowUs() < deadlineUs)
      pulse.pa_threaded_mainloop_wait(mainloop);
    api->time_free(timer);
    return ok;
  }

  bool connect() {
    failed = false;
    running = false;
    mainloop = pulse.pa_threaded_mainloop_new();
    if (!mainloop)
      return false;
    context = pulse.pa_context_new(pulse.pa_threaded_mainloop_get_api(mainloop), "AURELOPHON");
    if (!context)
      return false;
    pulse.pa_context_set_state_callback(context, contextState, this);
    // No autospawn: a server that is not running is not started behind the program's back,
    // nor forked from one of its threads; the program then plays through SDL.
    if (pulse.pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
      return false;
    pulse.pa_threaded_mainloop_lock(mainloop);
    bool ready = pulse.pa_threaded_mainloop_start(mainloop) == 0 && waitUntil([this] {
                   return pulse.pa_context_get_state(context) == PA_CONTEXT_READY;
                 });
    pulse.pa_threaded_mainloop_unlock(mainloop);
    return ready;
  }

  bool connectStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(audioSampleRate), 2};
    pulse.pa_threaded_mainloop_lock(mainloop);
    stream = pulse.pa_stream_new(context, "AURELOPHON", &spec, nullptr);
    if (!stream) {
      pulse.pa_threaded_mainloop_unlock(mainloop);
      return false;
    }
    pulse.pa_stream_set_state_callback(stream, streamState, this);
    pulse.pa_stream_set_write_callback(stream, requested, this);
    const auto periodBytes = static_cast<std::uint32_t>(period * frameBytes);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = periodBytes * targetPeriods;
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = periodBytes;
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // Early requests: the server asks for each period as soon as it is free, and gives the
    // sink a latency of one period, so that requests come evenly, one period at a time; the
    // stream's buffer is then all of tlength. The timing is interpolated between the
    // server's updates, for the block times in requested().
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_EARLY_REQUESTS | PA_STREAM_INTERPOLATE_TIMING |
                                       PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_NOT_MONOTONIC);
    const bool ready =
        pulse.pa_stream_connect_playback(stream, nullptr, &attributes, flags, nullptr, nullptr) ==
            0 &&
        waitUntil([this] { return pulse.pa_stream_get_state(stream) == PA_STREAM_READY; });
    if (ready) {
      // The server may have chosen other sizes than those asked for.
      const pa_buffer_attr *got = pulse.pa_stream_get_buffer_attr(stream);
      period = std::max(1, static_cast<int>(got->minreq) / frameBytes);
      fullUs = std::int64_t{static_cast<int>(got->tlength - got->minreq) / frameBytes} * 1'000'000 /
               audioSampleRate;
      running = true;
    }
    pulse.pa_threaded_mainloop_unlock(mainloop);
    return ready;
  }

  void teardown() {
    if (mainloop)
      pulse.pa_threaded_mainloop_lock(mainloop);
    running = false;
    if (stream) {
      pulse.pa_stream_set_write_callback(stream, nullptr, nullptr);
      pulse.pa_stream_disconnect(stream);
      pulse.pa_stream_unref(stream);
      stream = nullptr;
    }
    if (context) {
      pulse.pa_context_disconnect(context);
      pulse.pa_context_unref(context);
      context = nullptr;
    }
    if (mainloop) {
      pulse.pa_threaded_mainloop_unlock(mainloop);
      pulse.pa_threaded_mainloop_stop(mainloop);
      pulse.pa_threaded_mainloop_free(mainloop);
      mainloop = nullptr;
    }
  }

  // Why connect or connectStream failed, before the teardown: the server's own words, or
  // that it did not answer in time.
  std::string reason() const {
    const int error = context ? pulse.pa_context_errno(context) : PA_OK;
    if (error != PA_OK)
      return std::string("the sound server: ") + pulse.pa_strerror(error);
    return failed || !context ? "the sound server could not be reached"
                              : "the sound server did not answer within a second";
  }

  // The state callbacks run on the main loop's thread, its lock held.
  void stateChanged(bool gone) {
    if (gone) {
      failed = true;
      if (running)
        isLost.store(true);
    }
    pulse.pa_threaded_mainloop_signal(mainloop, 0);
  }
  static void contextState(pa_context *c, void *self) {
    const pa_context_state_t state = pulse.pa_context_get_state(c);
    static_cast<PulseOutput *>(self)->stateChanged(state == PA_CONTEXT_FAILED ||
                                                   state == PA_CONTEXT_TERMINATED);
  }
  static void streamState(pa_stream *s, void *self) {
    const pa_stream_state_t state = pulse.pa_stream_get_state(s);
    static_cast<PulseOutput *>(self)->stateChanged(state == PA_STREAM_FAILED ||
                                                   state == PA_STREAM_TERMINATED);
  }

  // The server asks for more: whole periods are written. Each is rendered with the time its
  // first frame will play, from the stream's timing, less the buffer of a stream that is
  // full but for that period. While nothing underruns these times advance exactly one
  // period a block, however the requests come (several periods at once after the render
  // thread was held up, say), so the engine's map need not move; and no block is rendered
  // before the time it is rendered for, so no event is missed that came in time for it.
  // Until the first timing update the request's own time stands in. What was asked for
  // before play() is written silent.
  static void requested(pa_stream *s, std::size_t bytes, void *self) {
    auto *output = static_cast<PulseOutput *>(self);
    const auto periodBytes = static_cast<std::size_t>(output->period * frameBytes);
    const std::int64_t periodUs = std::int64_t{output->period} * 1'000'000 / audioSampleRate;
    std::int64_t nowUs = steadyNowUs();
    pa_usec_t latency = 0;
    int negative = 0;
    const pa_timing_info *timing = pulse.pa_stream_get_timing_info(s);
    if (timing && pulse.pa_stream_get_latency(s, &latency, &negative) == 0) {
      const auto latencyUs = static_cast<std::int64_t>(latency);
      nowUs += (negative ? -latencyUs : latencyUs) - output->fullUs -
               static_cast<std::int64_t>(timing->configured_sink_usec);
    }
    // Blocks written back to back play one period apart: an estimate that comes earlier
    // than that (the interpolated timing running ahead of a loaded server) is the one that
    // is off, and the block keeps its place after the one before it.
    nowUs = std::max(nowUs, output->nextBlockUs);
    for (; bytes >= periodBytes; bytes -= periodBytes, nowUs += periodUs) {
      void *data = nullptr;
      std::size_t size = periodBytes;
      if (pulse.pa_stream_begin_write(s, &data, &size) < 0 || size < periodBytes) {
        if (data)
          pulse.pa_stream_cancel_write(s);
        return;
      }
      auto *stereo = static_cast<float *>(data);
      if (output->playing.load())
        output->render(output->user, stereo, output->period, nowUs);
      else
        std::memset(stereo, 0, periodBytes);
      pulse.pa_stream_write(s, data, periodBytes, nullptr, 0, PA_SEEK_RELATIVE);
      output->nextBlockUs = nowUs + periodUs;
    }
  }

  pa_threaded_mainloop *mainloop = nullptr;
  pa_context *context = nullptr;
  pa_stream *stream = nullptr;
  int period = 0;
  std::int64_t fullUs = 0; // the stream's buffer, full but for one period
  // The main loop's: the earliest time of the next block, one period after the last.
  std::int64_t nextBlockUs = 0;
  Render render = nullptr;
  void *user = nullptr;
  std::atomic<bool> playing{false};
  std::atomic<bool> isLost{false};
  // The main loop's, under its lock: a state callback said the server or the stream went
  // away; the stream is open and not being closed, so that going away is a loss.
  bool failed = false;
  std::string why; // the device thread's: see failure()
  bool running = false;
};

} // namespace

AudioOutput &pulseAudioOutput() {
  static PulseOutput output;
  return output;
}
