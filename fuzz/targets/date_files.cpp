// Date files of the date-file tool: the picture line and the dated lines, read without the
// locale; every date read is a day, every label at most 24 characters. The first line also as a
// picture over the rest of the text.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tools/timetools/DateFile.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TDateFileContent content = ParseDateFile(text);
  for (const TDateFileEntry& e : content.Dates) {
    if (!(e.Date > -700000 && e.Date < 3000000)) std::abort();
    size_t chars = 0;
    for (unsigned char c : e.Label) chars += (c & 0xC0) != 0x80;
    if (chars > 24) std::abort();
  }
  const size_t line = text.find('\n');
  if (line != std::string_view::npos)
    (void)ParseDatePicture(text.substr(0, line), text.substr(line + 1), 2024);
  (void)ParsePlainDate(text);
  return 0;
}
