// A projection grid for the price tools' tests: it keeps the rows the tools add (sorted by their
// raw price on request), the bin width and whether anything was added.
#pragma once

#include <algorithm>
#include <vector>

#include "core/services/ToolServices.h"

namespace vx {

class TRecordingCPPGrid : public ICPPGridForm {
 public:
  void ShowBinAtPrice(float) override {}
  void LoadStudy(int) override {}
  void AddRow(const TCPPGridRow& row) override {
    rows_.push_back(row);
    modified_ = true;
  }
  void SortByRawPrice() override {
    std::stable_sort(rows_.begin(), rows_.end(), [](const TCPPGridRow& a, const TCPPGridRow& b) {
      return a.RawPrice < b.RawPrice;
    });
  }
  void SetBinSize(double binSize) override { binSize_ = binSize; }
  void Clear() override {
    rows_.clear();
    modified_ = false;
  }
  bool IsModified() const override { return modified_; }

  const std::vector<TCPPGridRow>& Rows() const { return rows_; }
  double BinSize() const { return binSize_; }

 private:
  std::vector<TCPPGridRow> rows_;
  double binSize_ = 10;
  bool modified_ = false;
};

}  // namespace vx
