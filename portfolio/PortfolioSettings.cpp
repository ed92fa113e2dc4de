/*
 * Supplies the descriptors, each a type, key name and default text, by which the portfolio
 * manager's settings are looked up. The folder and data source keys depend on a configuration
 * number and are built at run time; the ASCII keys are fixed constants.
 */
#include "portfolio/PortfolioSettings.h"

#include <array>

#include "core/settings/Folders.h"

namespace vx {

namespace {

// The descriptors keep pointers into these texts, made once.
struct TConfigKeys {
  std::array<std::string, 4> DirNames, TypeNames;
  std::string Home;
  std::array<TSPar, 4> Dirs, Types;
  TConfigKeys() : Home(GetHomeFolder()) {
    for (int n = 0; n < 4; ++n) {
      // Configuration 0 has no digit: 0 gives "DefaultDir" and 2 gives "DefaultDir2".
      const std::string suffix = n ? std::to_string(n) : std::string();
      DirNames[n] = "DefaultDir" + suffix;
      TypeNames[n] = "DefaultType" + suffix;
    }
    for (int n = 0; n < 4; ++n) {
      Dirs[n] = {okText, DirNames[n].c_str(), Home.c_str()};
      Types[n] = {okText, TypeNames[n].c_str(), "CSI (name)"};
    }
  }
};

const TConfigKeys& ConfigKeys() {
  // Built on the first call and kept until the program ends, so the references handed out and the
  // text pointers inside them stay valid. The home folder is asked for only that once.
  static const TConfigKeys keys;
  return keys;
}

int Slot(int n) { return n >= 0 && n <= 3 ? n : 0; }

}  // namespace

const TSPar& DefaultDirKey(int Configuration) { return ConfigKeys().Dirs[Slot(Configuration)]; }
const TSPar& DefaultTypeKey(int Configuration) { return ConfigKeys().Types[Slot(Configuration)]; }

// The header's extern declaration gives these constants external linkage, which a const at
// namespace scope would otherwise lack.
const TSPar kASCIISkip{okText, "ASCIISkip", "0"};
const TSPar kASCIIDate{okText, "ASCIIDate", "0"};
const TSPar kASCIITime{okText, "ASCIITime", "0"};
const TSPar kASCIIOpen{okText, "ASCIIOpen", "0"};
const TSPar kASCIIHigh{okText, "ASCIIHigh", "0"};
const TSPar kASCIILow{okText, "ASCIILow", "0"};
const TSPar kASCIIClose{okText, "ASCIIClose", "0"};
const TSPar kASCIIVolume{okText, "ASCIIVolume", "0"};
const TSPar kASCIIOpenInt{okText, "ASCIIOpenInt", "0"};
const TSPar kASCIIDelimiter{okText, "ASCIIDelimiter", "Spaces"};
const TSPar kASCIIExtension{okText, "ASCIIExtension", "txt"};
const TSPar kASCIIDateFormat{okText, "ASCIIDateFormat", "0"};
const TSPar kASCIITimeFormat{okText, "ASCIITimeFormat", "0"};
const TSPar kASCIIPriceFormat{okText, "ASCIIPriceFormat", "0"};

std::string VxIniFileName() { return GetVXIniPath(); }

}  // namespace vx
