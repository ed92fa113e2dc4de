/*
 * Builds the pages of one end-of-wave dialog from a built-in table and writes the edited ratios
 * back. The constructor reads each page's list and spreads it over check marks, captions for the
 * fixed rows and numbers for the rows after them. Choose changes only the check marks. Accept
 * copies all three back into the lists and saves each one under its page's section, so edits reach
 * the stored lists only there.
 */
#include "tools/fibprice/EndOfWaveDialogModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "core/text/ComUtils.h"
#include "platform/fs/PathCase.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

using W = TEndOfWaveDialogKind;

std::vector<TEndOfWaveDialogSpec> MakeTable() {
  return {
      {W::Wave2, "TfrmEOW2", "End of Wave 2 Price Projections", "Wave 2",
       {{"Ret W1", "FibWave2RetW1", false, {0.5f, 0.618f, 0.786f}, {0.382f, 0.5f, 0.618f, 0.786f}}}},
      {W::Wave3, "TfrmEOW3", "End of Wave 3  Price Projections", "Wave 3",
       {{"App W1", "FibWave3AppW1", false, {1.0f, 1.618f}, {1.0f, 1.618f, 2.618f}},
        {"Ret W2", "FibWave3RetW2", false, {1.618f, 2.618f}, {1.618f, 2.618f, 4.236f}}}},
      {W::Wave4, "TfrmEOW4", "End of Wave 4 Price Projections", "Wave 4",
       {{"Ret W3", "FibWave4RetW3", false, {0.382f, 0.5f}, {0.382f, 0.5f, 0.618f}},
        {"App W2", "FibWave4AppW2", false, {1.0f}, {0.618f, 1.0f, 1.618f}},
        {"Ret W1-3", "FibWave4RetW1_3", true, {0.236f, 0.382f, 0.5f},
         {0.236f, 0.382f, 0.5f, 0.618f}}}},
      {W::Wave5, "TfrmEOW5", "End of Wave 5 Price Projections", "Wave 5",
       {{"App W1", "FibWave5AppW1", false, {1.0f}, {1.0f, 1.618f}},
        {"App W1-3", "FibWave5AppW1_3", false, {0.382f, 0.618f}, {0.382f, 0.618f, 1.0f}},
        {"Ret W4", "FibWave5RetW4", false, {1.272f, 1.618f}, {1.272f, 1.618f, 2.618f}},
        {"3-5 Ret 2", "FibWave3_5RetW2", false, {2.618f, 4.236f}, {2.618f, 4.236f}}}},
      {W::WaveC, "TfrmEOWc", "End of Wave C Price Projections", "Wave C",
       {{"App WA", "FibWaveCAppWA", false, {0.618f, 1.0f}, {0.618f, 1.0f, 1.618f}},
        {"Ret WB", "FibWaveCRetWB", false, {1.618f, 2.618f}, {1.272f, 1.618f, 2.618f}}}},
  };
}

constexpr float kRow16Of0236 = 0.236f;

}  // namespace

// Three decimals, so 0.5 becomes "0.500". Accept parses this text again, which means a fixed row's
// value is kept to three decimals.
std::string RatioCaption(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5.3f", static_cast<double>(value));
  return buf;
}

const std::vector<TEndOfWaveDialogSpec>& EndOfWaveDialogTable() {
  // Built once at the first call and kept until the program ends, so references into the table
  // handed out by EndOfWaveDialogSpec stay valid.
  static const std::vector<TEndOfWaveDialogSpec> table = MakeTable();
  return table;
}

const TEndOfWaveDialogSpec& EndOfWaveDialogSpec(TEndOfWaveDialogKind kind) {
  for (const TEndOfWaveDialogSpec& s : EndOfWaveDialogTable())
    if (s.Kind == kind) return s;
  throw std::out_of_range("no such end-of-wave dialog");
}

TRatioList ReadEndOfWaveRows(const std::string& section, bool from0236) {
  TRatioList list = from0236 ? TRatioList::CreateFibPriceFrom0236(section)
                             : TRatioList::CreateFibPrice(section);
  TVxDeskIni desk;
  // A section that already exists keeps its stored check marks; the table's defaults apply only
  // until the section is first written.
  if (desk.Ini().SectionExists(section)) return list;
  const TEndOfWavePageSpec* page = nullptr;
  for (const TEndOfWaveDialogSpec& dialog : EndOfWaveDialogTable())
    for (const TEndOfWavePageSpec& p : dialog.Pages)
      if (SameTextAscii(p.Section, section)) page = &p;
  if (!page) return list;
  for (int i = 0; i < std::min(list.Count(), TEndOfWavePage::kFixedRows); ++i) {
    TRatio& row = list.Items(i);
    // Each fixed row is switched on or off by whether a default lies within half a unit of the
    // third decimal. A row of 0.618 matches a default of 0.618, while 0.786 is 0.168 away from it
    // and does not.
    row.Enabled = std::any_of(page->Defaults.begin(), page->Defaults.end(), [&](float ratio) {
      return std::fabs(ratio - row.Value) < 0.0005f;
    });
  }
  return list;
}

bool TEndOfWavePage::FieldEnabled(int row) const {
  // Only the rows after the fixed ones can be edited, and on a page starting from 0.236 the last
  // row is locked too, as Accept gives it a constant value.
  return row >= kFixedRows && !(Spec->From0236 && row == kRows - 1);
}

void TEndOfWavePage::Choose(const std::vector<float>& ratios) {
  // The boxes are scratch copies that carry over only the captions; every row's check mark is then
  // replaced by the outcome.
  std::array<TRatioBox, kRows> boxes;
  for (int i = 0; i < kRows; ++i) boxes[static_cast<size_t>(i)].Caption = Captions[size_t(i)];
  CheckRatioBoxes(boxes, ratios);
  for (int i = 0; i < kRows; ++i) Checked[size_t(i)] = boxes[size_t(i)].Checked;
}

TEndOfWaveDialogModel::TEndOfWaveDialogModel(TEndOfWaveDialogKind kind)
    : spec_(EndOfWaveDialogSpec(kind)) {
  for (const TEndOfWavePageSpec& ps : spec_.Pages) {
    TEndOfWavePage page;
    page.Spec = &ps;
    page.List = ReadEndOfWaveRows(ps.Section, ps.From0236);
    // The list may hold fewer rows than the page, so the shorter count bounds the loop and the
    // remaining rows keep their initial state.
    for (int i = 0; i < std::min(page.List.Count(), TEndOfWavePage::kRows); ++i) {
      const TRatio& r = page.List.Items(i);
      page.Checked[size_t(i)] = r.Enabled;
      if (i < TEndOfWavePage::kFixedRows)
        page.Captions[size_t(i)] = RatioCaption(r.Value);
      else
        page.Fields[size_t(i)] = r.Value;
    }
    pages_.push_back(std::move(page));
  }
}

std::optional<TRefusal> TEndOfWaveDialogModel::Accept() {
  bool ok = true;
  for (TEndOfWavePage& page : pages_) {
    for (int i = 0; i < std::min(page.List.Count(), TEndOfWavePage::kRows); ++i) {
      TRatio& r = page.List.Items(i);
      r.Enabled = page.Checked[size_t(i)];
      if (i < TEndOfWavePage::kFixedRows) {
        double v;
        // A caption that does not parse leaves the row's value as it was.
        if (TryStrToFloatAnySep(page.Captions[size_t(i)], v)) r.Value = static_cast<float>(v);
      } else if (page.Spec->From0236 && i == TEndOfWavePage::kRows - 1) {
        r.Value = kRow16Of0236;
      } else {
        // An entry of 12.5 is stored as 9.999 and a negative one as 0.
        r.Value = static_cast<float>(std::clamp(page.Fields[size_t(i)], 0.0, 9.999));
      }
    }
    // The save stands before ok in the expression, so a page that fails does not stop the later
    // pages from being saved.
    ok = page.List.SaveToSection(page.Spec->Section) && ok;
  }
  if (!ok) return TRefusal{};
  return std::nullopt;
}

}  // namespace vx
