// The formula lists as the chart windows reach them through the program's services: the default
// formulas ("formulas.xml") behind the chart menu's "Alerts" and the user's own ("MyAlerts.xml")
// behind "My Alerts". The program hands the lists of the Formulas folder; tests hand stand-ins
// that hold what they are given.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vx {

struct TFormulaItem {
  std::string Caption;
  std::string Hint;
  std::string MenuGroup;  // items of one group share a submenu; empty: no submenu
  std::string SyntaxFormula;  // the clause template of the formula
  std::string Comment;
};

class IFormulaList {
 public:
  virtual ~IFormulaList() = default;
  // Reads the list's file again.
  virtual void Load() = 0;
  virtual int Count() const = 0;
  // The formula at Index; false when it cannot be read.
  virtual bool GetItem(int index, TFormulaItem& item) const = 0;
};

// Holds Items; Load takes them from Source when one is set.
class TFormulaListStandIn : public IFormulaList {
 public:
  void Load() override {
    if (Source) Items = Source();
  }
  int Count() const override { return static_cast<int>(Items.size()); }
  bool GetItem(int index, TFormulaItem& item) const override {
    if (index < 0 || index >= Count()) return false;
    item = Items[static_cast<size_t>(index)];
    return true;
  }
  std::vector<TFormulaItem> Items;
  std::function<std::vector<TFormulaItem>()> Source;
};

}  // namespace vx
