// The trading set-up studies the "Setups" menu offers, by the number its items carry: each number
// names a study class and the argument it is made with (the study-options access of the desk
// file, nothing, or a candle kind). The study modules register a maker per class; a number
// without a registered maker (or not in the table) makes no study.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/studies/Studies.h"

namespace vx {

class TVxIniFile;

enum class TStudyArgument { Ini, None, CandleKind };

struct TStudyCatalogueRow {
  int Tag = 0;
  std::string ClassName;
  TStudyArgument Argument = TStudyArgument::Ini;
  int CandleKind = 0;  // with TStudyArgument::CandleKind
};

// The formula study: its options always show before a run.
extern const char* const kFormulaStudyClass;  // "TFormulaStudy"

class TStudyCatalogue {
 public:
  // Makes a study: the study-options access (ini rows), the candle kind (candle rows).
  using TMaker = std::function<std::unique_ptr<TStudy>(TVxIniFile* ini, int candleKind)>;

  // The table of the set-up menu's numbers.
  static const std::vector<TStudyCatalogueRow>& Rows();
  // The row of a number; nullptr for numbers without a class (6, 12 and any other).
  static const TStudyCatalogueRow* Find(int tag);

  // A maker replaces the one registered before under the class name.
  void Register(const std::string& className, TMaker maker);
  void Unregister(const std::string& className);
  bool HasMaker(int tag) const;
  // The study of the number, made with its argument; nullptr when the number has no class or
  // the class has no maker.
  std::unique_ptr<TStudy> Create(int tag, TVxIniFile* ini) const;

 private:
  std::map<std::string, TMaker> makers_;
};

}  // namespace vx
