/*
 * Stores each histogram as a header row in HISTGRMS.cds plus rows in a second table, joined by
 * HistogramNumber. A save writes the header first, then hands the opened second table to a
 * callback; SaveHistogram supplies the callback for dated scores. Saving and replacing are
 * separate steps: a caller passes the number a save returned to DeleteReplacedHistograms as the
 * one to keep. Saving and replacing hold a lock on the database folder, while the listing and the
 * count take none themselves.
 */
#include "tools/reports/StoredHistograms.h"

#include <algorithm>

#include "core/settings/Folders.h"
#include "core/settings/NewNameRules.h"
#include "core/settings/Vxdb.h"
#include "core/text/ComUtils.h"
#include "platform/fs/PathCase.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

namespace vx {

namespace {

const char* const kHistograms = "HISTGRMS.cds";
const char* const kScores = "HstScors.cds";

// Orders by name without regard to case, a prefix before the longer name ("ab" before "abc").
// Names that differ only in case fall back to the number, so their order is fixed.
bool NameLess(const TSavedHistogram& a, const TSavedHistogram& b) {
  for (size_t i = 0; i < a.Name.size() && i < b.Name.size(); ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a.Name[i]));
    const int y = std::tolower(static_cast<unsigned char>(b.Name[i]));
    if (x != y) return x < y;
  }
  return a.Name.size() != b.Name.size() ? a.Name.size() < b.Name.size() : a.Number < b.Number;
}

}  // namespace

std::vector<TSavedHistogram> ListHistograms(int32_t chartNo, int32_t reportKind) {
  std::vector<TSavedHistogram> list;
  DataSet table = OpenTable(kHistograms);
  Field& number = table.FieldByName("HistogramNumber");
  Field& name = table.FieldByName("Name");
  Field& chart = table.FieldByName("ChartNo");
  Field& kind = table.FieldByName("ReportType");
  for (table.First(); !table.Eof(); table.Next())
    if (chart.AsInteger() == chartNo && kind.AsInteger() == reportKind)
      list.push_back({number.AsInteger(), name.AsString()});
  std::sort(list.begin(), list.end(), NameLess);
  return list;
}

int32_t SaveHistogramRows(int32_t chartNo, int32_t reportKind, const std::string& name,
                          double binWidth, const std::string& rowsTable,
                          const std::function<void(DataSet& table, int32_t number)>& writeRows) {
  TableFolderLock lock(GetDbFolder());
  // Drawn inside the lock that also covers saving the header row, so another save through here
  // cannot draw a number in between.
  const int32_t number = NextRecordNumber("HISTGRMS", "HistogramNumber");
  {
    // The block closes this table before the second one opens and before the catch below may
    // delete from the same file.
    DataSet table = OpenTable(kHistograms);
    table.Append();
    table.FieldByName("HistogramNumber").SetAsInteger(number);
    table.FieldByName("Name").SetAsString(CutText(name, kHistogramNameWidth));
    table.FieldByName("ChartNo").SetAsInteger(chartNo);
    table.FieldByName("ReportType").SetAsInteger(reportKind);
    if (reportKind == 3) table.FieldByName("CPPBinWidth").SetAsFloat(binWidth);
    table.Post();
    SaveTable(table, kHistograms);
  }
  try {
    DataSet rows = OpenTable(rowsTable);
    writeRows(rows, number);
    SaveTable(rows, rowsTable);
  } catch (...) {
    // No histogram row stays without its rows.
    try {
      // An error from this delete is swallowed, so the rethrow below passes on the one that made
      // the save fail.
      DeleteTableRowsByKey("HISTGRMS", "HistogramNumber", number);
    } catch (...) {
    }
    throw;
  }
  return number;
}

int32_t SaveHistogram(int32_t chartNo, int32_t reportKind, const std::string& name,
                      const std::vector<THistogramScore>& scores) {
  return SaveHistogramRows(chartNo, reportKind, name, 0, kScores,
                           [&scores](DataSet& table, int32_t number) {
                             Field& n = table.FieldByName("HistogramNumber");
                             Field& date = table.FieldByName("Date");
                             Field& score = table.FieldByName("Score");
                             for (const THistogramScore& s : scores) {
                               table.Append();
                               n.SetAsInteger(number);
                               date.SetAsDateTime(s.Date);
                               score.SetAsInteger(s.Score);
                               table.Post();
                             }
                           });
}

int32_t StoredScoreCount(int32_t histogramNumber) {
  DataSet table = OpenTable(kScores);
  Field& number = table.FieldByName("HistogramNumber");
  int32_t count = 0;
  // The comparison adds 1 for a match and 0 otherwise; an unknown number gives 0.
  for (table.First(); !table.Eof(); table.Next()) count += number.AsInteger() == histogramNumber;
  return count;
}

void DeleteReplacedHistograms(int32_t chartNo, int32_t reportKind, const std::string& name,
                              int32_t keepNumber) {
  TableFolderLock lock(GetDbFolder());
  const std::string typed = CutText(name, kHistogramNameWidth);
  // The loop runs over a finished list, so deleting rows does not disturb it. Both names are cut
  // to 24 characters because the stored one was cut on saving: a typed name of 30 characters still
  // finds its predecessor.
  for (const TSavedHistogram& h : ListHistograms(chartNo, reportKind))
    if (h.Number != keepNumber && SameTextAscii(CutText(h.Name, kHistogramNameWidth), typed))
      DeleteHistogram(h.Number);
}

}  // namespace vx
