#include "game/db/campaign/missing_images.h"

#include "game/shell/shell_options.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

void append_missing_image_report(const std::string& text) {
  if (!report_missing_images) return;
  OUTPUT_FILE file(UNISTRING("logs/missing_images.txt"), true);
  if (!file.is_open()) return;
  file.write(text.data(), static_cast<uint32_t>(text.size()));
  file.close();
}
