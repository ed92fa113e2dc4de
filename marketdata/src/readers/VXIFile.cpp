/*
 * Reads price files whose last name letter gives the periodicity, and lists them with their bar
 * length. Both paths take "min" and "ticks" from the first two lines.
 */
#include "marketdata/src/readers/VXIFile.h"

#include <cstring>

#include "marketdata/src/DiskItem.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

int32_t VXIFile::SetUpLayout(const std::string& fileName) {
  Keys.Delimit.assign(1, ' ');
  ReadKeyLine();
  ReadKeyLine();
  Keys.Skip = 1;
  SetColumns({1, 2, 3, 4, 5, 6, 7, 0});
  // Format 13 is YYYMMDD, years since 1900, and format 4 is HHMM: 1240105 is 5 January 2024.
  Keys.DtFormat = 13;
  Keys.TiFormat = 4;
  Periodicity = LastLetter(fileName);
  // The other columns keep their numbers, since only the reading of the time is dropped.
  if (Periodicity != 'I' && Periodicity != 'T') Keys.Column[tcTime] = 0;
  AcceptAll = Periodicity == 'T';
  return 0;
}

int32_t VXIFile::ItemList(const std::string& dir) {
  Directory scan;
  scan.SetPath(dir);
  for (std::string entry = scan.Next(Mask); !entry.empty(); entry = scan.Next(Mask)) {
    const char letter = LastLetter(entry);
    // The '\0' test must come first, because strchr also finds the terminator of "IDWMT".
    if (letter == '\0' || !std::strchr("IDWMT", letter)) continue;
    std::string display = entry;
    if (letter == 'I' || letter == 'T') {
      TextFile file;
      const int32_t result = file.OpenIn(dir, entry, "rt");
      if (result != 0) return result;
      TextKeys keys;
      std::string line;
      for (int i = 0; i < 2 && file.ReadLine(line); ++i) ApplyKeyLine(line, keys);
      display += letter == 'I' ? " " + std::to_string(keys.Min) + "min"
                               : " " + std::to_string(keys.Ticks) + "tks";
    }
    OfferItem(display, entry);  // the answer does not stop this list
  }
  return 0;
}

}  // namespace mkt
