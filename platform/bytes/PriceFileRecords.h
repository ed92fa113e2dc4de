// How many data records a master-folder price file holds, as every reader of such folders counts
// them: the header's 16-bit count (which includes the header record) where it can be trusted, the
// file's own length where it cannot.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vx::pricefile {

// `stated`: bytes 2-3 of the header record. `recordsInFile`: whole records in the file, header
// included. A count the file cannot hold is cut to the records present (bars would otherwise be
// promised that never come). A file of more records than 16 bits count carries a wrapped or
// saturated count, so there every record present is data.
inline uint32_t DataRecords(uint16_t stated, uint64_t recordsInFile) {
  const uint64_t present = recordsInFile > 0 ? recordsInFile - 1 : 0;
  if (present > 0xFFFEu) return static_cast<uint32_t>(std::min<uint64_t>(present, UINT32_MAX));
  const uint64_t fromHeader = stated > 0 ? stated - 1u : 0u;
  return static_cast<uint32_t>(std::min(fromHeader, present));
}

}  // namespace vx::pricefile
