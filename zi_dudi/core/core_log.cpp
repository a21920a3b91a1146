#include "zi_dudi/core/core_log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sys/sys_debug.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/core/thread_pool.h"
#include "platform/gfx/gfx_device.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"

namespace {

std::atomic<FILE*> log_channels[LOG_CHANNEL_COUNT];
std::atomic<FILE*> current_log_file{nullptr};
std::atomic<FILE*> file_open_log{nullptr};

std::atomic<CORE_MOUSE_CALLBACK> mouse_callback{nullptr};
std::atomic<CORE_KEY_CALLBACK> key_callback{nullptr};
std::atomic<CORE_CHARACTER_CALLBACK> character_callback{nullptr};

std::atomic<bool> main_thread_known{false};
std::atomic<std::thread::id> main_thread{};

// Lines written before core_library_init opens the log files (the start
// line, the packs mounted, the files opened while they were mounted): kept
// here and written at the head of each file when it opens, so that both
// files hold the run from its first line. Bounded: past the limit, early
// lines still reach the standard error but are no longer kept. Plain
// static buffers: lines are still written while static objects are torn
// down (the leak report at exit), so nothing here may have a destructor.
constexpr size_t EARLY_LINES_LIMIT = 256 * 1024;
struct EARLY_LINES {
  char text[EARLY_LINES_LIMIT];  // the kept lines, not terminated
  size_t length;                 // bytes kept, 0..EARLY_LINES_LIMIT
};
std::mutex early_lock;
EARLY_LINES early_log_lines;
EARLY_LINES early_file_open_lines;
std::atomic<bool> log_files_opened{false};

void keep_early_line(EARLY_LINES& lines, const char* text) {
  if (log_files_opened.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(early_lock);
  const size_t length = std::strlen(text);
  if (length <= EARLY_LINES_LIMIT - lines.length) {
    std::memcpy(lines.text + lines.length, text, length);
    lines.length += length;
  }
}

// Writes the kept lines into a file just opened (null: they are dropped).
void write_early_lines(EARLY_LINES& lines, FILE* file) {
  if (file != nullptr && lines.length > 0) {
    std::fwrite(lines.text, 1, lines.length, file);
    std::fflush(file);
  }
  lines.length = 0;
}

void write_line(const char* text) {
  FILE* file = current_log_file.load(std::memory_order_acquire);
  if (file != nullptr && std::ferror(file) == 0) {
    std::fputs(text, file);
    std::fflush(file);
  } else {
    keep_early_line(early_log_lines, text);
  }
  // The debugger output is the standard error on this system; writing the
  // line to the standard-error handle as well would print it twice. (No pause
  // for an attached debugger either: nothing here needs it to catch up.)
  sys_debug_output(text, std::strlen(text));
}

// Opens the file an option names, unless the option is absent or empty. A
// name in double quotes (the way a path with blanks is given) is read inside
// them. A file that cannot be made is said on the standard error: the run
// goes on without it.
FILE* open_from_option(const char* option) {
  const char* value = command_line_find_nocase(option);
  if (value == nullptr || value[0] == '\0') return nullptr;
  char name[COMMAND_LINE_TEXT_AREA_SIZE];
  if (!command_line_path_value(value, name, sizeof name) || name[0] == '\0') return nullptr;
  FILE* file = std::fopen(name, "w");
  if (file == nullptr) {
    const std::string text = std::string("Warning: -") + option + ": \"" + name +
                             "\" cannot be opened for writing (" + std::strerror(errno) + "); going on without it\n";
    sys_debug_output(text.c_str(), text.size());
  }
  return file;
}

bool on_main_thread() {
  if (!main_thread_known.load(std::memory_order_acquire)) return true;
  return main_thread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

}  // namespace

bool core_library_init(CORE_MOUSE_CALLBACK mouse, CORE_KEY_CALLBACK key, CORE_CHARACTER_CALLBACK character) {
  mouse_callback.store(mouse, std::memory_order_release);
  key_callback.store(key, std::memory_order_release);
  character_callback.store(character, std::memory_order_release);
  main_thread.store(std::this_thread::get_id(), std::memory_order_release);
  main_thread_known.store(true, std::memory_order_release);

  // The library started COM here on the system it was designed for; this
  // system has none, so this step always succeeds.

  if (log_channels[0].load(std::memory_order_acquire) == nullptr) {
    FILE* log = open_from_option("hf_log");
    if (log != nullptr) {
      log_channels[0].store(log, std::memory_order_release);
      current_log_file.store(log, std::memory_order_release);
    }
  }
  if (file_open_log.load(std::memory_order_acquire) == nullptr) {
    file_open_log.store(open_from_option("hf_fileopen_log"), std::memory_order_release);
  }
  {
    std::lock_guard<std::mutex> hold(early_lock);
    write_early_lines(early_log_lines, current_log_file.load(std::memory_order_acquire));
    write_early_lines(early_file_open_lines, file_open_log.load(std::memory_order_acquire));
    log_files_opened.store(true, std::memory_order_release);
  }
  // The standard-error handle needs no taking: sys_debug_output checks it on
  // every line, so a standard error closed later is simply skipped.
  return true;
}

void core_library_shutdown() {
  thread_pool_stop_all();
  FILE* file = file_open_log.exchange(nullptr, std::memory_order_acq_rel);
  if (file != nullptr) std::fclose(file);
}

CORE_MOUSE_CALLBACK core_mouse_callback() { return mouse_callback.load(std::memory_order_acquire); }
CORE_KEY_CALLBACK core_key_callback() { return key_callback.load(std::memory_order_acquire); }
CORE_CHARACTER_CALLBACK core_character_callback() {
  return character_callback.load(std::memory_order_acquire);
}

FILE* log_select_channel(int32_t n) {
  if (n < 0 || n >= LOG_CHANNEL_COUNT) return nullptr;
  FILE* file = log_channels[n].load(std::memory_order_acquire);
  if (file != nullptr) current_log_file.store(file, std::memory_order_release);
  return file;
}

#ifdef VALDREC_FUZZ_BUILD
static std::atomic<bool> log_quiet{true};
#else
static std::atomic<bool> log_quiet{false};
#endif

void log_set_quiet(bool quiet) { log_quiet.store(quiet, std::memory_order_relaxed); }

bool log_is_quiet() { return log_quiet.load(std::memory_order_relaxed); }

void log_write_va(const char* format, va_list arguments) {
  if (format == nullptr || log_quiet.load(std::memory_order_relaxed)) return;
  char text[LOG_LINE_SIZE] = {};
  std::vsnprintf(text, sizeof text, format, arguments);
  write_line(text);
}

void log_write(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  log_write_va(format, arguments);
  va_end(arguments);
}

void log_file_open(const char* format, ...) {
  FILE* file = file_open_log.load(std::memory_order_acquire);
  if (format == nullptr || (file != nullptr && std::ferror(file) != 0)) return;
  if (file == nullptr && log_files_opened.load(std::memory_order_acquire)) return;
  char text[LOG_LINE_SIZE] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (file == nullptr) {
    keep_early_line(early_file_open_lines, text);
    return;
  }
  std::fputs(text, file);
  std::fflush(file);
}

bool core_fatal_message(bool ok_only, const char* format, ...) {
  char message[LOG_LINE_SIZE] = {};
  if (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
  }
  log_write("%s\n", message);

  // The message queue, the window's cursor and the display's scene belong to
  // the main thread: a worker that pumped the queue would run the window
  // procedure's game callbacks on the wrong thread, and the device may only be
  // driven from the thread it was made on. A worker just shows the box.
  bool on_main = on_main_thread();
  bool quit_taken = on_main && !core_pump_messages();

  thread_pool_suspend_others();
  bool in_scene = on_main && display_in_scene.load(std::memory_order_acquire);
  if (in_scene && display_device != nullptr) display_device->end_scene();
  if (on_main) win_show_cursor(true);
  int32_t answer = win_message_box(display_main_window, message, display_name_buffer,
                                   ok_only ? WIN_BOX_OK : WIN_BOX_ABORT_RETRY_IGNORE);
  if (on_main) win_show_cursor(false);
  if (in_scene && display_device != nullptr) display_device->begin_scene();
  thread_pool_resume_others();

  if (quit_taken) {
    // A quit taken while the box was prepared must still end the main loop.
    core_pump_messages();
    win_post_quit(core_quit_exit_code());
  }

  switch (answer) {
    case WIN_ANSWER_IGNORE:
    case WIN_ANSWER_CANCEL:
      return false;
    case WIN_ANSWER_ABORT:
      if (display_device != nullptr) display_device->release();
      display_device = nullptr;
      if (display_direct3d != nullptr) display_direct3d->release();
      display_direct3d = nullptr;
      std::exit(0);
    default:
      // OK, Retry, or a box that could not be shown.
      return true;
  }
}

bool core_is_debugger_present() { return sys_is_debugger_present(); }

void log_reset() {
  current_log_file.store(nullptr, std::memory_order_release);
  for (std::atomic<FILE*>& channel : log_channels) {
    FILE* file = channel.exchange(nullptr, std::memory_order_acq_rel);
    if (file != nullptr) std::fclose(file);
  }
  FILE* file = file_open_log.exchange(nullptr, std::memory_order_acq_rel);
  if (file != nullptr) std::fclose(file);
  mouse_callback.store(nullptr, std::memory_order_release);
  key_callback.store(nullptr, std::memory_order_release);
  character_callback.store(nullptr, std::memory_order_release);
  main_thread_known.store(false, std::memory_order_release);
  std::lock_guard<std::mutex> hold(early_lock);
  early_log_lines.length = 0;
  early_file_open_lines.length = 0;
  log_files_opened.store(false, std::memory_order_release);
}
