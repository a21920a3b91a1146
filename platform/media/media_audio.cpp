#include "platform/media/media_audio.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

std::atomic_bool recording{false};
std::mutex recorded_mutex;
std::vector<int16_t> recorded;

// Plays nothing; counts frames at the wall-clock rate while not paused.
class TIMED_SINK : public MEDIA_AUDIO_SINK {
 public:
  explicit TIMED_SINK(bool keep) : keep_samples(keep) {}
  void queue(const int16_t* samples, size_t frame_count) override {
    queued += frame_count;
    if (keep_samples) {
      std::lock_guard<std::mutex> hold(recorded_mutex);
      recorded.insert(recorded.end(), samples, samples + frame_count * MEDIA_AUDIO_CHANNELS);
    }
  }
  uint64_t played_frames() override {
    uint64_t elapsed = elapsed_frames();
    return elapsed < queued ? elapsed : queued;
  }
  uint64_t buffered_frames() override { return queued - played_frames(); }
  void set_paused(bool paused) override {
    if (paused == is_paused) return;
    if (paused) {
      held = played_frames();
    } else {
      started = std::chrono::steady_clock::now();
    }
    is_paused = paused;
  }
  void flush() override {
    queued = 0;
    held = 0;
    started = std::chrono::steady_clock::now();
  }

 private:
  // Frames of wall-clock time: those counted before the last pause plus those since.
  uint64_t elapsed_frames() const {
    if (is_paused) return held;
    auto since = std::chrono::steady_clock::now() - started;
    auto micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return held + static_cast<uint64_t>(micro) * MEDIA_AUDIO_RATE / 1000000;
  }
  bool keep_samples;           // recording sink
  uint64_t queued = 0;         // frames queued since the flush
  uint64_t held = 0;           // frames counted up to the last pause
  bool is_paused = true;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The SDL2 device in queue mode; SDL converts to the device's own format.
class SDL_SINK : public MEDIA_AUDIO_SINK {
 public:
  static std::unique_ptr<MEDIA_AUDIO_SINK> open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(MEDIA_AUDIO_RATE);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(MEDIA_AUDIO_CHANNELS);
    wanted.samples = 1024;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    return std::unique_ptr<MEDIA_AUDIO_SINK>(new SDL_SINK(device));
  }
  ~SDL_SINK() override {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void queue(const int16_t* samples, size_t frame_count) override {
    size_t bytes = frame_count * MEDIA_AUDIO_CHANNELS * sizeof(int16_t);
    if (SDL_QueueAudio(device, samples, static_cast<Uint32>(bytes)) == 0) queued += frame_count;
  }
  uint64_t played_frames() override { return queued - buffered_frames(); }
  uint64_t buffered_frames() override {
    uint64_t waiting = SDL_GetQueuedAudioSize(device) / (MEDIA_AUDIO_CHANNELS * sizeof(int16_t));
    return waiting < queued ? waiting : queued;
  }
  void set_paused(bool paused) override { SDL_PauseAudioDevice(device, paused ? 1 : 0); }
  void flush() override {
    SDL_ClearQueuedAudio(device);
    queued = 0;
  }

 private:
  explicit SDL_SINK(SDL_AudioDeviceID id) : device(id) {}
  SDL_AudioDeviceID device;  // paused at open
  uint64_t queued = 0;       // frames handed to SDL since the flush
};

}  // namespace

std::unique_ptr<MEDIA_AUDIO_SINK> media_open_audio_sink() {
  if (recording.load(std::memory_order_acquire)) return std::make_unique<TIMED_SINK>(true);
  std::unique_ptr<MEDIA_AUDIO_SINK> device = SDL_SINK::open();
  if (device) return device;
  return std::make_unique<TIMED_SINK>(false);
}

void media_record_audio(bool on) { recording.store(on, std::memory_order_release); }

std::vector<int16_t> media_take_recorded_audio() {
  std::lock_guard<std::mutex> hold(recorded_mutex);
  std::vector<int16_t> taken;
  taken.swap(recorded);
  return taken;
}
