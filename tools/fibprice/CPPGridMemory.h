// The custom price projection grid as the projection tools and the Fib price palette use it,
// kept in memory: the rows the tools add, sorted by their raw price, and the bins they form (each
// level covers plus and minus the bin size in percent of itself; overlapping levels chain into
// one bin). The grid window with its tables, printing and saved studies takes its place later;
// until then the study cannot be saved and the details show as a message.
#pragma once

#include <vector>

#include "core/services/ToolServices.h"

namespace vx {

struct TCPPBin {
  double Low = 0, High = 0;
  int Count = 0;
};

class TCPPGridMemory : public ICPPGridForm {
 public:
  void ShowBinAtPrice(float price) override;
  void LoadStudy(int histogramNumber) override;
  void AddRow(const TCPPGridRow& row) override;
  void SortByRawPrice() override;
  void RebuildHistogram() override;
  void SetBinSize(double binSize) override;
  void Clear() override;
  bool SaveAs() override;
  bool IsModified() const override { return modified_; }
  void ShowDetails() override;

  const std::vector<TCPPGridRow>& Rows() const { return rows_; }
  const std::vector<TCPPBin>& Bins() const { return bins_; }
  double BinSize() const { return binSize_; }
  // The bin holding a price, -1 when none does (the grid shows it highlighted).
  int HighlightedBin() const { return highlighted_; }

 private:
  std::vector<TCPPGridRow> rows_;
  std::vector<TCPPBin> bins_;
  double binSize_ = 10;
  bool modified_ = false;
  int highlighted_ = -1;
};

// The bins of levels in ascending order (bin size 0: none). A negative level covers the same
// distance as its positive (the coverage never turns inside out).
std::vector<TCPPBin> BinLevels(const std::vector<float>& ascending, double binSize);

}  // namespace vx
