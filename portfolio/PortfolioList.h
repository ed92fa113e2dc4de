// The portfolio manager's list of portfolios (the table "Portfols.cds" in name order), the
// current one, and the deletion of a portfolio after the user's confirmation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class IBusyNotes;

// "Portfolio - [" + the name without blanks around it + "]".
std::string PortfolioCaption(const std::string& Name);

// The portfolio manager runs as the scanner when the second argument of its command line (after
// the main program's window number) is exactly "SCAN".
bool IsScanCommandLine(const std::vector<std::string>& Arguments);

struct TPortfolioListRow {
  int32_t PortfolioNo = 0;
  std::string Name;
};

class TPortfolioList {
 public:
  // Reads the table again; the current row stays on the same portfolio when it is still there.
  // A table that cannot be read leaves the list empty and returns its error (empty when read).
  std::string Reload();
  const std::vector<TPortfolioListRow>& Rows() const { return rows_; }
  bool IsEmpty() const { return rows_.empty(); }
  // -1 when the list is empty.
  int Current() const { return current_; }
  void SetCurrent(int Row);
  // The current portfolio's number and name; 0 and empty when there is none.
  int32_t CurrentNo() const;
  std::string CurrentName() const;

 private:
  std::vector<TPortfolioListRow> rows_;
  int current_ = -1;
};

// The current portfolio of the list, as the delete command sees it.
class TVXPortfolio {
 public:
  TVXPortfolio(int32_t PortfolioNo, std::string Name)
      : PortfolioNo(PortfolioNo), Name(std::move(Name)) {}
  explicit TVXPortfolio(const TPortfolioList& List)
      : TVXPortfolio(List.CurrentNo(), List.CurrentName()) {}

  // Without a portfolio: "No portfolio is selected" and true. Otherwise the question; any answer
  // but Yes: false, nothing changes. Yes: the portfolio with its charts and their files is
  // deleted behind the note, and true.
  bool DeleteWithConfirmation(IBusyNotes* Notes);

  int32_t PortfolioNo;
  std::string Name;
};

// The question asked before a portfolio is deleted.
std::string DeletePortfolioQuestion(const std::string& Name);

}  // namespace vx
