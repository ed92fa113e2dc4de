#include "marketdata/src/readers/TXTFile.h"

#include "marketdata/src/DiskItem.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {

constexpr const char* kFolderDescriptor = "txtinfo.inf";

// A folder path without trailing separators (the root stays "/").
std::string TrimDir(std::string dir) {
  while (dir.size() > 1 && dir.back() == kPathSep) dir.pop_back();
  return dir;
}

bool ExistsIn(const std::string& dir, const std::string& name) {
  TextFile probe;
  if (!probe.SetPath(dir) || !probe.AppendPath(name)) return false;
  return IsPlainFile(probe.Path());
}

// The parent folder of dir, or nothing when dir has none.
bool ParentOf(const std::string& dir, std::string& parent) {
  TextFile item;
  if (!item.SetPath(TrimDir(dir)) || !item.ParentDir()) return false;
  parent = item.Path();
  return true;
}

}  // namespace

char TextPeriodicity(double firstDate, double lastDate, int32_t barCount) {
  // The mean gap between bars; one bar or none reads as daily.
  if (barCount < 2) return 'D';
  const double s = (lastDate - firstDate) / (barCount - 1);
  if (s > 250) return 'A';
  if (s > 50) return 'Q';
  if (s > 20) return 'M';
  if (s > 3) return 'W';
  if (s > 0.9) return 'D';
  return 'I';
}

int32_t TXTFile::PrepareOpen(const std::string& dir, const std::string& name,
                             std::string& fileName) {
  const std::string own = name + ".inf";
  std::string parent;
  if (ExistsIn(dir, own))
    ReadDescriptor(dir, own);
  else if (ExistsIn(dir, kFolderDescriptor))
    ReadDescriptor(dir, kFolderDescriptor);
  else if (ParentOf(dir, parent) && ExistsIn(parent, kFolderDescriptor))
    ReadDescriptor(parent, kFolderDescriptor);
  else
    return -2;
  const std::string ext = Keys.Ext.empty() ? std::string() : "." + Keys.Ext;
  // The list hands out names without their extension; a name with a dot of its own ("ES.H5")
  // keeps it when such a file exists.
  if (!ext.empty() && ExistsIn(dir, name + ext))
    fileName = name + ext;
  else
    fileName = CutAtLastDot(name) + ext;
  return 0;
}

void TXTFile::AfterCount() {
  Periodicity = TextPeriodicity(Info->FirstDate, Info->LastDate, BarCount);
}

int32_t TXTFile::ItemList(const std::string& dir) {
  std::string descDir = dir, descName;
  if (ExistsIn(dir, kFolderDescriptor)) {
    descName = kFolderDescriptor;
  } else {
    const auto found = ScanFolder(dir.empty() ? std::string(".") : dir, "*.inf");
    std::string parent;
    if (!found.empty())
      descName = found.front();
    else if (ParentOf(dir, parent) && ExistsIn(parent, kFolderDescriptor)) {
      descDir = parent;
      descName = kFolderDescriptor;
    }
  }
  if (descName.empty() || !ReadDescriptor(descDir, descName)) return 0;

  Directory scan;
  scan.SetPath(dir);
  for (std::string entry = scan.Next(Mask); !entry.empty(); entry = scan.Next(Mask)) {
    if (SameName(entry, kFolderDescriptor)) continue;
    const std::string stem = CutAtLastDot(entry);
    OfferItem(stem, stem);  // the answer does not stop this list
  }
  return 0;
}

}  // namespace mkt
