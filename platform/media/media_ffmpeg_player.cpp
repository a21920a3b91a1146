// The FFmpeg player: a decoder driven by a decode thread against a clock.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
}

#include "platform/media/media_audio.h"
#include "platform/media/media_backends.h"
#include "platform/media/media_ffmpeg_decoder.h"
#include "platform/sys/sys_debug.h"

namespace {

using STEADY = std::chrono::steady_clock;

constexpr auto THREAD_WAIT_LIMIT = std::chrono::seconds(5);  // longest wait for the decode thread
constexpr uint64_t AUDIO_AHEAD = MEDIA_AUDIO_RATE / 2;        // sound kept queued: 0.5 s
constexpr size_t PICTURES_AHEAD = 32;                         // decoded pictures kept at most
constexpr int64_t EARLY_TOLERANCE = 50000;                    // a picture 5 ms before a seek target still shows

void log_line(const char* text) {
  char line[256];
  int length = std::snprintf(line, sizeof line, "media: %s\n", text);
  if (length > 0) sys_debug_output(line, static_cast<size_t>(length < 256 ? length : 255));
}

// Everything the decode thread shares with the player; kept alive by both,
// so that a thread left behind after the 5 s wait never touches freed memory.
struct PLAYER_CORE {
  std::unique_ptr<FFMPEG_DECODER> decoder;   // used by the decode thread only after the open
  std::unique_ptr<MEDIA_AUDIO_SINK> audio;   // null without sound; under mutex
  std::timed_mutex delivery;                 // held while the renderer is called
  MEDIA_RENDERER* renderer = nullptr;        // null once abandoned (under delivery)

  std::mutex mutex;                          // guards what follows
  std::condition_variable wake;              // the decode thread waits here
  std::condition_variable changed;           // the player waits here
  MEDIA_STATE target = MEDIA_STATE_STOPPED;  // state asked for
  MEDIA_STATE state = MEDIA_STATE_STOPPED;   // state the thread is in
  bool quit = false;                         // the thread must end
  bool thread_done = false;                  // the thread has ended
  bool seek_pending = false;                 // a seek waits for the thread
  int64_t seek_time = 0;                     // its target
  int64_t held = 0;                          // position while not running
  bool audio_clock = false;                  // the sound's played count is the clock
  bool audio_based = false;                  // audio_base set since the last flush
  int64_t audio_base = 0;                    // media time of the first sound frame queued since the flush
  int64_t clock_base = 0;                    // media time at clock_start (monotonic clock)
  STEADY::time_point clock_start = STEADY::now();
  float gain = 1.0f;                         // sound volume as a factor
  int32_t volume = 0;                        // hundredths of a decibel

  // The current media time. Needs the mutex.
  int64_t clock() {
    if (state != MEDIA_STATE_RUNNING) return held;
    if (audio_clock) {
      if (!audio_based) return clock_base;
      return audio_base + static_cast<int64_t>(audio->played_frames() * 10000000ull / MEDIA_AUDIO_RATE);
    }
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(STEADY::now() - clock_start).count();
    return clock_base + since / 100;
  }

  void restart_clock(int64_t time) {
    clock_base = held = time;
    clock_start = STEADY::now();
    audio_based = false;
  }

  void deliver(AVFrame* picture) {
    MEDIA_SAMPLE* sample = decoder->convert(picture);
    if (!sample) return;
    {
      std::lock_guard<std::timed_mutex> hold(delivery);
      if (renderer) renderer->render_sample(sample);
    }
    sample->release();
  }

  void run_thread();
};

void drop_pictures(std::deque<AVFrame*>& pictures) {
  for (AVFrame* picture : pictures) av_frame_free(&picture);
  pictures.clear();
}

void PLAYER_CORE::run_thread() {
  std::deque<AVFrame*> pictures;
  std::deque<AVFrame*> fresh;
  std::vector<int16_t> sound;
  int64_t skip_until = 0;
  std::unique_lock<std::mutex> lock(mutex);
  while (!quit) {
    if (target != state) {
      if (target == MEDIA_STATE_STOPPED) {
        held = clock();
        drop_pictures(pictures);
        if (audio) {
          audio->set_paused(true);
          audio->flush();
        }
        audio_based = false;
        // A later run starts where the stop left the position.
        seek_pending = true;
        seek_time = held;
      } else if (target == MEDIA_STATE_PAUSED) {
        held = clock();
        if (audio) audio->set_paused(true);
      } else {
        clock_base = held;
        clock_start = STEADY::now();
        audio_clock = audio && !decoder->ended();
        if (audio) audio->set_paused(false);
      }
      state = target;
      changed.notify_all();
      continue;
    }
    if (seek_pending) {
      int64_t time = seek_time;
      seek_pending = false;
      lock.unlock();
      drop_pictures(pictures);
      decoder->seek(time);
      lock.lock();
      // A position asked for while the decoder sought wins: the next pass
      // seeks there, and this one must not move the clock back to its time.
      if (seek_pending) continue;
      if (audio) audio->flush();
      restart_clock(time);
      audio_clock = audio != nullptr;
      skip_until = time;
      continue;
    }
    if (state != MEDIA_STATE_RUNNING) {
      wake.wait(lock);
      continue;
    }
    int64_t now = clock();
    if (audio_clock && decoder->ended() && audio->buffered_frames() == 0) {
      // The sound has ended: the monotonic clock carries on from it.
      clock_base = now;
      clock_start = STEADY::now();
      audio_clock = false;
    }
    if (audio_clock && pictures.size() >= PICTURES_AHEAD && audio->buffered_frames() == 0) {
      // Pictures pile up and no sound comes: the sound stream is too sparse
      // to keep time, the monotonic clock takes over.
      clock_base = now;
      clock_start = STEADY::now();
      audio_clock = false;
    }
    if (!pictures.empty() && decoder->frame_time(pictures.front()) <= now) {
      AVFrame* picture = pictures.front();
      pictures.pop_front();
      lock.unlock();
      deliver(picture);
      av_frame_free(&picture);
      lock.lock();
      continue;
    }
    bool sound_low = audio && audio->buffered_frames() < AUDIO_AHEAD;
    if (!decoder->ended() && (pictures.size() < 2 || (sound_low && pictures.size() < PICTURES_AHEAD))) {
      lock.unlock();
      int64_t sound_time = 0;
      decoder->read_packet(fresh, sound, &sound_time);
      for (AVFrame* picture : fresh) {
        if (decoder->frame_time(picture) + EARLY_TOLERANCE < skip_until) {
          av_frame_free(&picture);
        } else {
          pictures.push_back(picture);
        }
      }
      fresh.clear();
      lock.lock();
      if (audio && !sound.empty() && sound_time + EARLY_TOLERANCE >= skip_until) {
        for (int16_t& value : sound) value = static_cast<int16_t>(static_cast<float>(value) * gain);
        if (!audio_based) {
          audio_base = sound_time;
          audio_based = true;
        }
        audio->queue(sound.data(), sound.size() / MEDIA_AUDIO_CHANNELS);
      }
      sound.clear();
      continue;
    }
    auto wait = std::chrono::milliseconds(10);
    if (!pictures.empty()) {
      int64_t ahead = (decoder->frame_time(pictures.front()) - now) / 10000;
      if (ahead < 10) wait = std::chrono::milliseconds(ahead > 1 ? ahead : 1);
    }
    wake.wait_for(lock, wait);
  }
  lock.unlock();
  drop_pictures(pictures);
  lock.lock();
  thread_done = true;
  changed.notify_all();
}

class FFMPEG_PLAYER : public MEDIA_PLAYER {
 public:
  explicit FFMPEG_PLAYER(std::shared_ptr<PLAYER_CORE> shared) : core(std::move(shared)) {
    std::shared_ptr<PLAYER_CORE> owned = core;
    thread = std::thread([owned]() { owned->run_thread(); });
  }

  ~FFMPEG_PLAYER() override {
    std::unique_lock<std::mutex> lock(core->mutex);
    core->quit = true;
    core->wake.notify_all();
    if (core->changed.wait_for(lock, THREAD_WAIT_LIMIT, [this] { return core->thread_done; })) {
      lock.unlock();
      thread.join();
      return;
    }
    lock.unlock();
    log_line("the decode thread did not end within 5 s; it is left behind");
    if (core->delivery.try_lock_for(std::chrono::milliseconds(100))) {
      core->renderer = nullptr;
      core->delivery.unlock();
    }
    thread.detach();
  }

  MEDIA_RESULT run() override { return ask(MEDIA_STATE_RUNNING); }
  MEDIA_RESULT pause() override { return ask(MEDIA_STATE_PAUSED); }

  // Waits for the thread to stop delivering, at most 5 s.
  MEDIA_RESULT stop() override {
    std::unique_lock<std::mutex> lock(core->mutex);
    core->target = MEDIA_STATE_STOPPED;
    core->wake.notify_all();
    if (core->changed.wait_for(lock, THREAD_WAIT_LIMIT, [this] { return core->state == core->target; })) {
      return MEDIA_OK;
    }
    log_line("the decode thread did not stop within 5 s");
    return MEDIA_FALSE;
  }

  MEDIA_RESULT get_state(uint32_t timeout_ms, MEDIA_STATE* state) override {
    std::unique_lock<std::mutex> lock(core->mutex);
    bool settled = core->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                          [this] { return core->state == core->target; });
    if (state) *state = core->target;
    return settled ? MEDIA_OK : MEDIA_STATE_INTERMEDIATE;
  }

  MEDIA_RESULT set_position(int64_t time) override {
    if (time < 0) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(core->mutex);
    core->seek_pending = true;
    core->seek_time = time;
    core->restart_clock(time);
    core->wake.notify_all();
    return MEDIA_OK;
  }

  MEDIA_RESULT get_position(int64_t* time) override {
    if (!time) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(core->mutex);
    int64_t now = core->clock();
    int64_t total = core->decoder->duration();
    if (total > 0 && now > total) now = total;
    *time = now < 0 ? 0 : now;
    return MEDIA_OK;
  }

  MEDIA_RESULT get_duration(int64_t* time) override {
    if (!time) return MEDIA_INVALID_ARGUMENT;
    *time = core->decoder->duration();
    return MEDIA_OK;
  }

  MEDIA_RESULT set_volume(int32_t hundredths) override {
    if (!core->audio) return MEDIA_NOT_IMPLEMENTED;
    if (hundredths < -10000 || hundredths > 0) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(core->mutex);
    core->volume = hundredths;
    core->gain = media_volume_gain(hundredths);
    return MEDIA_OK;
  }

  MEDIA_RESULT get_volume(int32_t* hundredths) override {
    if (!core->audio) return MEDIA_NOT_IMPLEMENTED;
    if (!hundredths) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(core->mutex);
    *hundredths = core->volume;
    return MEDIA_OK;
  }

 private:
  MEDIA_RESULT ask(MEDIA_STATE state) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->target = state;
    core->wake.notify_all();
    return MEDIA_OK;
  }

  std::shared_ptr<PLAYER_CORE> core;  // shared with the decode thread
  std::thread thread;                 // the decode thread
};

}  // namespace

std::unique_ptr<MEDIA_PLAYER> media_open_ffmpeg(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer) {
  std::unique_ptr<FFMPEG_DECODER> decoder = FFMPEG_DECODER::open(std::move(source), renderer, MEDIA_MAX_SIDE);
  if (!decoder) return nullptr;
  auto core = std::make_shared<PLAYER_CORE>();
  if (decoder->has_audio()) core->audio = media_open_audio_sink();
  core->decoder = std::move(decoder);
  core->renderer = renderer;
  return std::make_unique<FFMPEG_PLAYER>(std::move(core));
}
