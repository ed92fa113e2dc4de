/*
 * Holds a ratio panel's rows and moves them between the edits, a section of the desk file and set
 * files; it also works out where the controls go. SetOptions rebuilds the rows and drops what was
 * loaded, so loading comes after it. LoadFromIni keeps a copy of the rows in read_, and a save
 * compares three states key by key: that copy, the rows now and the rows the file holds now.
 * Values stay text and become numbers only to be formatted or checked.
 */
#include "tools/ratiosets/RatiosPanelModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/settings/Vxdesk.h"
#include "core/text/ComUtils.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr int kCheckWidth = 13;
constexpr int kEditHeight = 21;
constexpr int kEditGap = 14;
constexpr int kColorBoxHeight = 18;
constexpr int kAllNoneWidth = 40;
constexpr int kSetButtonWidth = 70;
constexpr int kSetLabelWidth = 100;
constexpr int kInternalWidth = 122;
constexpr int kInternalHeight = 17;

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

double NumberOf(const std::string& text) {
  double v;
  return TryStrToFloatAnySep(text, v) && std::isfinite(v) ? v : 0.0;
}

}  // namespace

std::string RatioRowText(bool checked, const std::vector<std::string>& values) {
  std::string text = checked ? "1," : "0,";
  for (size_t i = 0; i < values.size(); ++i) text += (i ? "x" : "") + values[i];
  return text;
}

std::vector<std::string> StandardRatioRows(int count) {
  std::vector<std::string> rows;
  for (int n = 1; n <= count; ++n) rows.push_back(StandardRatioRow(n));
  return rows;
}

TRatiosPanelModel::TRatiosPanelModel(TRatiosPanelOptions options) { SetOptions(options); }

void TRatiosPanelModel::SetOptions(TRatiosPanelOptions options) {
  // The column count is clamped first because the rounding below divides by it. Ten rows in three
  // columns leave a remainder of 1, so 3 - 1 = 2 rows are added, making 12.
  options.ColumnCount = std::clamp(options.ColumnCount, 1, 3);
  options.RatioCount = std::max(options.RatioCount, 0);
  options.EditCount = std::max(options.EditCount, 1);
  if (options.RatioCount % options.ColumnCount)
    options.RatioCount += options.ColumnCount - options.RatioCount % options.ColumnCount;
  // A negative space keeps the one in use, so it has to be read from options_ before the next line
  // overwrites that.
  if (options.ColumnSpace < 0) options.ColumnSpace = options_.ColumnSpace;
  options_ = std::move(options);
  Rebuild();
}

void TRatiosPanelModel::Rebuild() {
  read_.reset();
  rows_.assign(static_cast<size_t>(options_.RatioCount), {});
  for (int i = 0; i < RowCount(); ++i) {
    TRatiosPanelRow& r = rows_[static_cast<size_t>(i)];
    r.Checked = i % 2 == 1;
    r.Values.assign(static_cast<size_t>(options_.EditCount), EditText("0"));
    r.Width = options_.DefaultWidth == 3 ? 3 : 1;
    r.Color = options_.DefaultColor;
  }
}

std::string TRatiosPanelModel::EditText(const std::string& text) const {
  const double v = NumberOf(text);
  if (options_.DecimalDigits <= 0) return std::to_string(std::llround(v));
  // Room for every digit of the largest double in fixed notation (a set file may hold 2e60).
  char buf[330];
  // At most 9 decimals: 309 digits, a sign, the point and 9 decimals come to 320 characters,
  // within the 330.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                               std::min(options_.DecimalDigits, 9));
  if (r.ec != std::errc()) return EditText("0");
  std::string s(buf, r.ptr);
  // A small negative value can round to zero and keep its sign: -0.0004 at three digits gives
  // "-0.000", which is shown as "0.000".
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

void TRatiosPanelModel::RowChanged() {
  if (options_.HasSets) {
    currentSet_.clear();
    return;
  }
  if (OnChange) OnChange();
}

void TRatiosPanelModel::SetChecked(int row, bool checked) {
  rows_[static_cast<size_t>(row)].Checked = checked;
  RowChanged();
}

void TRatiosPanelModel::SetValue(int row, int edit, const std::string& text) {
  rows_[static_cast<size_t>(row)].Values[static_cast<size_t>(edit)] = text;
  RowChanged();
}

// Width and colour do not go through RowChanged: they neither clear the set name nor fire
// OnChange.
void TRatiosPanelModel::SetWidth(int row, int32_t width) {
  rows_[static_cast<size_t>(row)].Width = width == 3 ? 3 : 1;
}

void TRatiosPanelModel::SetColor(int row, int32_t color) {
  rows_[static_cast<size_t>(row)].Color = color;
}

void TRatiosPanelModel::SetAll(bool checked) {
  for (int i = 0; i < RowCount(); ++i) SetChecked(i, checked);
}

namespace {

// The texts of a row's Count values in "1,4.000x1.000": past the first comma, split at "x" (a
// value finding no "x" left takes the whole rest).
std::vector<std::string> RowValueTexts(const std::string& text, size_t count) {
  const size_t comma = text.find(',');
  std::string rest = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  std::vector<std::string> values;
  for (size_t e = 0; e < count; ++e) {
    // When no "x" is left, rest is not shortened, so the next edit takes it again: "0,2.5" gives
    // two edits 2.5 each. Texts past the last edit are dropped, as the 7 in "1,4x1x7" with two
    // edits.
    const size_t x = rest.find('x');
    values.push_back(rest.substr(0, x));
    if (x != std::string::npos) rest.erase(0, x + 1);
  }
  return values;
}

}  // namespace

// Ticked when the part before the first comma is "1"; the rest gives one value per edit.
void TRatiosPanelModel::ApplyRowText(TRatiosPanelRow& row, const std::string& text) const {
  row.Checked = text.substr(0, text.find(',')) == "1";
  const std::vector<std::string> values = RowValueTexts(text, row.Values.size());
  for (size_t e = 0; e < values.size(); ++e) row.Values[e] = EditText(values[e]);
}

void TRatiosPanelModel::LoadFromIni() {
  if (options_.IniSection.empty()) return;
  TVxDeskIni ini;
  LoadFromIni(ini);
}

void TRatiosPanelModel::LoadFromIni(TVxDeskIni& ini) {
  const std::string& s = options_.IniSection;
  if (s.empty()) return;
  for (int n = 1; n <= RowCount(); ++n) {
    const std::vector<std::string>& defaults = options_.DefaultRows;
    const std::string def =
        n <= static_cast<int>(defaults.size()) ? defaults[size_t(n - 1)] : "0,0";
    std::string text = ini.ReadString(s, Key("R", n), def);
    // "1," and shorter leave the row as it was, width and colour included.
    if (text.size() <= 2) continue;
    // A row, width or colour that is no number the row holds is named by the tool's reading,
    // which then draws with the default: the row shows that default, and OK keeps it.
    if (!RowTextReads(text)) text = def;
    TRatiosPanelRow& row = rows_[static_cast<size_t>(n - 1)];
    // Tick and values both come from this text, so a default standing in for an unreadable text
    // brings its own tick: stored "1,abc" with default "0,0.618" loads as an unticked 0.618.
    ApplyRowText(row, text);
    // Read even when the panel has no control for them; RowKeys then leaves their keys out, so a
    // save does not touch them.
    row.Width = ini.ReadRowWidth(s, n, options_.DefaultWidth) == 3 ? 3 : 1;
    row.Color = ini.ReadRowColor(s, n, options_.DefaultColor);
    RowChanged();
  }
  read_ = rows_;
}

bool TRatiosPanelModel::SaveToIni() {
  if (options_.IniSection.empty()) return true;
  // Held from before the comparison until after Commit, so that nobody who takes the same lock can
  // change the file in between.
  TDeskFileLock lock;
  TVxDeskIni ini;
  const std::optional<std::vector<bool>> which = KeysToWrite(ini);
  // One stale key refuses the whole save, before anything is handed to ini.
  if (!which) return DoneOrTold(StaleRefusal());
  const std::vector<std::pair<std::string, std::string>> keys = RowKeys(rows_);
  for (size_t i = 0; i < keys.size(); ++i)
    if ((*which)[i]) ini.WriteString(options_.IniSection, keys[i].first, keys[i].second);
  if (!DoneOrTold(ini.Commit())) return false;
  // Moves on only after a successful Commit. A key left to another program keeps this panel's
  // older text here, so the next save finds it changed there again and still leaves it alone.
  read_ = rows_;
  return true;
}

bool TRatiosPanelModel::CheckAgainstStored() const {
  if (options_.IniSection.empty()) return true;
  TVxDeskIni ini;
  return KeysToWrite(ini) || DoneOrTold(StaleRefusal());
}

TRefusal TRatiosPanelModel::StaleRefusal() const {
  return TRefusal{
      ChangedElsewhereText("The section [" + options_.IniSection + "] of " + GetDeskIniName())};
}

std::vector<std::pair<std::string, std::string>> TRatiosPanelModel::RowKeys(
    const std::vector<TRatiosPanelRow>& rows) const {
  // The order depends only on the controls and the row count: with both controls, row 1 gives
  // indexes 0 to 2 and row 2 gives 3 to 5. KeysToWrite relies on this to compare its lists index
  // by index.
  std::vector<std::pair<std::string, std::string>> keys;
  for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
    const TRatiosPanelRow& row = rows[static_cast<size_t>(n - 1)];
    keys.emplace_back(Key("R", n), RatioRowText(row.Checked, row.Values));
    if (options_.HasWidthControl) keys.emplace_back(Key("Width", n), row.Width == 3 ? "3" : "1");
    if (options_.HasColorControl) keys.emplace_back(Key("Color", n), std::to_string(row.Color));
  }
  return keys;
}

std::optional<std::vector<bool>> TRatiosPanelModel::KeysToWrite(TVxDeskIni& ini) const {
  const std::vector<std::pair<std::string, std::string>> ours = RowKeys(rows_);
  // With no rows to compare by, every key is written and no clash is looked for.
  if (!read_ || read_->size() != rows_.size()) return std::vector<bool>(ours.size(), true);
  // The rows stored now, read as this panel reads them.
  TRatiosPanelModel stored(options_);
  // The same options format both sides alike: at three digits a stored "1,4" equals the panel's
  // "1,4.000". This model has no OnChange, so loading it notifies nobody.
  stored.LoadFromIni(ini);
  const auto was = RowKeys(*read_), is = RowKeys(stored.rows_);
  std::vector<bool> which;
  for (size_t i = 0; i < ours.size(); ++i) {
    // Say a row was read as "0,0.500". If it is now "1,0.786" here and "1,0.250" in the file, the
    // save is refused; if both became "1,0.786", it is written. A key neither side changed is
    // written too, which puts defaults and formatted values into the file.
    const bool mine = ours[i].second != was[i].second, theirs = is[i].second != was[i].second;
    if (mine && theirs && ours[i].second != is[i].second) return std::nullopt;
    // A key another program changed that this panel did not stays as that program left it.
    which.push_back(mine || !theirs);
  }
  return which;
}

std::vector<TRatioSetRow> TRatiosPanelModel::SetRows() const {
  std::vector<TRatioSetRow> rows;
  for (const TRatiosPanelRow& r : rows_) {
    TRatioSetRow s;
    s.Selected = r.Checked;
    s.Values = r.Values;
    s.Width = r.Width;
    s.Color = r.Color;
    rows.push_back(std::move(s));
  }
  return rows;
}

void TRatiosPanelModel::WriteSetFile(const std::string& path) const {
  WriteRatioSetFile(path, SetRows(), options_.HasWidthControl, options_.HasColorControl);
}

bool TRatiosPanelModel::ReadSetFile(const std::string& path) {
  TRatioSetFile file;
  std::string why;
  switch (ReadRatioSetFile(path, options_.EditCount, file, &why)) {
    case TRatioSetRead::Unreadable:
    case TRatioSetRead::NoSet:
      // Any other file taken for a set would leave the rows as they were, and say nothing.
      ShowMessageBox(UnableToOpenText(path, why));
      return false;
    case TRatioSetRead::Missing:
      return false;
    case TRatioSetRead::Read:
      break;
  }
  if (const std::string left = LeftOutOfSetText(path, file); !left.empty()) ShowMessageBox(left);
  // The shorter list decides: panel rows past the file's keep their state, and file rows past the
  // panel's are dropped.
  const size_t n = std::min(file.Rows.size(), rows_.size());
  for (size_t i = 0; i < n; ++i) {
    const TRatioSetRow& from = file.Rows[i];
    TRatiosPanelRow& row = rows_[i];
    row.Checked = from.Selected;
    for (size_t e = 0; e < row.Values.size() && e < from.Values.size(); ++e)
      row.Values[e] = EditText(from.Values[e]);
    if (options_.HasWidthControl) row.Width = from.Width == 3 ? 3 : 1;
    if (options_.HasColorControl) row.Color = from.Color;
    RowChanged();
  }
  return true;
}

bool TRatiosPanelModel::RowTextReads(const std::string& text) const {
  for (const std::string& value : RowValueTexts(text, size_t(std::max(options_.EditCount, 0)))) {
    double v;
    // The value must also be finite as a float: 1e39 parses as a double but is too large for a
    // float, so the row text is refused.
    if (!TryStrToFloatAnySep(value, v) || !std::isfinite(static_cast<float>(v))) return false;
  }
  return true;
}

std::optional<TRatiosPanelModel::TAbove> TRatiosPanelModel::RowAbove(int first, int last,
                                                                     double maximum) const {
  for (int i = std::max(first, 0); i <= last && i < RowCount(); ++i) {
    const TRatiosPanelRow& row = rows_[static_cast<size_t>(i)];
    if (!row.Checked) continue;
    for (size_t e = 0; e < row.Values.size(); ++e)
      if (NumberOf(row.Values[e]) > maximum) return TAbove{i, static_cast<int>(e)};
  }
  return std::nullopt;
}

TNumberRange TRatiosPanelModel::ValueRange() const {
  if (options_.DecimalDigits <= 0) return {1, 999999, true};
  return {0, 999999.999, false, true, std::min(options_.DecimalDigits, 3)};
}

std::string TRatiosPanelModel::WidestText() const {
  return options_.DecimalDigits <= 0 ? "999999" : EditText("999999.999");
}

// Rows are tried from the top, and the first refusal ends the search. The text itself is checked
// rather than NumberOf's result, which would turn a non-number into 0.
std::optional<TRatiosPanelModel::TUnusable> TRatiosPanelModel::UnusableRow() const {
  const TNumberRange range = ValueRange();
  for (int i = 0; i < RowCount(); ++i) {
    const TRatiosPanelRow& row = rows_[static_cast<size_t>(i)];
    if (!row.Checked) continue;
    for (size_t e = 0; e < row.Values.size(); ++e) {
      std::string field = "Row " + std::to_string(i + 1);
      if (row.Values.size() > 1) field += e == 0 ? ", first number" : ", second number";
      if (auto message = NumberFieldRefusal(field, row.Values[e], range))
        return TUnusable{i, static_cast<int>(e), std::move(*message)};
    }
  }
  return std::nullopt;
}

TRatiosPanelLayout TRatiosPanelModel::Layout() const {
  const TRatiosPanelOptions& o = options_;
  TRatiosPanelLayout l;
  // SetOptions made the count a multiple of the columns, so this divides evenly. With no rows it
  // is 1, which keeps one row's height in the panel.
  const int rowsPerColumn = std::max(o.RatioCount / o.ColumnCount, 1);
  const int editsWidth = o.EditCount * o.EditWidth + (o.EditCount - 1) * kEditGap;
  // The fixed part adds up what the loop below places: tick 13 + gap 5 = 18, and with the toggle
  // another 5 + 19, making 42.
  const int rowWidth = editsWidth + (o.HasWidthControl ? 42 : 18) +
                       (o.HasColorControl ? o.EditWidth + 5 : 0);
  for (int i = 0; i < RowCount(); ++i) {
    // Rows run down one column before the next begins. With 18 rows in 3 columns, row index 5 is
    // sixth in column 0, and index 6 is first in column 1 (k = 7 % 6 = 1).
    const int column = i / rowsPerColumn;
    const int k = (i + 1) % rowsPerColumn == 0 ? rowsPerColumn : (i + 1) % rowsPerColumn;
    const int x = column * (rowWidth + o.ColumnSpace) + o.SideMargin;
    const int centre = o.TopMargin + k * kRowHeight - 16;
    TRatiosPanelLayout::Row r;
    r.Check = {x, centre - 7, kCheckWidth, 15};
    int ex = x + kCheckWidth + 5;
    for (int e = 0; e < o.EditCount; ++e) {
      if (e) {
        r.Crosses.push_back({ex, centre - 7, kEditGap, 15});
        ex += kEditGap;
      }
      r.Edits.push_back({ex, centre - kEditHeight / 2, o.EditWidth, kEditHeight});
      ex += o.EditWidth;
    }
    if (o.HasWidthControl) {
      r.WidthToggle = {ex + 5, centre - kEditHeight / 2, kWidthToggleWidth, kEditHeight};
      ex += 5 + kWidthToggleWidth;
    }
    if (o.HasColorControl) r.ColorBox = {ex + 5, centre - kColorBoxHeight / 2, o.EditWidth,
                                         kColorBoxHeight};
    l.Rows.push_back(std::move(r));
  }
  int width = o.ColumnCount * rowWidth + 2 * o.SideMargin + (o.ColumnCount - 1) * o.ColumnSpace;
  int height = rowsPerColumn * kRowHeight + o.TopMargin + o.TopMargin / 2;
  // The buttons take a line under the rows.
  const int top = o.TopMargin + rowsPerColumn * kRowHeight;
  int bx = o.SideMargin;
  const bool buttons = o.HasAllNoneButtons || o.HasSets;
  if (o.HasAllNoneButtons) {
    l.All = {bx, top, kAllNoneWidth, kButtonHeight};
    l.None = {bx + kAllNoneWidth + 5, top, kAllNoneWidth, kButtonHeight};
    bx += 2 * (kAllNoneWidth + 5);
  }
  if (o.HasSets) {
    l.SaveSet = {bx, top, kSetButtonWidth, kButtonHeight};
    l.LoadSet = {bx + kSetButtonWidth + 5, top, kSetButtonWidth, kButtonHeight};
    l.SetLabel = {bx + 2 * (kSetButtonWidth + 5) + 5, top, kSetLabelWidth, kButtonHeight};
    bx = l.SetLabel.Left + kSetLabelWidth;
  }
  int bottom = buttons ? top + kButtonHeight : top - kRowHeight + 10;
  // The box lines up with the last row's tick, so it stands under the last column. Without rows
  // there is nothing to line up with, and its rectangle stays empty.
  if (o.HasInternal && !l.Rows.empty()) {
    l.Internal = {l.Rows.back().Check.Left, bottom + 5, kInternalWidth, kInternalHeight};
    bottom = l.Internal.Top + kInternalHeight;
  }
  // The button line can be wider than the rows. With a side margin of 10 and both button groups,
  // the label starts at 10 + 90 + 155 = 255 and ends at 355, so the panel is at least 365 wide.
  if (buttons) width = std::max(width, bx + o.SideMargin);
  height = std::max(height, bottom + o.TopMargin / 2);
  l.Width = width;
  l.Height = height;
  return l;
}

}  // namespace vx
