#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/media/media_audio.h"
#include "platform/media/media_decode.h"
#include "platform/media/media_fake.h"
#include "platform/media/tests/media_test_fixtures.h"

namespace {

struct FIXTURE_KIND {
  MEDIA_CONTAINER container;
  int32_t width, height;
};

const FIXTURE_KIND fixture_kinds[] = {
    {MEDIA_CONTAINER_MPEG_PS, 320, 240},
    {MEDIA_CONTAINER_ASF, 320, 240},
    {MEDIA_CONTAINER_MPEG_PS, 720, 576},
    {MEDIA_CONTAINER_ASF, 720, 576},
};

// The frame number a decoded grey level stands for.
int level_frame(uint8_t level) { return static_cast<int>(std::lround((level - 24) / 8.0)); }

template <class PREDICATE>
bool wait_until(PREDICATE done, int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST(MediaDecode, BothContainersAtBothSizesGiveEveryPictureInOrderTopRowLast) {
  for (const FIXTURE_KIND& kind : fixture_kinds) {
    SCOPED_TRACE(std::to_string(kind.container) + " " + std::to_string(kind.width));
    std::vector<uint8_t> file = media_fixture_file(kind.container, kind.width, kind.height, 12);
    ASSERT_FALSE(file.empty());
    MEDIA_RECORDING_RENDERER renderer;
    std::vector<int16_t> sound;
    ASSERT_EQ(media_decode_file(media_fixture_source(file), &renderer, 100, MEDIA_MAX_SIDE, &sound), 12);
    EXPECT_EQ(renderer.chosen.subtype, MEDIA_SUBTYPE_RGB32);
    EXPECT_EQ(renderer.chosen.bitmap_width, kind.width);
    EXPECT_EQ(renderer.byte_count, static_cast<size_t>(kind.width) * kind.height * 4);
    std::vector<MEDIA_RECORDING_RENDERER::FRAME> frames = renderer.taken();
    for (size_t n = 0; n < frames.size(); ++n) {
      EXPECT_EQ(level_frame(frames[n].left), static_cast<int>(n)) << "picture " << n;
      EXPECT_GT(frames[n].top_right, 200) << "the picture's top is the buffer's last row";
      EXPECT_LT(frames[n].bottom_right, 50);
      EXPECT_NEAR(static_cast<double>(frames[n].time), n * 400000.0, 1.0);
    }
    // 12 pictures at 25 a second: 0.48 s of sound, give or take an encoder frame.
    EXPECT_NEAR(static_cast<double>(sound.size()) / 2, 0.48 * 44100, 2400.0);
  }
}

TEST(MediaDecode, NegotiationOffersTheFiveTypesInOrderAndTakesTheFirstAccepted) {
  std::vector<uint8_t> file = media_fixture_file(MEDIA_CONTAINER_MPEG_PS, 320, 240, 2, false);
  struct CASE {
    uint32_t accepted;
    MEDIA_SUBTYPE chosen;
    size_t offers;
  } cases[] = {
      {0x1F, MEDIA_SUBTYPE_RGB32, 1},
      {1u << MEDIA_SUBTYPE_RGB24, MEDIA_SUBTYPE_RGB24, 2},
      {1u << MEDIA_SUBTYPE_RGB565 | 1u << MEDIA_SUBTYPE_RGB555, MEDIA_SUBTYPE_RGB565, 3},
      {1u << MEDIA_SUBTYPE_RGB555, MEDIA_SUBTYPE_RGB555, 4},
      {1u << MEDIA_SUBTYPE_ARGB32, MEDIA_SUBTYPE_ARGB32, 5},
  };
  for (const CASE& c : cases) {
    MEDIA_RECORDING_RENDERER renderer(c.accepted);
    ASSERT_EQ(media_decode_file(media_fixture_source(file), &renderer, 100, MEDIA_MAX_SIDE, nullptr), 2);
    EXPECT_EQ(renderer.chosen.subtype, c.chosen);
    EXPECT_EQ(renderer.offered.size(), c.offers);
    EXPECT_EQ(renderer.byte_count, 320u * 240u * media_subtype_bytes(c.chosen));
  }
  MEDIA_RECORDING_RENDERER refusing(0);
  EXPECT_EQ(media_decode_file(media_fixture_source(file), &refusing, 100, MEDIA_MAX_SIDE, nullptr), -1);
  EXPECT_EQ(refusing.offered.size(), 5u);
  EXPECT_EQ(media_open(media_fixture_source(file), &refusing), nullptr);
}

TEST(MediaDecode, RefusesWhatIsNotAPlainVideoFile) {
  std::string wav("RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data\0\x10\0\0", 44);
  wav.resize(44 + 4096, '\x01');
  const std::string refused[] = {
      "",
      "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n",
      "ffconcat version 1.0\nfile /etc/passwd\n",
      "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=video 5004 RTP/AVP 96\n",
      "<ASX version=\"3.0\"><Entry><Ref href=\"file:///etc/passwd\"/></Entry></ASX>",
      wav,
      std::string(5000, '\xff'),
  };
  for (const std::string& text : refused) {
    MEDIA_RECORDING_RENDERER renderer;
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(media_decode_file(media_fixture_source(bytes), &renderer, 16, MEDIA_MAX_SIDE, nullptr), -1)
        << text.substr(0, 20);
    EXPECT_TRUE(renderer.offered.empty());
  }
  // Pictures above the side limit are refused at the open.
  std::vector<uint8_t> file = media_fixture_file(MEDIA_CONTAINER_MPEG_PS, 320, 240, 2, false);
  MEDIA_RECORDING_RENDERER renderer;
  EXPECT_EQ(media_decode_file(media_fixture_source(file), &renderer, 16, 256, nullptr), -1);
  EXPECT_EQ(media_decode_file(media_fixture_source(file), &renderer, 16, 320, nullptr), 2);
}

TEST(MediaPlayer, PlaysInOrderOnTheClockWithPositionDurationAndSeek) {
  media_record_audio(true);
  for (const FIXTURE_KIND& kind : {fixture_kinds[0], fixture_kinds[1]}) {
    SCOPED_TRACE(std::to_string(kind.container));
    std::vector<uint8_t> file = media_fixture_file(kind.container, kind.width, kind.height, 10);
    MEDIA_RECORDING_RENDERER renderer;
    std::unique_ptr<MEDIA_PLAYER> player = media_open(media_fixture_source(file), &renderer);
    ASSERT_NE(player, nullptr);
    MEDIA_STATE state = MEDIA_STATE_RUNNING;
    EXPECT_EQ(player->get_state(0, &state), MEDIA_OK);
    EXPECT_EQ(state, MEDIA_STATE_STOPPED);
    int64_t time = -1;
    EXPECT_EQ(player->get_duration(&time), MEDIA_OK);
    EXPECT_GE(time, 3600000);  // 10 pictures at 25 a second (the sound may run a little longer)
    EXPECT_LE(time, 6000000);
    EXPECT_EQ(player->get_position(&time), MEDIA_OK);
    EXPECT_EQ(time, 0);
    // Stopped: nothing arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(renderer.taken().empty());

    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(player->run(), MEDIA_OK);
    ASSERT_TRUE(wait_until([&] { return renderer.taken().size() == 10; }, 20000));
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GT(elapsed, 0.2) << "paced: the last picture is due at 0.36 s";
    std::vector<MEDIA_RECORDING_RENDERER::FRAME> frames = renderer.taken();
    for (size_t n = 0; n < frames.size(); ++n) EXPECT_EQ(level_frame(frames[n].left), static_cast<int>(n));
    EXPECT_EQ(player->get_state(1000, &state), MEDIA_OK);
    EXPECT_EQ(state, MEDIA_STATE_RUNNING);
    EXPECT_EQ(player->get_position(&time), MEDIA_OK);
    EXPECT_GE(time, 3600000);

    ASSERT_EQ(player->stop(), MEDIA_OK);
    EXPECT_EQ(player->get_state(0, &state), MEDIA_OK);
    EXPECT_EQ(state, MEDIA_STATE_STOPPED);
    ASSERT_EQ(player->set_position(2000000), MEDIA_OK);
    EXPECT_EQ(player->get_position(&time), MEDIA_OK);
    EXPECT_EQ(time, 2000000);
    renderer.frames.clear();
    ASSERT_EQ(player->run(), MEDIA_OK);
    ASSERT_TRUE(wait_until([&] { return renderer.taken().size() == 5; }, 20000));
    frames = renderer.taken();
    EXPECT_EQ(level_frame(frames.front().left), 5) << "the seek starts at picture 5";
    EXPECT_EQ(frames.front().time, 2000000);
  }
  media_record_audio(false);
  media_take_recorded_audio();
}

TEST(MediaPlayer, VolumeIsAGainOnTheSoundAndNeedsSound) {
  media_record_audio(true);
  std::vector<uint8_t> file = media_fixture_file(MEDIA_CONTAINER_MPEG_PS, 320, 240, 10);
  auto peak_at = [&](int32_t volume) {
    media_take_recorded_audio();
    MEDIA_RECORDING_RENDERER renderer;
    std::unique_ptr<MEDIA_PLAYER> player = media_open(media_fixture_source(file), &renderer);
    EXPECT_EQ(player->set_volume(volume), MEDIA_OK);
    int32_t read = 1;
    EXPECT_EQ(player->get_volume(&read), MEDIA_OK);
    EXPECT_EQ(read, volume);
    player->run();
    EXPECT_TRUE(wait_until([&] { return renderer.taken().size() == 10; }, 20000));
    player.reset();
    int peak = 0;
    for (int16_t sample : media_take_recorded_audio()) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
  };
  int full = peak_at(0);
  int quieter = peak_at(-2000);
  EXPECT_NEAR(full, 8192, 800);
  EXPECT_NEAR(static_cast<double>(quieter) / full, 0.1, 0.01);
  EXPECT_EQ(peak_at(-10000), 0);
  media_record_audio(false);

  MEDIA_RECORDING_RENDERER renderer;
  std::unique_ptr<MEDIA_PLAYER> player = media_open(media_fixture_source(file), &renderer);
  EXPECT_EQ(player->set_volume(1), MEDIA_INVALID_ARGUMENT);
  EXPECT_EQ(player->set_volume(-10001), MEDIA_INVALID_ARGUMENT);
  std::vector<uint8_t> silent = media_fixture_file(MEDIA_CONTAINER_ASF, 320, 240, 4, false);
  player = media_open(media_fixture_source(silent), &renderer);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->set_volume(-100), MEDIA_NOT_IMPLEMENTED);
  EXPECT_FLOAT_EQ(media_volume_gain(-2500), static_cast<float>(std::pow(10.0, -1.25)));
}

TEST(MediaPlayer, DestroyWhileRunningEndsTheThreadAndDeliversNoMore) {
  std::vector<uint8_t> file = media_fixture_file(MEDIA_CONTAINER_ASF, 720, 576, 25);
  MEDIA_RECORDING_RENDERER renderer;
  std::unique_ptr<MEDIA_PLAYER> player = media_open(media_fixture_source(file), &renderer);
  ASSERT_NE(player, nullptr);
  player->run();
  ASSERT_TRUE(wait_until([&] { return !renderer.taken().empty(); }, 20000));
  ASSERT_EQ(player->stop(), MEDIA_OK);
  size_t after_stop = renderer.taken().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(renderer.taken().size(), after_stop);
  player->run();
  player.reset();
  size_t after_destroy = renderer.taken().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(renderer.taken().size(), after_destroy);
}

TEST(MediaFake, SyntheticPicturesFollowTheTestClock) {
  media_select_backend(MEDIA_BACKEND_FAKE);
  std::string text = "fake_video 4 3 5 10 audio";
  MEDIA_RECORDING_RENDERER renderer(1u << MEDIA_SUBTYPE_RGB24);
  std::unique_ptr<MEDIA_PLAYER> player =
      media_open(media_fixture_source(std::vector<uint8_t>(text.begin(), text.end())), &renderer);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(renderer.chosen.subtype, MEDIA_SUBTYPE_RGB24);
  media_fake_advance(1000);
  EXPECT_TRUE(renderer.taken().empty()) << "stopped";
  player->run();
  media_fake_advance(0);
  media_fake_advance(250);
  std::vector<MEDIA_RECORDING_RENDERER::FRAME> frames = renderer.taken();
  ASSERT_EQ(frames.size(), 3u);  // pictures at 0, 100 and 200 ms
  for (uint32_t n = 0; n < 3; ++n) {
    EXPECT_EQ(frames[n].time, n * 1000000);
    EXPECT_EQ(frames[n].top_right, media_fake_pixel_byte(n, 0));
    EXPECT_EQ(frames[n].bottom_right, media_fake_pixel_byte(n, 2));
  }
  EXPECT_EQ(player->set_volume(-300), MEDIA_OK);
  int64_t time = 0;
  player->get_duration(&time);
  EXPECT_EQ(time, 5000000);
  media_fake_set_transition_queries(2);
  player->pause();
  MEDIA_STATE state;
  EXPECT_EQ(player->get_state(0, &state), MEDIA_STATE_INTERMEDIATE);
  EXPECT_EQ(player->stop(), MEDIA_FALSE);
  EXPECT_EQ(player->get_state(0, &state), MEDIA_STATE_INTERMEDIATE);
  EXPECT_EQ(player->get_state(0, &state), MEDIA_OK);
  EXPECT_EQ(state, MEDIA_STATE_PAUSED);
  media_fake_set_transition_queries(0);
  for (const char* bad : {"fake_video 0 3 5 10", "fake_video 4 3 5", "video 4 3 5 10", "fake_video 5000 3 5 10"}) {
    std::string line(bad);
    EXPECT_EQ(media_open(media_fixture_source(std::vector<uint8_t>(line.begin(), line.end())), &renderer), nullptr);
  }
  media_select_backend(MEDIA_BACKEND_FFMPEG);
}
