// The rows of a ratio set-up panel without its window: per row a tick, one or more value texts
// (as the row's edits show them), a line width (1 or 3) and a colour; the panel's properties and
// the layout they give; reading and writing the rows of the panel's section of the desk file and
// of ratio-set files. Every option dialog of a ratio or count tool embeds one; the panel with sets
// keeps the current set's name, which any row change clears.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services/Refusal.h"
#include "core/text/NumberField.h"
#include "tools/ratiosets/RatioSetFile.h"

namespace vx {

class TVxDeskIni;

struct TRatiosPanelOptions {
  int RatioCount = 1;
  int EditCount = 1;
  int ColumnCount = 1;  // 1 to 3
  int ColumnSpace = 10;
  int EditWidth = 50;
  int32_t DefaultColor = 0;
  int DefaultWidth = 1;
  std::string IniSection;  // empty: no loading or saving
  double MaxValue = 0, MinValue = 0;  // kept, not enforced
  bool HasColorControl = false;
  bool HasWidthControl = false;
  int TopMargin = 20;
  int SideMargin = 10;
  bool AutoSize = true;
  int DecimalDigits = 0;  // 0: whole numbers; else decimals shown with that many digits
  bool HasAllNoneButtons = false;
  // The variants: "&Save Set", "&Load Set" and the current set's label; and the "Use as
  // internal ratios" box.
  bool HasSets = false;
  std::string FileExtension;  // the set files' extension, without the dot
  bool HasInternal = false;
  // What a row reads as when its R<n> key is missing: the row texts the tool itself falls back
  // on, so that a fresh desk shows (and OK keeps) the rows the tool draws with. Rows past these,
  // or every row when there are none, read as unticked zeros.
  std::vector<std::string> DefaultRows;
};

struct TRatiosPanelRow {
  bool Checked = false;
  std::vector<std::string> Values;
  int32_t Width = 1;
  int32_t Color = 0;
  bool operator==(const TRatiosPanelRow&) const = default;
};

// Where the panel's controls go, in pixels of the panel.
struct TPanelRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
struct TRatiosPanelLayout {
  struct Row {
    TPanelRect Check;
    std::vector<TPanelRect> Edits;
    std::vector<TPanelRect> Crosses;  // the " x " labels between two edits
    TPanelRect WidthToggle, ColorBox;  // empty when the panel has none
  };
  std::vector<Row> Rows;
  TPanelRect All, None, SaveSet, LoadSet, SetLabel, Internal;
  int Width = 0, Height = 0;
};

class TRatiosPanelModel {
 public:
  static constexpr int kRowHeight = 25;
  static constexpr int kButtonHeight = 21;
  static constexpr int kWidthToggleWidth = 19;

  explicit TRatiosPanelModel(TRatiosPanelOptions options = {});

  const TRatiosPanelOptions& Options() const { return options_; }
  // New properties rebuild every row (rows 2, 4, 6, ... ticked, values 0); the row count is
  // rounded up to a multiple of the column count.
  void SetOptions(TRatiosPanelOptions options);
  // Wider (or narrower) edits for a font that needs them; the rows stay as they are.
  void SetEditWidth(int width) { options_.EditWidth = width; }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TRatiosPanelRow& Row(int i) const { return rows_[static_cast<size_t>(i)]; }

  // ---- Changes of the user (each tick or value is a row change) ----
  void SetChecked(int row, bool checked);
  void SetValue(int row, int edit, const std::string& text);
  void SetWidth(int row, int32_t width);  // 3 when 3, else 1
  void SetColor(int row, int32_t color);
  void SetAll(bool checked);

  // ---- The desk file and set files ----
  void LoadFromIni();
  void LoadFromIni(TVxDeskIni& ini);
  // False when nothing was written (the user was told why). Rows read from the file are saved
  // against what it holds then: the keys of the rows (tick and values, width, colour) changed
  // here since they were read (or last saved) are written, the others keep what another
  // program saved meanwhile; a key both changed, each its own way, is told and nothing is
  // written.
  bool SaveToIni();
  // Whether SaveToIni would write (true) or find a key both changed (false, after the message).
  // A dialog that writes other keys first asks this beforehand, holding the file's lock
  // (TDeskFileLock) over the question and the saves.
  bool CheckAgainstStored() const;
  // The rows in the set file form.
  std::vector<TRatioSetRow> SetRows() const;
  void WriteSetFile(const std::string& path) const;  // throws std::runtime_error
  // Nothing for a missing file or one without "set"; the "Unable to open" message for one that
  // does not read. True when rows were read.
  bool ReadSetFile(const std::string& path);

  // The first ticked row among First..Last (0-based, both included) holding a value above
  // Maximum, with the edit; none when every such row is within it.
  struct TAbove {
    int Row, Edit;
  };
  std::optional<TAbove> RowAbove(int first, int last, double maximum) const;

  // What an edit takes: a number above 0 up to 999999.999 (whole-number panels: from 1 to
  // 999999); no tool draws a row of 0 or below. The widest such value as an edit shows it.
  TNumberRange ValueRange() const;
  std::string WidestText() const;
  // The first ticked row with an edit outside that range, and the message naming it ("Row 3: -1.5
  // is out of range; ..."); none when every ticked row can be drawn.
  struct TUnusable {
    int Row, Edit;
    std::string Message;
  };
  std::optional<TUnusable> UnusableRow() const;

  // ---- The variants ----
  const std::string& CurrentSetName() const { return currentSet_; }
  void SetCurrentSetName(const std::string& name) { currentSet_ = name; }
  bool UseInternal = false;
  // The rows of the internal ratios: the last six.
  bool IsInternalRow(int row) const { return row >= RowCount() - 6; }

  // Fired on every row change of a panel without sets (a panel with sets clears its label
  // instead).
  std::function<void()> OnChange;

  TRatiosPanelLayout Layout() const;
  // The text an edit shows for a typed or stored value: a number with DecimalDigits decimals
  // ('.'), a whole number for whole-number panels; text that is no number reads as 0.
  std::string EditText(const std::string& text) const;

 private:
  void RowChanged();
  void Rebuild();
  // The keys the rows are written under, row by row, with their texts.
  std::vector<std::pair<std::string, std::string>> RowKeys(
      const std::vector<TRatiosPanelRow>& rows) const;
  // Of RowKeys(rows), those a save writes against what the file holds now; none when a key
  // both changed is stale.
  std::optional<std::vector<bool>> KeysToWrite(TVxDeskIni& ini) const;
  TRefusal StaleRefusal() const;
  void ApplyRowText(TRatiosPanelRow& row, const std::string& text) const;
  // Every value ApplyRowText finds in the row text is a number.
  bool RowTextReads(const std::string& text) const;

  TRatiosPanelOptions options_;
  std::vector<TRatiosPanelRow> rows_;
  // The rows as the desk file held them when they were read or last saved; none before a read.
  std::optional<std::vector<TRatiosPanelRow>> read_;
  std::string currentSet_ = "None";
};

// The standard row texts 1 .. Count ("0,0.382" ... "0,4.236", then "0,4.236").
std::vector<std::string> StandardRatioRows(int count);

// "R1=1,4.000x1.000": the tick and the edit texts of a row text as the panel stores them.
std::string RatioRowText(bool checked, const std::vector<std::string>& values);

}  // namespace vx
