/*
 * Keeps the portfolio table's rows in memory with one of them current, and carries out a confirmed
 * deletion. Reload fills the rows and settles the current one; a TVXPortfolio built from the list
 * copies that row's number and name. Deleting changes the tables and not the list, so the list
 * still holds the deleted portfolio until Reload runs again.
 */
#include "portfolio/PortfolioList.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"
#include "portfolio/BusyNote.h"
#include "portfolio/PortfolioRec.h"

namespace vx {

namespace {

std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string PortfolioCaption(const std::string& Name) {
  return "Portfolio - [" + TrimBlanks(Name) + "]";
}

bool IsScanCommandLine(const std::vector<std::string>& Arguments) {
  return Arguments.size() >= 2 && Arguments[1] == "SCAN";
}

std::string TPortfolioList::Reload() {
  // Taken before the rows are cleared, since CurrentNo looks into them. With portfolio 7 current,
  // the loop below finds 7 again wherever its name now sorts; if it is gone, the first row becomes
  // current.
  const int32_t keep = CurrentNo();
  rows_.clear();
  current_ = -1;
  std::string error;
  try {
    DataSet ds = OpenTable("Portfols.cds");
    ds.SetIndexFieldName("Name");
    Field& number = ds.FieldByName("PortfolioNo");
    Field& name = ds.FieldByName("Name");
    for (ds.First(); !ds.Eof(); ds.Next()) rows_.push_back({number.AsInteger(), name.AsString()});
  } catch (const std::exception& e) {
    // Rows read before the failure are dropped too, so the list is never a partial one.
    rows_.clear();
    error = e.what();
  }
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].PortfolioNo == keep) current_ = int(i);
  if (current_ < 0 && !rows_.empty()) current_ = 0;
  return error;
}

void TPortfolioList::SetCurrent(int Row) {
  // Any other row is ignored, which keeps current_ a valid index whenever it is not -1.
  if (Row >= 0 && Row < int(rows_.size())) current_ = Row;
}

int32_t TPortfolioList::CurrentNo() const {
  return current_ >= 0 ? rows_[std::size_t(current_)].PortfolioNo : 0;
}

std::string TPortfolioList::CurrentName() const {
  return current_ >= 0 ? rows_[std::size_t(current_)].Name : std::string();
}

std::string DeletePortfolioQuestion(const std::string& Name) {
  return "Do you want to delete the portfolio \"" + Name + "\"" + MessageLineBreak +
         "and all of its work spaces, swing files, etc. ?";
}

bool TVXPortfolio::DeleteWithConfirmation(IBusyNotes* Notes) {
  if (PortfolioNo <= 0) {
    ShowMessageBox("No portfolio is selected");
    return true;
  }
  if (ShowMessageDialog(DeletePortfolioQuestion(Name), mtConfirmation,
                        mbYes | mbNo | mbSafeDefault) != mrYes)
    return false;
  TPortfolio portfolio = TPortfolio::Create(PortfolioNo);
  TBusyNote note(Notes, "Deleting all charts in your portfolio." + MessageLineBreak +
                            "This may take a few minutes for large portfolios.");
  portfolio.Record.Delete();
  return true;
}

}  // namespace vx
