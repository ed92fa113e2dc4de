/*
 * Turns a menu pick into a study on a pane: the caption yields the title, the catalogue makes the
 * study, the pane takes ownership, then the options are edited and the bars scanned. Two scope
 * guards cover the early returns and exceptions, one lending the options file and one pairing the
 * cursor calls.
 */
#include "core/studies/SetupStudyCommand.h"

#include "core/studies/StudyCatalogue.h"
#include "core/studies/Studies.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// The study-options access of one command; given back on every path. The study is told first,
// so it keeps no pointer to it afterwards and later runs keep the options it read.
class TOptionsAccess {
 public:
  TOptionsAccess(const std::string& deskIniFile, IStudyPane& pane)
      : ini_(std::make_unique<TVxIniFile>("StudyOptions", deskIniFile)), pane_(pane) {}
  ~TOptionsAccess() {
    // The cast gives null for an empty pane and for a study without options; comparing the
    // pointers leaves a study bound to another ini alone.
    if (auto* s = dynamic_cast<TOptionStudy*>(pane_.Study()); s && s->Ini == ini_.get())
      s->SetIni(nullptr);
  }
  TOptionsAccess(const TOptionsAccess&) = delete;
  TOptionsAccess& operator=(const TOptionsAccess&) = delete;
  TVxIniFile* Get() const { return ini_.get(); }

 private:
  std::unique_ptr<TVxIniFile> ini_;
  IStudyPane& pane_;
};

class TBusyGuard {
 public:
  explicit TBusyGuard(const TBusyCursor& cursor) : cursor_(cursor) {
    // Either function may be empty, and calling an empty std::function would throw.
    if (cursor_.On) cursor_.On();
  }
  ~TBusyGuard() {
    if (cursor_.Off) cursor_.Off();
  }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

 private:
  const TBusyCursor& cursor_;
};

// Without the cast, characters above 127 would be negative where char is signed and would count as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string StudyTitleOfCaption(const std::string& caption) {
  std::string t = caption.substr(0, caption.find('-'));
  size_t b = 0, e = t.size();
  while (b < e && IsBlank(t[b])) ++b;
  while (e > b && IsBlank(t[e - 1])) --e;
  std::string out;
  for (size_t i = b; i < e; ++i)
    if (t[i] != '&') out += t[i];
  return out;
}

std::string StudyStatusText(const std::string& title, const std::string& code, bool ran,
                            bool hasHits, bool fromLastPivot) {
  if (hasHits) return title;
  if (!ran) return {};
  return (code.empty() ? title : code) + ": no hits" + (fromLastPivot ? " from the last pivot" : "");
}

TSetupStudyResult RunSetupStudy(int tag, const std::string& caption, IStudyPane* pane,
                                const TStudyCatalogue& catalogue, const std::string& deskIniFile,
                                QWidget* owner, const TBusyCursor& cursor) {
  if (!pane) return TSetupStudyResult::NoPane;
  const std::string title = StudyTitleOfCaption(caption);
  // Declared before the busy guard and so destroyed after it: the study still has its ini during
  // the scan, when an accepted dialog's options are loaded.
  TOptionsAccess options(deskIniFile, *pane);
  pane->ReplaceStudy(title);
  std::unique_ptr<TStudy> made = catalogue.Create(tag, options.Get());
  if (!made) return TSetupStudyResult::NoClass;
  pane->SetStudy(std::move(made));
  TStudy* study = pane->Study();
  const TStudyCatalogueRow* row = TStudyCatalogue::Find(tag);
  const bool formula = row && row->ClassName == kFormulaStudyClass;
  // A study without a form skips the dialog, because the base EditOptions answers false for it and
  // that would read as cancelled. The formula class is asked even without a form.
  if ((study->OptionsFormClass || formula) && !study->EditOptions(owner))
    return TSetupStudyResult::Cancelled;
  TBusyGuard busy(cursor);
  pane->RunStudy();
  pane->Repaint();
  return TSetupStudyResult::Run;
}

}  // namespace vx
