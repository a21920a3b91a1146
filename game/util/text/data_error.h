// The data-file error reporter: the first error found in any text data file
// is the one the player is told about.
//
// Loading stops at the first bad data file. Its error is formatted into the
// one global error text and written to log channel 0, and the once-only flag
// is raised; every later report is dropped (not formatted, not logged) while
// the flag stands, so the text and the log keep the first cause, not the
// failures that followed from it. The reader that reported returns failure;
// the shell shows the text at shut-down (options show_err and no_exit_error).
//
// Globals:
//   error text  256 bytes (255 characters and the zero); at start "An
//               unidentified error has occurred, probably related \nto corrupt
//               data files. Valdrec will now exit."; longer texts are cut
//   error flag  false at start, set by the first report, never cleared
//
// Two shapes of text:
//   with a position     "Script Error in %s, at line %i, column %i.\n\n" then
//                       the message (file name, line and column of a reader)
//   without a position  "Generic Error:\n\n" then the message
// The message formats are the readers' own fixed texts; they carry their own
// line ends (none is added).
//
// Main thread only: data files are read there; nothing here is locked.
#pragma once

class SCRIPT_READER;

// The start of every complete format of the first shape.
inline constexpr char DATA_ERROR_SCRIPT_PREFIX[] = "Script Error in %s, at line %i, column %i.\n\n";
// The text before the first report.
inline constexpr char DATA_ERROR_INITIAL_TEXT[] =
    "An unidentified error has occurred, probably related \nto corrupt data files. Valdrec will now exit.";
// Capacity of the error text and of a formatted message, zero included.
inline constexpr int DATA_ERROR_TEXT_SIZE = 256;

// "Script Error in %s, at line %i, column %i.\n\n%s" with the reader's file
// name, line and column and message (taken as it stands).
void report_data_file_error(const SCRIPT_READER& reader, const char* message);
// Formats message_format with text_1 and text_2 (null counts as "") into a
// message of at most 255 characters, then reports it as above.
void report_data_file_error_format(const SCRIPT_READER& reader, const char* message_format, const char* text_1,
                                   const char* text_2);
// complete_format begins with DATA_ERROR_SCRIPT_PREFIX; its three conversions
// take the reader's file name, line and column, and the arguments fill the
// rest. (A format without that beginning is taken as the message after it.)
void report_script_error(const SCRIPT_READER& reader, const char* complete_format, ...);
// complete_format begins with "Generic Error:\n\n" ("Generic Error:\n\n%s"
// wraps a message made before).
void report_generic_data_error(const char* complete_format, ...) __attribute__((format(printf, 1, 2)));

// The error flag and the error text.
bool data_error_reported();
const char* data_error_text();

// Back to the state at start (initial text, flag clear). For tests only.
void data_error_reset();
