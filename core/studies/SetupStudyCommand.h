// A study picked from the "Setups" menu put on the active chart: the study made from the item's
// number with its options, its options dialog, the scan of the chart's bars into hits under the
// busy cursor, and the study's title for the status bar.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;
namespace vx {

class TStudy;
class TStudyCatalogue;

// The active chart's price pane as the set-up menu uses it.
class IStudyPane {
 public:
  virtual ~IStudyPane() = default;
  // The title of the study to come; the study held and its hits are freed.
  virtual void ReplaceStudy(const std::string& title) = 0;
  // The pane owns the study from then on.
  virtual void SetStudy(std::unique_ptr<TStudy> study) = 0;
  virtual TStudy* Study() const = 0;
  // Scans the chart's real bars into hits and keeps them.
  virtual void RunStudy() = 0;
  virtual void Repaint() = 0;
};

// The busy cursor over the scan; both calls are made in pairs, also when the scan throws.
struct TBusyCursor {
  std::function<void()> On, Off;
};

// The title of a study from its menu caption: the part before the first "-" when there is one,
// blanks trimmed at both ends, every "&" removed ("   BOOM - Boomers (tm)..." gives "BOOM").
std::string StudyTitleOfCaption(const std::string& caption);

// What the status bar says of the chart's study: its title while it has hits; once a run found
// none, its code and "no hits" (a study of the swings marks only from the last pivot, and says
// so); nothing before a run or after the study was erased.
std::string StudyStatusText(const std::string& title, const std::string& code, bool ran,
                            bool hasHits, bool fromLastPivot);

enum class TSetupStudyResult {
  NoPane,     // no active chart: nothing done
  NoClass,    // the number makes no study: the pane is left without one
  Cancelled,  // the options dialog was cancelled: the study is set, not run
  Run,
};

// The menu item's command: its number (Tag) and caption; DeskIniFile is the desk settings file
// whose [StudyOptions] the study reads; Owner the options dialog's owner. An exception of the
// scan travels on after the cursor and the options access are given back.
TSetupStudyResult RunSetupStudy(int tag, const std::string& caption, IStudyPane* pane,
                                const TStudyCatalogue& catalogue, const std::string& deskIniFile,
                                QWidget* owner, const TBusyCursor& cursor);

}  // namespace vx
