// An alert watches one symbol for a condition and fires once when it holds: it is marked
// triggered with the time of the bar that met the condition, its sound plays, its dialog pops up
// or the main window's alert button flashes, and the alert file is saved. The condition is a
// formula of the formula language, compiled into the alerts' shared formula table under a name of
// its own, or for the Gartley 222 alert a swing pattern.
//
// Kinds (the code AddAlert takes and Kind gives) and their elements in the alert file:
//   0 TAlert "alert": never holds; only read from a file
//   1 TLastBarAlert "barAlert": tested on the alert chart (the last new bar or quote)
//   3 TGartley222Alert "gartleyAlert": the primary swings of the reporting chart window
//   4 TFullChartAlert "chartAlert": the whole chart of the reporting chart window
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

namespace vx {

namespace quotes {
class IQuoteSnapshot;
}

class IAlertSetupForm;
class TAlertList;
class TChart;
class TFormula;
class TSwingsManager;
class TBar;

enum TAlertKind : int { akAlert = 0, akLastBar = 1, akGartley222 = 3, akFullChart = 4 };

// The price pane of the chart window that reports a bar: its chart and the chart's swings.
struct TAlertPane {
  TChart* Chart = nullptr;
  TSwingsManager* Swings = nullptr;
};

// The values an alert is made from.
struct TAlertValues {
  std::string Symbol;
  std::string Interval;  // periodicity text of the chart the alert was made on
  bool Live = false;
  std::string SyntaxFormula;  // the clause template of the condition
  std::string Formula;        // the condition in the formula language (Gartley: the pattern text)
  std::string UserFormula;    // the readable description of the condition
  std::string Comment;
  std::string Scenario;  // id of the chart window the alert was made on; empty when none
};

// What the alert file keeps of an alert.
struct TAlertData : TAlertValues {
  std::string Group;  // read and written, used by nothing else
  std::string Sound;  // a wave file's name in the sounds folder; empty for no sound
  bool Triggered = false;
  double TriggerTime = 0;  // the bar's date-time at the firing; 0 while armed
};

class TAlert : public TAlertData {
 public:
  // Use TAlertList::CreateAlert and the list's reading: they compile and subscribe once the
  // alert is whole.
  TAlert(const TAlertValues& values, TAlertList& owner);
  explicit TAlert(TAlertList& owner);
  virtual ~TAlert();
  TAlert(const TAlert&) = delete;
  TAlert& operator=(const TAlert&) = delete;

  // ---- The operations of every kind ----
  // Defines "formula" + N + " = " + the formula text in the shared table (N counts every
  // compilation of the run) after removing the previous one. An empty text keeps what was
  // compiled; a text that does not parse leaves none (and no entry) and marks the alert.
  virtual void CompileFormula();
  // The condition on the chart of Pane (none for the feed and quotes).
  virtual bool Evaluate(const TAlertPane* pane);
  std::unique_ptr<IAlertSetupForm> CreateSetupForm();
  virtual void FillSetupForm(IAlertSetupForm& form, bool triggeredMode, bool fixedFormula);
  virtual void ReadSetupForm(IAlertSetupForm& form);
  // The trigger time in the file form ("3/15/2024 9:30:00 AM", the date alone at midnight) as
  // the alert's row shows it: empty while armed, "Triggered" for a firing of no known time (a
  // file's status="1" without a time, or a time that could not be read).
  std::string TriggerTimeText() const;
  // The triggerTime attribute: the same, but empty for a firing of no known time, which the
  // status says on its own; whatever it writes reads back as it was.
  std::string TriggerTimeFileText() const;
  virtual std::string GetElementName() const { return ElementName(); }
  static std::string ElementName() { return "alert"; }
  virtual void ReadXml(const pugi::xml_node& element);
  // Fires at Time (the date-time of the bar that met the condition): triggered, saved, the
  // windows refreshed, the sound started, then the dialog (one at a time) or the flash.
  // Nothing when the alert is triggered already. Where the save finds that another program
  // saved a firing of the alert first, or deleted it, the alert is as that program left it and
  // the firing is not announced again.
  virtual void Trigger(double time);
  // Tells the firing: its sound, and its dialog or the alert button's flash.
  void Announce();
  virtual void WriteXml(pugi::xml_node& element) const;
  // A new bar of Symbol and Interval (the reporting chart's texts): when the alert is armed, its
  // symbol is the bar's and the condition holds, its firing is queued.
  virtual void CheckBar(const std::string& symbol, const std::string& interval,
                        const TAlertPane* pane);
  virtual int Kind() const { return akAlert; }

  // ---- Besides ----
  // Live alerts: Connected := SubscribeLive(Flag); the others are always connected.
  void Subscribe(bool flag);
  // See the live quote service below; true when subscribed.
  bool SubscribeLive(bool flag);
  // The set-up dialog, modal; true on OK, which reads the dialog, re-arms the alert and saves.
  bool ShowSetupDialog(bool triggeredMode, bool fixedFormula);
  // False when triggered or without a compiled formula; otherwise the compiled formula on the
  // chart the shared table is bound to, and the candidate time is that chart's last real bar's
  // when it holds.
  bool EvaluateFormula();
  void Rearm();
  bool HasScenario() const { return !Scenario.empty(); }
  bool IsScenarioOpen() const;
  void ShowScenario();
  virtual bool IsChartOpen() const { return false; }
  // The kind holds on a whole chart (full-chart and Gartley 222 alerts).
  virtual bool IsFullChart() const { return false; }

  // ---- Live quotes ----
  // The snapshot's changed-fields event: the quote is taken and, when it made a new bar and the
  // condition holds on it, the firing is queued.
  void OnQuoteChanged();
  // The quote of the snapshot as the alert chart's last bar (fields 0-3, stamp 27); false
  // without a connected snapshot, for a stamp of 0 and for the last quote again.
  bool TakeQuote();

  // ---- Errors ----
  // The condition raised an error: kept for the alert's row, shown once, naming the alert and
  // its formula.
  void SetEvaluationError(const std::string& text);
  // The condition did not compile: shown once (a parse error the table showed already is not
  // shown again).
  void SayCompileError();
  // The compile error not shown yet, taken as shown: for a reader that names it in a message
  // of its own. Empty when there is none.
  std::string TakeUnsaidCompileError();
  // "Alert ES - 5 (CL > HH(20,1))": the symbol, the interval and the formula (or the comment).
  std::string AlertName() const;
  bool HasError() const { return !CompileError.empty() || !EvaluationError.empty(); }
  std::string ErrorText() const { return CompileError.empty() ? EvaluationError : CompileError; }

  TAlertList& Owner() const { return owner_; }

  const uint64_t Id;  // unique in the run: what queued work finds the alert by
  // The alert of the file this one was read or last saved as, by its place there; -1 for one
  // added since.
  int ReadAs = -1;
  TFormula* Compiled = nullptr;  // held by the shared formula table
  bool Connected = true;
  float LastQuotePrice = -1.0f;
  int64_t LastQuoteStamp = 0;
  std::unique_ptr<quotes::IQuoteSnapshot> Snapshot;
  double CandidateTime = 0;  // the bar at which the condition last held
  std::string CompileError;
  std::string EvaluationError;

 protected:
  // Evaluate with an error caught: kept and shown once, and the condition does not hold.
  bool EvaluateCaught(const TAlertPane* pane);
  // Hands the firing at the candidate time to the main thread's queue.
  void QueueTrigger();
  // The formula on Chart, bound to the shared table.
  bool EvaluateOn(TChart& chart);

 private:
  bool errorShown_ = false;
  bool compileErrorShown_ = false;
  TAlertList& owner_;
};

class TLastBarAlert : public TAlert {
 public:
  using TAlert::TAlert;
  // Binds the shared table to the alert chart (once per new bar or quote) and evaluates the
  // formula; Pane is not used.
  bool Evaluate(const TAlertPane* pane) override;
  std::string GetElementName() const override { return ElementName(); }
  static std::string ElementName() { return "barAlert"; }
  int Kind() const override { return akLastBar; }
};

class TFullChartAlert : public TAlert {
 public:
  using TAlert::TAlert;
  // False without a pane; otherwise the formula on the pane's chart.
  bool Evaluate(const TAlertPane* pane) override;
  // Only bars of the alert's interval (case ignored) are tested.
  void CheckBar(const std::string& symbol, const std::string& interval,
                const TAlertPane* pane) override;
  std::string GetElementName() const override { return ElementName(); }
  static std::string ElementName() { return "chartAlert"; }
  int Kind() const override { return akFullChart; }
  bool IsChartOpen() const override;
  bool IsFullChart() const override { return true; }
};

class TGartley222Alert : public TFullChartAlert {
 public:
  // The values, then the pattern text read (ParsePatternText).
  TGartley222Alert(const TAlertValues& values, TAlertList& owner);
  explicit TGartley222Alert(TAlertList& owner) : TFullChartAlert(owner) {}
  // The pattern needs no formula.
  void CompileFormula() override {}
  // The primary swings of the pane's chart must be those of the swing file SwingName; the price
  // ratio of the last move to the one before (pivots 3 to the last bar over 4 to 3) must lie
  // within RangePercent of 0.618, 0.786, 1.272 or 1.618.
  bool Evaluate(const TAlertPane* pane) override;
  // Only the comment and the sound.
  void ReadSetupForm(IAlertSetupForm& form) override;
  std::string GetElementName() const override { return ElementName(); }
  static std::string ElementName() { return "gartleyAlert"; }
  void ReadXml(const pugi::xml_node& element) override;
  void WriteXml(pugi::xml_node& element) const override;
  int Kind() const override { return akGartley222; }
  // The formula text "<unused>;<swing name>;<degree>;<range percent>": degree 1 and range 5 when
  // missing or not numbers.
  void ParsePatternText();

  int32_t Degree = 1;  // stored, not used by the test
  int32_t RangePercent = 99;
  std::string SwingName;
};

// The symbol of a reported bar is the alert's: equal without regard to case, or the alert's
// symbol continued by a contract code (an optional month letter F G H J K M N Q U V X Z, then a
// digit or a character that is no letter), so that ES reaches ESH5 but A never reaches AAPL or
// MA. An empty symbol on either side never matches.
bool AlertSymbolMatches(const std::string& alertSymbol, const std::string& reported);

// The price ratio R of the last move to the move before lies within RangePercent of 0.618,
// 0.786, 1.272 or 1.618 (tried in this order).
bool GartleyRatioHolds(float r, int32_t rangePercent);

// A sound's file name without any folder ("../x.wav" gives "x.wav"), so that it stays in the
// sounds folder.
std::string SoundBaseName(const std::string& name);

}  // namespace vx
