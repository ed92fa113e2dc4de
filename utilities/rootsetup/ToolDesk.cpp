/*
 * Writes the first settings file of the drawing tools, one ini section per tool, from the tools'
 * own default rows. A row is a text such as "0,0.618", where the leading digit is the tick and the
 * rest is the value. LayOutToolDesk picks the rows and the rule for ticking them, and TDeskWriter
 * turns them into numbered keys. Everything goes through one IniFile, which is flushed once at the
 * end.
 */
#include "utilities/rootsetup/ToolDesk.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "core/settings/Vxdesk.h"
#include "core/text/ComUtils.h"
#include "platform/ini/IniFile.h"
#include "tools/fibprice/EndOfWaveDialogModel.h"

namespace vx {

namespace {

// A default row text "0,value" made "1,value" (ticked).
std::string Ticked(const std::string& row) { return "1" + row.substr(1); }

// Whether a row's value is zero ("0,0.000", "0,  0.0", "0,1x0" for Gann).
bool IsZeroRow(const std::string& row) {
  // Skips the tick and the comma, so a row needs at least two characters or substr throws.
  // "0,0.000" leaves "0.000", which holds nothing but zeros and dots and counts as zero; in
  // "0,0.618" the 6 is found, so it does not.
  const std::string value = row.substr(2);
  // The Gann form needs its own test, because its 1 and x would pass for a real value below.
  if (value == "1x0") return true;
  return value.find_first_not_of(" 0.") == std::string::npos;
}

// Holds only a reference, so the IniFile must outlive the writer.
struct TDeskWriter {
  IniFile& Ini;

  // The rows of a section: those Tick chooses ticked, in Color where it is not 0.
  void Rows(const std::string& section, const std::vector<std::string>& rows,
            const std::function<bool(int n, const std::string& row)>& tick, int32_t color = 0) {
    // Rows count from 1, both in the keys (R1, R2, ...) and in the number handed to tick.
    for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
      const std::string& row = rows[static_cast<size_t>(n - 1)];
      // A zero row stays unticked whatever the rule says, even under AllRows; tick is not called
      // for it.
      const bool on = !IsZeroRow(row) && tick(n, row);
      Ini.WriteString(section, "R" + std::to_string(n), on ? Ticked(row) : row);
      // Only ticked rows get a colour key, so a row left off has none in the file.
      if (on && color != 0) Ini.WriteInteger(section, "Color" + std::to_string(n), color);
    }
  }
  void AllRows(const std::string& section, const std::vector<std::string>& rows,
               int32_t color = 0) {
    Rows(section, rows, [](int, const std::string&) { return true; }, color);
  }
};

std::vector<std::string> StandardRows(int count) {
  std::vector<std::string> rows;
  for (int n = 1; n <= count; ++n) rows.push_back(StandardRatioRow(n));
  return rows;
}

// The standard table repeats 4.236 after its ninth row: each value is ticked once.
bool FirstNine(int n, const std::string&) { return n <= 9; }

constexpr int32_t kRetColor = 16711680, kAppColor = 255, kExpColor = 32768;

}  // namespace

bool LayOutToolDesk(const std::string& Path) {
  std::error_code ec;
  // An empty file is treated as new and filled. If the size of an existing file cannot be read,
  // file_size returns a nonzero value, so the file is left alone.
  if (std::filesystem::exists(Path, ec) && std::filesystem::file_size(Path, ec) != 0) return false;
  IniFile ini(Path);
  TDeskWriter desk{ini};
  desk.AllRows(kFibPriceRetSection, FibPriceDefaultRows(), kRetColor);
  desk.AllRows(kAutoFibPriceRetSection, FibPriceDefaultRows(), kRetColor);
  desk.AllRows(kFibPriceAppSection, FibPriceDefaultRows(), kAppColor);
  desk.AllRows(kAutoFibPriceAppSection, FibPriceDefaultRows(), kAppColor);
  desk.AllRows(kFibPriceExpSection, FibPriceDefaultRows(), kExpColor);
  // Each end-of-wave page as its "Defaults" button leaves it.
  for (const TEndOfWaveDialogSpec& dialog : EndOfWaveDialogTable())
    for (const TEndOfWavePageSpec& page : dialog.Pages)
      desk.Rows(page.Section, page.From0236 ? FibPriceFrom0236DefaultRows() : FibPriceDefaultRows(),
                [&page](int n, const std::string& row) {
                  // Rows past the fixed ones are still written, but unticked.
                  if (n > TEndOfWavePage::kFixedRows) return false;
                  double value = 0;
                  TryStrToFloatAnySep(row.substr(2), value);
                  // Compares captions rather than numbers, so a value parsed from text and a float
                  // constant match when they display alike, whatever their last binary digits.
                  const std::string caption = RatioCaption(static_cast<float>(value));
                  for (const float ratio : page.Defaults)
                    if (RatioCaption(ratio) == caption) return true;
                  return false;
                });
  desk.AllRows("GannOptions", GannDefaultRows());
  // All 18 rows are written, but rows 10 to 18 stay unticked.
  desk.Rows(kTime2Section, StandardRows(18), FirstNine);
  desk.Rows(kTime3Section, StandardRows(18), FirstNine);
  for (const char* section :
       {"FibTimeAutoHHLLRatios", "FibTimeAutoRETRatios", "FibTimeAutoAPPRatios"})
    desk.AllRows(section, StandardRows(5));
  desk.AllRows("PricePctRatios", PricePercentDefaultRows());
  desk.AllRows("RetAngleRatios", RangeAngleDefaultRows());
  desk.AllRows("CDTimeCounts", TimeCountDefaultRows(), 32768);
  desk.AllRows("TDTimeCounts", TimeCountDefaultRows(), 16711680);
  desk.AllRows("PriceCounts", PriceCountDefaultRows(), 16711680);
  ini.WriteString("BarLabelOptions", "Date", "Yes");
  ini.WriteString("BarLabelOptions", "Price", "Yes");
  ini.UpdateFile();
  // True tells the caller that a file was written, which it then reports.
  return true;
}

}  // namespace vx
