// The sample game's test movie, drawn and encoded here: "data/fmv/test_card.mpg",
// 2 s of 320 x 240 MPEG-1 video at 25 pictures a second with MP2 sound.
//
// Picture n: eight colour bars (white, yellow, cyan, green, magenta, red,
// blue, black, 40 pixels each) moved 4n pixels to the right, wrapping, and a
// black box at (16, 16) holding the picture number as three white digits of
// 5 x 7 blocks, each block 4 x 4 pixels. Sound: a 440 Hz tone at 8,000 of
// 32,767 on both channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t VIDEO_GEN_WIDTH = 320;
constexpr int32_t VIDEO_GEN_HEIGHT = 240;
constexpr uint32_t VIDEO_GEN_FRAMES = 50;
constexpr uint32_t VIDEO_GEN_RATE = 25;

// Picture n as B, G, R, A bytes, top row first.
std::vector<uint8_t> video_gen_picture(uint32_t frame);
// Sample i of the tone (both channels).
int16_t video_gen_tone(uint64_t sample);
// The whole movie file; empty when an encoder fails.
std::vector<uint8_t> video_gen_test_card();
// The commands: "video_gen test_card <file>" and "video_gen fuzz_seeds
// <folder>" (the seeds of fuzz_video). Answers the exit code.
int video_gen_run(int argc, char** argv);
