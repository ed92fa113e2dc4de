// The end-of-wave projection dialogs without their windows: for the end of wave 2, 3, 4, 5 and
// C, one page per measurement, each the 16 rows of its Fib price section: eleven fixed ratios
// shown as the captions of their boxes ("%5.3f") and five ratios the user types (0 to 9.999).
// "Defaults" and "Long List" tick a fixed choice; OK writes every page to its section.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/services/Refusal.h"
#include "core/settings/Vxdesk.h"

namespace vx {

enum class TEndOfWaveDialogKind { Wave2, Wave3, Wave4, Wave5, WaveC };

struct TEndOfWavePageSpec {
  const char* Caption;  // the page's tab
  const char* Section;
  bool From0236;  // the rows' defaults from 0.236 (its row 16 is always 0.236)
  std::vector<float> Defaults, LongList;
};

struct TEndOfWaveDialogSpec {
  TEndOfWaveDialogKind Kind;
  const char* ClassName;  // "TfrmEOW2"
  const char* Caption;
  const char* Tab;  // the outer tab: "Wave 2"
  std::vector<TEndOfWavePageSpec> Pages;
};

const std::vector<TEndOfWaveDialogSpec>& EndOfWaveDialogTable();
const TEndOfWaveDialogSpec& EndOfWaveDialogSpec(TEndOfWaveDialogKind kind);
constexpr int kEndOfWaveHelpContext = 5111;

// One page: boxes 1 to 16 (index 0 to 15) and the user fields of rows 12 to 16.
struct TEndOfWavePage {
  static constexpr int kFixedRows = 11, kRows = 16;
  const TEndOfWavePageSpec* Spec = nullptr;
  TRatioList List;
  std::array<bool, kRows> Checked{};
  std::array<std::string, kRows> Captions;  // empty for the user rows
  std::array<double, kRows> Fields{};       // the user rows' values (rows 12 to 16)
  bool FieldEnabled(int row) const;         // row 0-based

  // Unticks every box, then ticks those whose caption is within 0.001 of a listed ratio.
  void Choose(const std::vector<float>& ratios);
  void Defaults() { Choose(Spec->Defaults); }
  void LongList() { Choose(Spec->LongList); }
};

class TEndOfWaveDialogModel {
 public:
  // Reads every page's section.
  explicit TEndOfWaveDialogModel(TEndOfWaveDialogKind kind);
  const TEndOfWaveDialogSpec& Spec() const { return spec_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TEndOfWavePage& Page(int i) { return pages_[static_cast<size_t>(i)]; }
  // Reads the pages back into their lists and writes each to its section (its six keys as read
  // and all 16 rows); refused when the file could not be written (the user was told).
  [[nodiscard]] std::optional<TRefusal> Accept();

 private:
  const TEndOfWaveDialogSpec& spec_;
  std::vector<TEndOfWavePage> pages_;
};

// "%5.3f" of a ratio.
std::string RatioCaption(float value);

// The rows of a wave's section as its tool draws them and its dialog shows them: as the desk file
// holds them, or, while the desk has no such section (a fresh desk), with the page's "Defaults"
// ticked. From0236: the rows' defaults from 0.236 (the dialog's "Ret W1-3").
TRatioList ReadEndOfWaveRows(const std::string& section, bool from0236 = false);

}  // namespace vx
