// MEDIA_PLAYER: plays one video file into a renderer the caller implements,
// in the shape of a filter graph (states, media-time positions, volume).
//
// The caller hands the file's bytes as a MEDIA_SOURCE (the engine reads them
// through its own file layer, packs then disk) and a MEDIA_RENDERER. At open
// the player offers the renderer the frame types RGB32, RGB24, RGB565,
// RGB555, ARGB32 in that order through check_media_type; the first accepted
// one goes to set_media_type, and a refusal of every type, or of
// set_media_type, fails the open. While running, a decode thread converts
// each frame into that type (rows bottom-up, the last row of the buffer is
// the top of the picture) and hands it to render_sample at its presentation
// time; the renderer keeps a reference or lets it go.
//
// Times are media time: 64-bit, units of 100 ns. The clock that paces frames
// is the audio device's played position when the file has sound and the
// monotonic clock otherwise. Volume is in hundredths of a decibel, 0 full,
// -10,000 silence, applied as the gain 10^(dB / 20).
//
// Backends: FFmpeg (the real one) and a fake one that makes synthetic frames
// from a one-line description (media_fake.h), chosen by media_select_backend.
//
// Safety of the FFmpeg backend: the bytes come only through the source (a
// custom I/O context); no FFmpeg protocol ever opens, nested opens are
// refused, playlist and concatenation formats cannot be chosen (only the ASF,
// MPEG program stream, MPEG video elementary stream and AVI demuxers are
// allowed); pictures larger than 4096 x 4096 are refused. Destruction waits at
// most 5 s for the decode thread; a thread that does not end by then is left
// behind with its own state and a line goes to the standard error.
//
// Threads: every method is called from one thread (the caller's); the
// renderer's three calls come from the open (check and set) and from the
// decode thread (render_sample). After stop() is acknowledged (get_state
// answers stopped) no render_sample call is running or will start.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Answers of the player, in the shape of a graph's result codes.
enum MEDIA_RESULT : int32_t {
  MEDIA_OK = 0,                   // done
  MEDIA_FALSE = 1,                // done in part: a state change still in progress
  MEDIA_STATE_INTERMEDIATE = 2,   // get_state: the graph is between two states
  MEDIA_NOT_IMPLEMENTED = -1,     // no such control (set_volume without sound)
  MEDIA_INVALID_ARGUMENT = -2,    // value out of range
  MEDIA_FAILED = -3,              // anything else
};

// Graph states.
enum MEDIA_STATE : int32_t { MEDIA_STATE_STOPPED = 0, MEDIA_STATE_PAUSED = 1, MEDIA_STATE_RUNNING = 2 };

// Frame subtypes, in the order they are offered.
enum MEDIA_SUBTYPE : int32_t {
  MEDIA_SUBTYPE_RGB32 = 0,   // B, G, R, unused: 4 bytes
  MEDIA_SUBTYPE_RGB24 = 1,   // B, G, R: 3 bytes
  MEDIA_SUBTYPE_RGB565 = 2,  // little-endian 5-6-5: 2 bytes
  MEDIA_SUBTYPE_RGB555 = 3,  // little-endian x-5-5-5: 2 bytes
  MEDIA_SUBTYPE_ARGB32 = 4,  // B, G, R, A (A = 255): 4 bytes
  MEDIA_SUBTYPE_COUNT = 5,
};

// Bytes per pixel of a subtype (0 outside the table).
uint32_t media_subtype_bytes(MEDIA_SUBTYPE subtype);

// Major types; only video frames reach a renderer, the value is there so a
// renderer checks it as it would for any graph.
enum MEDIA_MAJOR_TYPE : int32_t { MEDIA_MAJOR_VIDEO = 0, MEDIA_MAJOR_AUDIO = 1 };

// One proposed frame type, fields in order.
struct MEDIA_TYPE {
  MEDIA_MAJOR_TYPE major = MEDIA_MAJOR_VIDEO;  // video
  bool video_info = true;                      // the format block is a video-info block
  MEDIA_SUBTYPE subtype = MEDIA_SUBTYPE_RGB32; // pixel layout
  int32_t source_left = 0, source_top = 0;     // source rectangle; right = 0 means
  int32_t source_right = 0, source_bottom = 0; // "take the bitmap header's size"
  int32_t bitmap_width = 0, bitmap_height = 0; // bitmap header: pixels
};

// One frame: a reference-counted buffer of height rows of width x bytes per
// pixel, bottom-up. Made with one reference held by the player.
class MEDIA_SAMPLE {
 public:
  void add_ref();
  // Drops a reference; the last one frees the sample.
  void release();
  uint8_t* data() { return bytes.get(); }
  size_t size() const { return byte_count; }
  int64_t time() const { return presentation_time; }  // media time of the frame
  static MEDIA_SAMPLE* create(size_t byte_count, int64_t presentation_time);

 private:
  MEDIA_SAMPLE() = default;
  std::unique_ptr<uint8_t[]> bytes;   // the pixels
  size_t byte_count = 0;              // bytes of the buffer
  int64_t presentation_time = 0;      // 100 ns units
  std::atomic_int references{1};      // owners
};

// What the player draws into; implemented by the caller.
class MEDIA_RENDERER {
 public:
  virtual ~MEDIA_RENDERER() = default;
  // True when the renderer takes frames of this type.
  virtual bool check_media_type(const MEDIA_TYPE& type) = 0;
  // Frames of this type follow; false fails the open.
  virtual bool set_media_type(const MEDIA_TYPE& type) = 0;
  // A due frame, on the decode thread; add_ref to keep it past the call.
  virtual void render_sample(MEDIA_SAMPLE* sample) = 0;
};

// The file's bytes, read by the decode thread only (never two threads at once).
class MEDIA_SOURCE {
 public:
  virtual ~MEDIA_SOURCE() = default;
  // Copies up to count bytes from the current position; answers the count (0 at the end).
  virtual size_t read(uint8_t* destination, size_t count) = 0;
  // Moves to an absolute position inside 0..size; false outside.
  virtual bool seek(uint64_t position) = 0;
  virtual uint64_t position() const = 0;
  virtual uint64_t size() const = 0;
};

// A source over bytes held in memory (the whole file).
std::unique_ptr<MEDIA_SOURCE> media_memory_source(std::unique_ptr<uint8_t[]> bytes, size_t size);

class MEDIA_PLAYER {
 public:
  virtual ~MEDIA_PLAYER() = default;
  virtual MEDIA_RESULT run() = 0;
  virtual MEDIA_RESULT pause() = 0;
  virtual MEDIA_RESULT stop() = 0;
  // MEDIA_OK with the state, or MEDIA_STATE_INTERMEDIATE with the state being
  // entered when the change is not finished within timeout_ms.
  virtual MEDIA_RESULT get_state(uint32_t timeout_ms, MEDIA_STATE* state) = 0;
  // Absolute position in media time; frames before it are not shown.
  virtual MEDIA_RESULT set_position(int64_t time) = 0;
  virtual MEDIA_RESULT get_position(int64_t* time) = 0;
  virtual MEDIA_RESULT get_duration(int64_t* time) = 0;
  // Hundredths of a decibel, -10,000 to 0; MEDIA_NOT_IMPLEMENTED without sound.
  virtual MEDIA_RESULT set_volume(int32_t hundredths) = 0;
  virtual MEDIA_RESULT get_volume(int32_t* hundredths) = 0;
};

enum MEDIA_BACKEND : int32_t { MEDIA_BACKEND_FFMPEG = 0, MEDIA_BACKEND_FAKE = 1 };

// Chooses the backend of later opens (FFmpeg unless chosen otherwise).
void media_select_backend(MEDIA_BACKEND backend);
MEDIA_BACKEND media_current_backend();

// Opens a file for the renderer (which must outlive the player); null on any
// failure, with nothing left open. The player starts stopped at 0.
std::unique_ptr<MEDIA_PLAYER> media_open(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer);

// The frame types in the order they are offered, for a picture of a size.
MEDIA_TYPE media_offered_type(MEDIA_SUBTYPE subtype, int32_t width, int32_t height);

// Offers the types in order; the chosen subtype, or MEDIA_SUBTYPE_COUNT when
// the renderer refused all or refused set_media_type.
MEDIA_SUBTYPE media_negotiate(MEDIA_RENDERER* renderer, int32_t width, int32_t height);

// Gain of a volume in hundredths of a decibel: 10^(v / 2000); 0 at -10,000.
float media_volume_gain(int32_t hundredths);
