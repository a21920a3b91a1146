#include "game/shell/movie_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/main_loop.h"
#include "game/shell/shell_options.h"
#include "game/sound/sound_stand_in.h"
#include "platform/media/media_fake.h"
#include "platform/media/media_player.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/display/display_video.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

// The handler to hand over to.
class TARGET_HANDLER : public QUIET_HANDLER {};

// A movie handler of the test's own on the recording display with the fake
// video backend: a registered path is a fake video file of one second at
// 10 frames a second; any other path opens no video.
class MovieHandler : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    open_first_mode();
    media_select_backend(MEDIA_BACKEND_FAKE);
    media_fake_set_transition_queries(0);
    main_loop_reset();
    display_manager_reset();
    render_system_reset();
    sound_reset();
    player_preferences_reset();
    no_movies = 0;
  }
  void TearDown() override {
    handler.reset();
    no_movies = 0;
    main_loop_reset();
    media_fake_set_transition_queries(0);
    media_select_backend(MEDIA_BACKEND_FFMPEG);
    DisplayRecording::TearDown();
  }
  UNISTRING video(const std::string& name) {
    return UNISTRING(folder.write_text(name, "fake_video 16 16 10 10\n").c_str());
  }
  UNISTRING missing(const std::string& name) { return UNISTRING(folder.file(name).c_str()); }
  // Queues the movies (path, can_skip), sets the target and runs the main
  // loop's open and acquire.
  void start(const std::vector<std::pair<UNISTRING, int32_t>>& movies, uint8_t music_after = 0) {
    for (const auto& [path, can_skip] : movies) handler->add_movie(path, can_skip);
    handler->set_next(&target, nullptr, 21, music_after);
    handler->open();
    ASSERT_TRUE(handler->acquire_display_resources());
  }
  bool handed_over() const { return pending_loading_screen_target() == &target; }
  std::string current_path() const { return unistring_to_utf8(handler->player.path); }
  static std::string unistring_to_utf8(const UNISTRING& text) {
    std::string out;
    for (int32_t i = 0; i < text.length(); ++i) out.push_back(static_cast<char>(text.chars()[i]));
    return out;
  }

  TEST_FOLDER folder;
  TARGET_HANDLER target;
  std::unique_ptr<MOVIE_HANDLER> handler = std::make_unique<MOVIE_HANDLER>();
};

TEST_F(MovieHandler, VolumeFollowsMasterVolumeInDecibels) {
  struct CASE {
    uint8_t audio;
    int32_t master;
    float decibels;
  };
  const CASE cases[] = {
      {1, 100, 0.0f}, {1, 50, -3.0103f}, {1, 10, -10.0f}, {1, 1, -20.0f},
      {1, 0, -100.0f}, {1, -5, -100.0f}, {0, 100, -100.0f}, {0, 50, -100.0f},
  };
  for (const CASE& c : cases) {
    player_preferences.enable_audio = c.audio;
    player_preferences.master_volume = c.master;
    EXPECT_NEAR(movie_volume_db(), c.decibels, 1e-4) << int(c.audio) << " " << c.master;
  }
}

TEST_F(MovieHandler, NinthMovieDoublesTheQueueKeepingTheOrder) {
  EXPECT_EQ(handler->capacity, MOVIE_QUEUE_FIRST_CAPACITY);
  for (int32_t i = 0; i < 9; ++i) handler->add_movie(UNISTRING(std::to_string(i).c_str()), i % 2);
  EXPECT_EQ(handler->capacity, 16u);
  ASSERT_EQ(handler->count, 9u);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(unistring_to_utf8(handler->queue[i].path), std::to_string(i));
    EXPECT_EQ(handler->queue[i].can_skip, i % 2);
  }
  handler->close();
  EXPECT_EQ(handler->count, 0u);
}

TEST_F(MovieHandler, WithNmNothingOpensAndTheFirstUpdateHandsOver) {
  no_movies = 1;
  const int32_t cleared = display_manager().render_lists_cleared_count;
  start({{video("a.wmv"), 1}});
  EXPECT_EQ(handler->index, 0u);  // set_next started nothing
  EXPECT_EQ(handler->skip_requested, 1);
  EXPECT_EQ(handler->player.video, nullptr);
  EXPECT_EQ(display_manager().render_lists_cleared_count, cleared);
  EXPECT_FALSE(display_texture_table().loaded);
  handler->update();
  EXPECT_TRUE(handed_over());
}

TEST_F(MovieHandler, EmptyQueueHandsOverOnTheSecondUpdate) {
  start({});
  EXPECT_EQ(handler->player.video, nullptr);
  EXPECT_FALSE(handler->player.finished());  // no video: never finished
  handler->update();
  EXPECT_EQ(handler->started, 1);
  EXPECT_FALSE(handed_over());
  handler->update();
  EXPECT_TRUE(handed_over());
}

TEST_F(MovieHandler, VideosPlayInTurnThenTheMusicFollows) {
  start({{video("one.wmv"), 0}, {missing("absent.wmv"), 0}, {video("three.wmv"), 0}}, 1);
  // Acquire: fonts, lists, the player and its first video, the textures.
  DISPLAY_MANAGER& display = display_manager();
  EXPECT_EQ(display.flag, 1);
  EXPECT_EQ(display.list_names(DISPLAY_LIST_B), (std::vector<std::string>{"MOVIE_PLAYER", "SUBTITLES_PANEL"}));
  EXPECT_EQ(display.lists[DISPLAY_LIST_B][0].item, &handler->player);
  EXPECT_TRUE(display_texture_table().loaded);
  EXPECT_EQ(music_controller().state, MUSIC_STATE_STOPPED);
  ASSERT_NE(handler->player.video, nullptr);
  EXPECT_NE(current_path().find("one.wmv"), std::string::npos);

  handler->update();  // starts the first video
  EXPECT_TRUE(handler->player.video->is_playing());
  handler->update();
  EXPECT_FALSE(handed_over());
  media_fake_advance(1000);
  EXPECT_TRUE(handler->player.finished());
  handler->update();  // the second entry has no video: the queue counts as done
  EXPECT_NE(current_path().find("absent.wmv"), std::string::npos);
  EXPECT_EQ(handler->player.video, nullptr);
  EXPECT_EQ(handler->started, 0);
  handler->update();  // nothing to start
  EXPECT_FALSE(handed_over());
  handler->update();
  EXPECT_TRUE(handed_over());
  EXPECT_EQ(music_controller().culture, MUSIC_LOCAL_CULTURE);
  EXPECT_EQ(music_controller().state, MUSIC_STATE_AFTER_MOVIES);
  EXPECT_EQ(music_controller().forced, 1);

  handler->release_display_resources();
  EXPECT_EQ(handler->player.playing, 0);
  EXPECT_FALSE(display_texture_table().loaded);
  handler->close();
  EXPECT_EQ(handler->count, 0u);
}

TEST_F(MovieHandler, LastVideoEndingHandsOver) {
  start({{video("one.wmv"), 0}, {video("two.wmv"), 0}});
  handler->update();
  media_fake_advance(1000);
  handler->update();
  EXPECT_NE(current_path().find("two.wmv"), std::string::npos);
  ASSERT_NE(handler->player.video, nullptr);
  EXPECT_TRUE(handler->player.video->is_playing());
  handler->update();
  EXPECT_FALSE(handed_over());
  media_fake_advance(1000);
  handler->update();
  EXPECT_TRUE(handed_over());
  EXPECT_EQ(music_controller().state, MUSIC_STATE_STOPPED);  // no music asked for
}

TEST_F(MovieHandler, EscapeSkipsOnlySkippableEntries) {
  // Before any entry has started nothing is skipped.
  handler->add_movie(video("early.wmv"), 1);
  handler->key_event(KEY_EVENT_DOWN, MOVIE_SKIP_KEY);
  EXPECT_EQ(handler->index, 0u);
  EXPECT_EQ(handler->skip_requested, 0);
  handler->close();

  start({{video("one.wmv"), 1}, {video("two.wmv"), 0}, {video("three.wmv"), 1}});
  handler->update();
  // A release, another key or no_movies do nothing.
  handler->key_event(KEY_EVENT_UP, MOVIE_SKIP_KEY);
  handler->key_event(KEY_EVENT_DOWN, 1);
  EXPECT_EQ(handler->index, 1u);
  handler->key_event(KEY_EVENT_DOWN, MOVIE_SKIP_KEY);
  EXPECT_EQ(handler->index, 2u);
  EXPECT_EQ(handler->started, 0);
  EXPECT_NE(current_path().find("two.wmv"), std::string::npos);
  handler->update();
  VIDEO* unskippable = handler->player.video;
  handler->key_event(KEY_EVENT_DOWN, MOVIE_SKIP_KEY);
  EXPECT_EQ(handler->index, 2u);
  EXPECT_EQ(handler->player.video, unskippable);
  EXPECT_TRUE(unskippable->is_playing());
  media_fake_advance(1000);
  handler->update();
  EXPECT_EQ(handler->index, 3u);
  handler->update();
  handler->key_event(KEY_EVENT_DOWN, MOVIE_SKIP_KEY);  // the last one: skip requested
  EXPECT_EQ(handler->skip_requested, 1);
  EXPECT_FALSE(handed_over());
  handler->update();
  EXPECT_TRUE(handed_over());
}

TEST_F(MovieHandler, StartingWaitsBoundedForTheStateChangePumpingMessages) {
  start({{video("slow.wmv"), 1}});
  media_fake_set_transition_queries(1000000);
  win_post_quit(7);
  handler->update();  // gives up after the bounded wait
  EXPECT_EQ(handler->started, 1);
  EXPECT_TRUE(handler->player.video->is_changing_state());
  // The quit taken by the pump was posted again.
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), 7);
  media_fake_set_transition_queries(0);
}

}  // namespace
