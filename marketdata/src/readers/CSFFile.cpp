/*
 * Sets the fixed daily column layout and lists a folder's matching files.
 */
#include "marketdata/src/readers/CSFFile.h"

#include "marketdata/src/DiskItem.h"

namespace vx::mkt {

int32_t CSFFile::SetUpLayout(const std::string&) {
  Keys.Delimit.assign(1, ',');
  Keys.Skip = 0;
  SetColumns({1, 0, 2, 3, 4, 5, 6, 7});
  Periodicity = 'D';
  Keys.DtFormat = 7;
  return 0;
}

int32_t CSFFile::ItemList(const std::string& dir) {
  Directory scan;
  scan.SetPath(dir);
  // An empty name ends the scan; the file name serves as both display text and key.
  for (std::string entry = scan.Next(Mask); !entry.empty(); entry = scan.Next(Mask))
    OfferItem(entry, entry);  // the answer does not stop this list
  return 0;
}

}  // namespace mkt
