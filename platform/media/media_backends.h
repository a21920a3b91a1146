// The two backends behind media_open (media_player.h); inside platform/media only.
#pragma once

#include <memory>

#include "platform/media/media_player.h"

std::unique_ptr<MEDIA_PLAYER> media_open_ffmpeg(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer);
std::unique_ptr<MEDIA_PLAYER> media_open_fake(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer);
