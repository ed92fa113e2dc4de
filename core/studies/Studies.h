// The base of every bar-pattern study (a trading set-up): the test of one bar, the scan of a
// range of bars into hits, options kept in the desk ini file and edited in a dialog, and the
// results the tables and the price pane show.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class TChart;
class TVxIniFile;

}  // namespace vx
class QWidget;

namespace vx {

struct TStudyNameRec {
  std::string Code;         // at most 24 characters
  std::string Description;  // at most 50 characters
};

// The mark the price pane draws for a hit.
using THitCode = uint8_t;
enum : THitCode {
  hcMarkOverHigh = 0,   // fuchsia mark over the high
  hcMarkUnderLow = 1,   // fuchsia mark under the low
  hcMarkOverHigh2 = 2,  // fuchsia mark over the high
  hcCaretUnderLow = 3,  // blue caret under the low
  hcCaretOverHigh = 4,  // blue caret over the high
};

struct THit {
  int32_t BarIndex = 0;
  THitCode Code = 0;
};

// The hits of a scan, in the order they were found.
class THits {
 public:
  void Add(int32_t barIndex, THitCode code) { items_.push_back({barIndex, code}); }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const THit& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  const std::vector<THit>& Items() const { return items_; }
  // The code of the first hit on the bar; false when the bar has none.
  bool FindCode(int32_t barIndex, THitCode& code) const;
  // Bar number to the code of its first hit: the marks the price pane draws.
  std::map<int, int> FirstCodes() const;

 private:
  std::vector<THit> items_;
};

void AddHit(THits& list, int32_t barIndex, THitCode code);
// Trend 0 marks under the low (code 1), 1 over the high (code 0), 2 code 2; other trends add no
// hit.
void AddTrendHit(THits& list, int32_t barIndex, int trend);

class TStudy;

class TStudyResult {
 public:
  TStudyResult(const std::string& chartName, const std::string& studyCode);

  std::string ChartName;  // at most 24 characters
  std::string Code;       // at most 24 characters
  TStudy* Study = nullptr;
  std::string CloseText, ChangeText;  // at most 20 characters each
  std::string HighText = " ", LowText = " ";
  std::unique_ptr<THit> Hit;
  THitCode HitCode = 0;

  void SetBarTexts(TChart& chart, int bar);
  void SetPrices(TChart& chart, int bar, bool highSide, bool lowSide);
  void SetPricesFromClose(TChart& chart, int bar, bool highSide, bool lowSide);
};

// An options dialog as a study drives it (the Qt form base implements it).
class IStudyOptionsDialog {
 public:
  virtual ~IStudyOptionsDialog() = default;
  virtual void Init(TVxIniFile* ini) = 0;
  virtual void SetHelpContext(int32_t context) = 0;
  // Shows the dialog modally; true when it was closed with OK.
  virtual bool ExecuteModal() = 0;
};

// Makes a study's options dialog with the given owner; empty when the study has none.
using TOptionsFormClass = std::function<std::unique_ptr<IStudyOptionsDialog>(QWidget* owner)>;
// Passed by the scanner to learn of each result as it is made.
using TStudyResultCallback = std::function<void(TStudyResult&)>;

class TStudy {
 public:
  TStudy(const std::string& code, const std::string& description);
  explicit TStudy(const TStudyNameRec& name);
  virtual ~TStudy() = default;
  TStudy(const TStudy&) = delete;
  TStudy& operator=(const TStudy&) = delete;

  TOptionsFormClass OptionsFormClass;
  std::string Code;
  std::string Description;
  bool Enabled = true;
  bool HighSide = false, LowSide = false;
  int32_t HelpContext = 0;
  // Set by the day studies, which read the chart's swings: the price pane runs such a study again
  // whenever the bars (and with them the swings) change.
  bool NeedsSwings = false;

  virtual bool ShowOptions(QWidget* owner);
  // A fitting bar gives a new result (HighSide and LowSide set for it); nullptr otherwise.
  virtual std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                                 const TStudyResultCallback& onResult = {}) = 0;
  virtual bool EditOptions(QWidget* owner);
  // Clears hits, then adds per fitting bar a copy of the result's own hit (when it has one) and a
  // hit with the result's code. Returns the number of hits.
  virtual int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits);

  THitCode GetHitCode() const { return HighSide ? 2 : 1; }

 protected:
  void Init(const std::string& code, const std::string& description);
};

// A study whose options live in a section of the desk ini file.
class TOptionStudy : public TStudy {
 public:
  TOptionStudy(TVxIniFile* ini, TOptionsFormClass optionsFormClass, const TStudyNameRec& name);
  TOptionStudy(TVxIniFile* ini, TOptionsFormClass optionsFormClass, const TStudyNameRec& name,
               int32_t helpContext);

  TVxIniFile* Ini = nullptr;  // not owned
  bool ReloadOptions = false;

  void SetIni(TVxIniFile* ini);
  // Clears the sides and reloads the options after an OK in the dialog; every Evaluate and Scan
  // of an option study starts with it.
  void PrepareEvaluate();
  virtual void LoadOptions() = 0;
  bool ShowOptions(QWidget* owner) override;
};

}  // namespace vx
