// Decoding a video file without a clock: the FFmpeg side of the player, also
// used by tools, fuzz targets and benchmarks.
//
// media_decode_file opens the bytes as the player does (the same demuxer
// list, the same refusals, the same negotiation with the renderer) and hands
// every frame to render_sample as soon as it is decoded, up to max_frames,
// refusing pictures with a side above max_side (at most 4096). The sound,
// converted to 44,100 Hz 16-bit stereo, is appended to audio when it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/media_player.h"

constexpr int32_t MEDIA_MAX_SIDE = 4096;  // largest picture side the decoders take

// Frames handed to the renderer, or -1 when the file does not open.
int32_t media_decode_file(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer, uint32_t max_frames,
                          int32_t max_side, std::vector<int16_t>* audio);
