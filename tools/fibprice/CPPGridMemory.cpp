/*
 * Keeps the projection rows in memory and groups their raw prices into percentage bins. AddRow
 * leaves the bins as they are, so callers run RebuildHistogram or SetBinSize before ShowBinAtPrice
 * can find a new price. Rebuilding the bins resets the highlight, because it is an index into
 * them.
 */
#include "tools/fibprice/CPPGridMemory.h"

#include <algorithm>
#include <cmath>

#include "core/services/MessagePrompt.h"

namespace vx {

std::vector<TCPPBin> BinLevels(const std::vector<float>& ascending, double binSize) {
  std::vector<TCPPBin> bins;
  if (binSize == 0) return bins;
  for (float level : ascending) {
    const double p = level;
    const double c = std::fabs(p) * binSize / 100;
    const double lo = p - c, hi = p + c;
    // With bin size 1, level 100 covers 99 to 101 and level 101 covers 99.99 to 102.01, so they
    // join as 99 to 102.01 with count 2; level 110 starts at 108.9 and opens a new bin. Only the
    // last bin is compared, hence the ascending input.
    if (!bins.empty() && lo < bins.back().High && bins.back().High <= hi) {
      ++bins.back().Count;
      bins.back().High = std::max(bins.back().High, hi);
    } else {
      bins.push_back({lo, hi, 1});
    }
  }
  return bins;
}

void TCPPGridMemory::ShowBinAtPrice(float price) {
  highlighted_ = -1;
  for (size_t i = 0; i < bins_.size(); ++i)
    if (bins_[i].Low <= price && price <= bins_[i].High) {
      highlighted_ = static_cast<int>(i);
      break;
    }
}

void TCPPGridMemory::LoadStudy(int) {}

void TCPPGridMemory::AddRow(const TCPPGridRow& row) {
  rows_.push_back(row);
  modified_ = true;
}

void TCPPGridMemory::SortByRawPrice() {
  // The stable sort leaves rows of equal raw price in their previous order.
  std::stable_sort(rows_.begin(), rows_.end(), [](const TCPPGridRow& a, const TCPPGridRow& b) {
    return a.RawPrice < b.RawPrice;
  });
}

void TCPPGridMemory::RebuildHistogram() {
  if (binSize_ == 0) return;
  std::vector<float> levels;
  for (const TCPPGridRow& r : rows_) levels.push_back(r.RawPrice);
  // A copy of the prices is sorted, so the order of the rows does not change.
  std::sort(levels.begin(), levels.end());
  bins_ = BinLevels(levels, binSize_);
  highlighted_ = -1;
}

void TCPPGridMemory::SetBinSize(double binSize) {
  binSize_ = binSize;
  RebuildHistogram();
}

void TCPPGridMemory::Clear() {
  rows_.clear();
  bins_.clear();
  highlighted_ = -1;
  modified_ = false;
}

bool TCPPGridMemory::SaveAs() {
  ShowMessageBox("Custom price projection studies cannot be saved yet.");
  return false;
}

void TCPPGridMemory::ShowDetails() {
  std::string text = "Custom price projections (" + std::to_string(rows_.size()) + "):";
  for (const TCPPGridRow& r : rows_)
    text += MessageLineBreak + r.Projection + r.Type + " " + r.Ratio + "  from " +
            r.ProjectFrom.Date + " " + r.ProjectFrom.Price + " " + r.ProjectFrom.Kind;
  ShowMessageBox(text);
}

}  // namespace vx
