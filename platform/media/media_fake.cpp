#include "platform/media/media_fake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/media_backends.h"

namespace {

class FAKE_PLAYER;

std::mutex registry_mutex;
std::vector<FAKE_PLAYER*> registry;
uint32_t transition_queries = 0;  // under registry_mutex

class FAKE_PLAYER : public MEDIA_PLAYER {
 public:
  FAKE_PLAYER(MEDIA_RENDERER* target, MEDIA_SUBTYPE chosen, int32_t w, int32_t h, uint32_t count, uint32_t per_second,
              bool sound)
      : renderer(target), subtype(chosen), width(w), height(h), frames(count), rate(per_second), has_audio(sound) {
    std::lock_guard<std::mutex> hold(registry_mutex);
    registry.push_back(this);
  }
  ~FAKE_PLAYER() override {
    std::lock_guard<std::mutex> hold(registry_mutex);
    registry.erase(std::find(registry.begin(), registry.end(), this));
  }

  MEDIA_RESULT run() override { return change(MEDIA_STATE_RUNNING); }
  MEDIA_RESULT pause() override { return change(MEDIA_STATE_PAUSED); }
  MEDIA_RESULT stop() override {
    std::lock_guard<std::mutex> hold(registry_mutex);
    if (pending_queries) return MEDIA_FALSE;
    state = MEDIA_STATE_STOPPED;
    pending_queries = transition_queries;
    return MEDIA_OK;
  }
  MEDIA_RESULT get_state(uint32_t, MEDIA_STATE* out) override {
    std::lock_guard<std::mutex> hold(registry_mutex);
    if (out) *out = state;
    if (pending_queries) {
      --pending_queries;
      return MEDIA_STATE_INTERMEDIATE;
    }
    return MEDIA_OK;
  }
  MEDIA_RESULT set_position(int64_t time) override {
    if (time < 0) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> hold(registry_mutex);
    position = time;
    // The first picture at or after the time shows next.
    next_frame = static_cast<uint32_t>(std::min<int64_t>((time * rate + 9999999) / 10000000, frames));
    return MEDIA_OK;
  }
  MEDIA_RESULT get_position(int64_t* time) override {
    if (!time) return MEDIA_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> hold(registry_mutex);
    *time = std::min(position, duration());
    return MEDIA_OK;
  }
  MEDIA_RESULT get_duration(int64_t* time) override {
    if (!time) return MEDIA_INVALID_ARGUMENT;
    *time = duration();
    return MEDIA_OK;
  }
  MEDIA_RESULT set_volume(int32_t hundredths) override {
    if (!has_audio) return MEDIA_NOT_IMPLEMENTED;
    if (hundredths < -10000 || hundredths > 0) return MEDIA_INVALID_ARGUMENT;
    volume = hundredths;
    return MEDIA_OK;
  }
  MEDIA_RESULT get_volume(int32_t* hundredths) override {
    if (!has_audio) return MEDIA_NOT_IMPLEMENTED;
    if (!hundredths) return MEDIA_INVALID_ARGUMENT;
    *hundredths = volume;
    return MEDIA_OK;
  }

  // Needs the registry lock.
  void advance(uint32_t milliseconds) {
    if (state != MEDIA_STATE_RUNNING) return;
    position += static_cast<int64_t>(milliseconds) * 10000;
    while (next_frame < frames && frame_time(next_frame) <= position) deliver(next_frame++);
  }

 private:
  int64_t frame_time(uint32_t frame) const { return static_cast<int64_t>(frame) * 10000000 / rate; }
  int64_t duration() const { return static_cast<int64_t>(frames) * 10000000 / rate; }

  MEDIA_RESULT change(MEDIA_STATE wanted) {
    std::lock_guard<std::mutex> hold(registry_mutex);
    state = wanted;
    pending_queries = transition_queries;
    return MEDIA_OK;
  }

  void deliver(uint32_t frame) {
    size_t row = static_cast<size_t>(width) * media_subtype_bytes(subtype);
    MEDIA_SAMPLE* sample = MEDIA_SAMPLE::create(row * static_cast<size_t>(height), frame_time(frame));
    for (int32_t r = 0; r < height; ++r) {
      // Bottom-up: row r from the top is stored height - 1 - r rows in.
      std::memset(sample->data() + row * static_cast<size_t>(height - 1 - r), media_fake_pixel_byte(frame, r), row);
    }
    renderer->render_sample(sample);
    sample->release();
  }

  MEDIA_RENDERER* renderer;                 // where pictures go
  MEDIA_SUBTYPE subtype;                    // negotiated at the open
  int32_t width, height;                    // pixels
  uint32_t frames, rate;                    // picture count, pictures a second
  bool has_audio;                           // has a volume control
  MEDIA_STATE state = MEDIA_STATE_STOPPED;
  uint32_t pending_queries = 0;             // get_state calls still answering intermediate
  int64_t position = 0;                     // media time
  uint32_t next_frame = 0;                  // next picture to deliver
  int32_t volume = 0;                       // hundredths of a decibel
};

}  // namespace

std::unique_ptr<MEDIA_PLAYER> media_open_fake(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer) {
  char text[128] = {};
  size_t count = source->read(reinterpret_cast<uint8_t*>(text), sizeof text - 1);
  text[count] = 0;
  int width = 0, height = 0, frames = 0, rate = 0, used = 0;
  if (std::sscanf(text, "fake_video %d %d %d %d%n", &width, &height, &frames, &rate, &used) != 4) return nullptr;
  if (width < 1 || width > 4096 || height < 1 || height > 4096 || frames < 1 || frames > 1000 || rate < 1 ||
      rate > 1000) {
    return nullptr;
  }
  std::string rest(text + used);
  bool audio = rest.find("audio") != std::string::npos;
  MEDIA_SUBTYPE subtype = media_negotiate(renderer, width, height);
  if (subtype == MEDIA_SUBTYPE_COUNT) return nullptr;
  return std::make_unique<FAKE_PLAYER>(renderer, subtype, width, height, static_cast<uint32_t>(frames),
                                       static_cast<uint32_t>(rate), audio);
}

void media_fake_advance(uint32_t milliseconds) {
  std::lock_guard<std::mutex> hold(registry_mutex);
  for (FAKE_PLAYER* player : registry) player->advance(milliseconds);
}

void media_fake_set_transition_queries(uint32_t count) {
  std::lock_guard<std::mutex> hold(registry_mutex);
  transition_queries = count;
}
