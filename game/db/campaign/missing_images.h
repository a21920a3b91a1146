// The log of pictures the databases looked for and did not find: with the
// option report_missing_images each miss appends its line to
// "logs/missing_images.txt"; without it nothing is written. A log that cannot
// be opened is skipped silently. Main thread only.
#pragma once

#include <string>

// Appends text (the reader's whole line, "\n" included) under the option.
void append_missing_image_report(const std::string& text);
