/*
 * Turns a menu number into a study object in two steps: a fixed table gives the class name and the
 * kind of argument, then a map filled at run time gives the maker for that name. The table is
 * shared by all catalogues, while each catalogue has its own makers, so a class must be registered
 * before Create can deliver its study.
 */
#include "core/studies/StudyCatalogue.h"

#include <algorithm>

namespace vx {

const char* const kFormulaStudyClass = "TFormulaStudy";

namespace {

TStudyCatalogueRow Ini(int tag, const char* name) { return {tag, name, TStudyArgument::Ini, 0}; }
TStudyCatalogueRow Plain(int tag, const char* name) { return {tag, name, TStudyArgument::None, 0}; }
// All candle patterns share one class and differ only in the kind: number 28 makes a TCandleStudy
// with kind 5.
TStudyCatalogueRow Candle(int tag, int kind) {
  return {tag, "TCandleStudy", TStudyArgument::CandleKind, kind};
}

}  // namespace

const std::vector<TStudyCatalogueRow>& TStudyCatalogue::Rows() {
  // Built at the first call and constant afterwards, so the row pointers Find hands out stay
  // valid.
  static const std::vector<TStudyCatalogueRow> rows = {
      Ini(1, "THVRIBNRStudy"),  Ini(2, "TIBNRStudy"),   Ini(3, "TNRStudy"),
      Ini(4, "THVRWRStudy"),    Ini(5, "TWRRStudy"),    Ini(7, "TGIStudy"),
      Ini(8, "TLIZStudy"),      Ini(9, "TSOUPStudy"),   Ini(10, "T180sStudy"),
      Ini(11, "TOSDTCStudy"),   Ini(13, "TGPStudy"),    Ini(14, "TBOOMERSStudy"),
      Ini(15, "TSlingStudy"),   Ini(16, "TEBStudy"),    Ini(17, "TEPStudy"),
      Ini(18, "THVRStudy"),     Ini(19, "THVRTBOStudy"),
      Candle(20, 4),  // evening star
      Plain(21, "TCHLStudy"),
      Candle(22, 0),  // hammer
      Candle(23, 2),  // inverted hammer
      Ini(24, "TIBNRTCStudy"),
      Candle(25, 1),  // hanging man
      Ini(26, "TIR8020Study"),  Ini(27, "TKRDStudy"),
      Candle(28, 5),  // morning star
      Ini(29, "TOSRDStudy"),    Ini(30, "TOSKRDStudy"),
      Candle(31, 3),  // shooting star
      Ini(32, "TRCDStudy"),     Ini(33, "TSBRDStudy"),  Ini(34, "TSDStudy"),
      Plain(35, "TW52Study"),   Plain(36, kFormulaStudyClass),
      Ini(37, "TGPStoRSIStudy"), Ini(38, "TRDStudy"),
  };
  return rows;
}

const TStudyCatalogueRow* TStudyCatalogue::Find(int tag) {
  const auto& rows = Rows();
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [tag](const TStudyCatalogueRow& r) { return r.Tag == tag; });
  return it == rows.end() ? nullptr : &*it;
}

void TStudyCatalogue::Register(const std::string& className, TMaker maker) {
  makers_[className] = std::move(maker);
}

void TStudyCatalogue::Unregister(const std::string& className) { makers_.erase(className); }

bool TStudyCatalogue::HasMaker(int tag) const {
  const TStudyCatalogueRow* row = Find(tag);
  return row && makers_.count(row->ClassName) > 0;
}

std::unique_ptr<TStudy> TStudyCatalogue::Create(int tag, TVxIniFile* ini) const {
  const TStudyCatalogueRow* row = Find(tag);
  if (!row) return nullptr;
  const auto it = makers_.find(row->ClassName);
  // Calling an empty std::function would throw, so an empty maker yields no study, just as a
  // missing one does.
  if (it == makers_.end() || !it->second) return nullptr;
  switch (row->Argument) {
    case TStudyArgument::Ini:
      return it->second(ini, 0);
    case TStudyArgument::CandleKind:
      return it->second(nullptr, row->CandleKind);
    // Leaves the switch for the call below, which passes neither ini access nor a kind.
    case TStudyArgument::None:
      break;
  }
  return it->second(nullptr, 0);
}

}  // namespace vx
