/*
 * Tests conditions on bars and quotes and turns the first one that holds into a single firing. A
 * reported bar enters through CheckBar and a live quote through OnQuoteChanged; both reach the
 * kind's Evaluate through EvaluateCaught. A condition that holds leaves its bar's date in
 * CandidateTime, and QueueTrigger posts the firing to the main thread instead of carrying it out
 * inside the test. The formula kinds share one formula table, so their chart must be bound to it
 * right before each evaluation. Triggered then blocks further tests until Rearm.
 */
#include "analysis/alerts/Alert.h"

#include <cmath>
#include <pugixml.hpp>

#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/dates/DateParts.h"
#include "core/swings/SwingsManager.h"
#include "core/text/FileValues.h"
#include "core/text/TextHelpers.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsMonthCode(char c) {
  static const std::string codes = "FGHJKMNQUVXZ";
  return codes.find(Upper(c)) != std::string::npos;
}

// Pauses a snapshot's updates for as long as it lives.
class TPausedSnapshot {
 public:
  // A null snapshot is accepted, since an alert that never subscribed to quotes has none.
  explicit TPausedSnapshot(quotes::IQuoteSnapshot* s) : s_(s) {
    if (s_) s_->Pause();
  }
  ~TPausedSnapshot() {
    if (s_) s_->Resume();
  }
  // A copy would resume the same snapshot a second time.
  TPausedSnapshot(const TPausedSnapshot&) = delete;
  TPausedSnapshot& operator=(const TPausedSnapshot&) = delete;

 private:
  quotes::IQuoteSnapshot* s_;
};

}  // namespace

// Reported must be a prefix of alertSymbol, so the alert holds the longer text. For alert ESH5 and
// bar ES, the loop matches E and S, H is skipped as a month code and the digit 5 accepts. ESH
// fails because nothing follows the month letter; AAPL against A fails because the next character
// is a letter but no month code.
bool AlertSymbolMatches(const std::string& alertSymbol, const std::string& reported) {
  if (reported.empty() || alertSymbol.size() < reported.size()) return false;
  for (size_t i = 0; i < reported.size(); ++i)
    if (Upper(alertSymbol[i]) != Upper(reported[i])) return false;
  size_t i = reported.size();
  if (i == alertSymbol.size()) return true;
  if (IsMonthCode(alertSymbol[i])) ++i;
  return i < alertSymbol.size() && (IsDigit(alertSymbol[i]) || !IsLetter(alertSymbol[i]));
}

// The tolerance is relative to each ratio, not an absolute distance. At 5 percent, 0.64 holds
// because 0.64 / 0.618 is about 1.036, while 0.70 fails: it lies about 13 percent above 0.618 and
// 11 percent below 0.786. A negative percentage never holds.
bool GartleyRatioHolds(float r, int32_t rangePercent) {
  static const float ratios[] = {0.618f, 0.786f, 1.272f, 1.618f};
  const float range = float(rangePercent) / 100.0f;
  for (float q : ratios)
    if (range >= std::fabs(1.0f - r / q)) return true;
  return false;
}

std::string SoundBaseName(const std::string& name) {
  const size_t at = name.find_last_of("/\\");
  std::string base = at == std::string::npos ? name : name.substr(at + 1);
  // These two names mean folders, not files; they become empty, which Announce takes as no sound.
  return base == "." || base == ".." ? std::string() : base;
}

const char* const kNoConditionText =
    "its condition fits none of the clause templates, so it can never be tested.";

// ---- TAlert ----

TAlert::TAlert(const TAlertValues& values, TAlertList& owner)
    : TAlertData{values, {}, {}, false, 0}, Id(owner.NewId()), owner_(owner) {}

TAlert::TAlert(TAlertList& owner) : Id(owner.NewId()), owner_(owner) {}

TAlert::~TAlert() {
  if (Snapshot) {
    // The handler captures a raw this pointer, so it is detached before the alert goes away.
    Snapshot->SetChangedFieldsHandler(nullptr);
    Snapshot->Unsubscribe();
  }
  if (Compiled) owner_.Shared().Table().DeleteFormula(Compiled);
}

void TAlert::CompileFormula() {
  if (Formula.empty()) {
    // An empty text keeps what was compiled. With nothing compiled, a template that gives no
    // formula text (one written by hand that fits no clause) is a condition that can never be
    // tested: the alert says so.
    if (!Compiled && !SyntaxFormula.empty() && CompileError.empty()) {
      CompileError = kNoConditionText;
      compileErrorShown_ = false;
    }
    return;
  }
  TVariables& table = owner_.Shared().Table();
  if (Compiled) table.DeleteFormula(Compiled);
  // Cleared as soon as its entry is deleted, so that a definition that throws leaves null here and
  // not a pointer to the removed formula.
  Compiled = nullptr;
  CompileError.clear();
  EvaluationError.clear();
  errorShown_ = false;
  compileErrorShown_ = false;
  // Each compilation takes a new number, so alerts sharing the table do not collide: number 7 with
  // the text CL > HH(20,1) defines "formula7 = CL > HH(20,1)".
  const std::string name = "formula" + std::to_string(owner_.Shared().NextFormulaNumber());
  try {
    // A definition that does not parse leaves no entry behind; the table shows it unless the
    // reader of the alert file is to name it.
    Compiled = table.DefineFormula(name + " = " + Formula);
  } catch (const EParseError& e) {
    CompileError = ParseErrorMessage(e);
    compileErrorShown_ = table.ShowParseErrors;
  } catch (const std::exception& e) {
    CompileError = e.what();
  }
  if (!Compiled && CompileError.empty()) CompileError = "The condition could not be compiled.";
}

void TAlert::SayCompileError() {
  const std::string error = TakeUnsaidCompileError();
  if (!error.empty()) owner_.Host().ShowMessageLater(AlertName() + ": " + error);
}

std::string TAlert::TakeUnsaidCompileError() {
  if (CompileError.empty() || compileErrorShown_) return {};
  compileErrorShown_ = true;
  return CompileError;
}

std::string TAlert::AlertName() const {
  std::string name = "Alert " + Symbol + " - " + Interval;
  if (!Formula.empty()) name += " (" + Formula + ")";
  else if (!Comment.empty()) name += " (" + Comment + ")";
  return name;
}

bool TAlert::Evaluate(const TAlertPane*) { return false; }

std::unique_ptr<IAlertSetupForm> TAlert::CreateSetupForm() {
  return owner_.Host().CreateSetupForm();
}

void TAlert::FillSetupForm(IAlertSetupForm& form, bool triggeredMode, bool fixedFormula) {
  form.SetTemplate(SyntaxFormula);
  form.SetComment(Comment);
  form.SetCaption("Alert: " + Symbol + " - " + Interval);
  form.SelectSound(Sound);
  // The scenario id is passed only while its window is open; otherwise the form gets an empty id
  // and offers no chart to show.
  if (triggeredMode) form.ShowAsTriggered(HasScenario() && IsScenarioOpen() ? Scenario : "");
  if (fixedFormula) form.ShowWithFixedFormula();
}

void TAlert::ReadSetupForm(IAlertSetupForm& form) {
  SyntaxFormula = form.GetTemplate();
  Formula = form.GetFormula();
  UserFormula = form.GetDescription();
  Comment = form.GetComment();
  Sound = SoundBaseName(form.GetSound());
  // Must come last, because it compiles the Formula read from the form above.
  CompileFormula();
}

std::string TAlert::TriggerTimeFileText() const {
  if (!Triggered) return {};
  // Day 0 at midnight (to the second the file holds) is no time a bar had: the reader gives it to
  // a firing of no known time.
  std::string text = DateTimeToFileText(TriggerTime);
  return text == DateTimeToFileText(0) ? std::string() : text;
}

std::string TAlert::TriggerTimeText() const {
  if (!Triggered) return {};
  std::string text = TriggerTimeFileText();
  return text.empty() ? "Triggered" : text;
}

void TAlert::ReadXml(const pugi::xml_node& e) {
  Group = GetAttrString(e, "group", "");
  Symbol = GetAttrString(e, "symbol", "");
  Interval = GetAttrString(e, "interval", "");
  Live = GetAttrBool(e, "live", false);
  Triggered = GetAttrBool(e, "status", false);
  SyntaxFormula = GetAttrString(e, "syntaxFormula", "");
  Formula = GetAttrString(e, "formula", "");
  UserFormula = GetAttrString(e, "userFormula", "");
  Scenario = GetAttrString(e, "scenario", "");
  Comment = GetAttrString(e, "comment", "");
  Sound = SoundBaseName(GetAttrString(e, "sound", ""));
  // The status is already read, and the time can only turn it on: status 0 with an unreadable time
  // ends as fired, while a readable time leaves the status as it was.
  const std::string time = GetAttrString(e, "triggerTime", "");
  TriggerTime = 0;
  // Earlier saves wrote a firing of no known time so: it fired, at time 0.
  if (time == "Triggered") {
    Triggered = true;
  } else if (!time.empty()) {
    // A time that cannot be read still says the alert fired: it stays fired, at time 0.
    const auto t = ParseFileDateTime(time);
    if (t && std::isfinite(*t)) {
      TriggerTime = *t;
    } else {
      Triggered = true;
      NoteNotConverted(e, "triggerTime", "date");
    }
  }
}

void TAlert::WriteXml(pugi::xml_node& e) const {
  auto put = [&](const char* name, const std::string& value) {
    // An attribute already on the element is overwritten, so writing to the same element again
    // makes no duplicates.
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a.set_value(value.c_str());
  };
  put("group", Group);
  put("symbol", Symbol);
  put("interval", Interval);
  put("live", Live ? "1" : "0");
  put("status", Triggered ? "1" : "0");
  put("syntaxFormula", SyntaxFormula);
  put("formula", Formula);
  put("userFormula", UserFormula);
  put("scenario", Scenario);
  put("comment", Comment);
  put("sound", Sound);
  put("triggerTime", TriggerTimeFileText());
}

void TAlert::Trigger(double time) {
  if (Triggered) return;
  // Set before the save and the refresh, so that a second call arriving during either returns at
  // the check above.
  Triggered = true;
  TriggerTime = time;
  // Saved before anything can wait on the user, so that a firing is never lost; the save
  // announces it.
  owner_.SaveFiring(*this);
  owner_.RefreshWindows();
}

void TAlert::Announce() {
  IAlertHost& host = owner_.Host();
  // Sound is a public field that can be set without the readers, so any folder part is stripped
  // again before the path is built.
  const std::string sound = SoundBaseName(Sound);
  if (!sound.empty()) host.PlaySound(owner_.SoundsFolder() + sound);
  if (host.PopUpAlerts()) owner_.QueuePopup(Id);
  else host.FlashAlertButton();
}

// The interval is ignored here; TFullChartAlert compares it first and then calls this. An armed
// alert whose symbol does not match is not evaluated at all.
void TAlert::CheckBar(const std::string& symbol, const std::string&, const TAlertPane* pane) {
  if (Triggered) return;
  if (AlertSymbolMatches(Symbol, symbol) && EvaluateCaught(pane)) QueueTrigger();
}

void TAlert::Subscribe(bool flag) { Connected = Live ? SubscribeLive(flag) : true; }

bool TAlert::SubscribeLive(bool flag) {
  // Forgets the last quote, so that the first one after a new subscription is not taken for a
  // repeat.
  LastQuotePrice = -1.0f;
  LastQuoteStamp = 0;
  if (!Snapshot) {
    quotes::IQuoteClient* client = owner_.Host().QuoteClient();
    if (!client) return false;
    Snapshot = client->CreateSnapshot();
    if (!Snapshot) return false;
  }
  if (!flag) {
    // Only the handler is detached; the snapshot is kept for a later call. The false returned here
    // becomes Connected in Subscribe, and TakeQuote then refuses quotes.
    Snapshot->SetChangedFieldsHandler(nullptr);
    return false;
  }
  if (Symbol.empty() || !Snapshot->Subscribe(Symbol)) return false;
  Snapshot->SetChangedFieldsHandler([this](quotes::IQuoteSnapshot&) { OnQuoteChanged(); });
  Snapshot->Start();
  return true;
}

bool TAlert::ShowSetupDialog(bool triggeredMode, bool fixedFormula) {
  // Declared first so that quotes stay paused while the dialog is open and the fields are
  // replaced; its destructor resumes them on every way out.
  TPausedSnapshot paused(Snapshot.get());
  std::unique_ptr<IAlertSetupForm> form = CreateSetupForm();
  if (!form) return false;
  FillSetupForm(*form, triggeredMode, fixedFormula);
  if (!form->ShowModal()) return false;
  ReadSetupForm(*form);
  SayCompileError();
  // OK arms even a fired alert again, and does so before the save, so that the armed state is what
  // gets saved.
  Rearm();
  owner_.SaveAndTell();
  return true;
}

bool TAlert::EvaluateOn(TChart& chart) {
  if (Triggered || !Compiled) return false;
  // Other alerts bind their own charts to this table, so the binding is made immediately before
  // the evaluation. The check above keeps a fired or uncompiled alert from changing it.
  owner_.Shared().Table().SetChart(&chart);
  return EvaluateFormula();
}

bool TAlert::EvaluateFormula() {
  TVariables& table = owner_.Shared().Table();
  TChart* chart = table.GetChart();
  if (Triggered || !Compiled || !chart) return false;
  const double value = Compiled->Evaluate();
  // A condition that read a bar before its series have a value (an average in its first
  // bars) is no firing.
  const TSeriesManager* sm = table.SeriesManager();
  // NoValue is read after Evaluate, because it describes the evaluation just made. A result of
  // zero, a negative one or NaN does not hold.
  const bool holds = value > 0 && !(sm && sm->NoValue);
  // Bars are numbered from 1, so the real bar count is also the index of the last real bar.
  if (holds) CandidateTime = chart->GetBar(chart->GetRealBarCount()).Date;
  return holds;
}

void TAlert::Rearm() {
  Triggered = false;
  TriggerTime = 0;
}

bool TAlert::IsScenarioOpen() const {
  return HasScenario() && owner_.Host().IsWindowIdOpen(Scenario);
}

void TAlert::ShowScenario() {
  if (HasScenario()) owner_.Host().ActivateWindowById(Scenario);
}

void TAlert::OnQuoteChanged() {
  if (!Snapshot) return;
  bool newBar = false;
  Snapshot->BeginRead();
  try {
    newBar = TakeQuote();
  } catch (...) {
    // The read must be closed on this path too, or BeginRead would be left without its EndRead.
    Snapshot->EndRead();
    throw;
  }
  Snapshot->EndRead();
  // Runs after EndRead, so the snapshot is not held in a read while the formula is evaluated. No
  // pane exists for a quote, so the kinds that need one do not fire from here.
  if (newBar && EvaluateCaught(nullptr)) QueueTrigger();
}

bool TAlert::TakeQuote() {
  if (!Snapshot || !Connected) return false;
  const int64_t stamp = Snapshot->IntValue(quotes::qfTradeTime);
  if (stamp == 0) return false;
  const float price = float(Snapshot->Value(quotes::qfLast));
  // Both must be equal to count as a repeat: the same price with a new stamp is a new quote, and
  // so is a new price within the same stamp.
  if (price == LastQuotePrice && stamp == LastQuoteStamp) return false;
  LastQuotePrice = price;
  LastQuoteStamp = stamp;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  quotes::DateOfStamp(stamp, y, mo, d);
  quotes::TimeOfStamp(stamp, h, mi, s);
  const auto day = TryEncodeDate(y, mo, d);
  // A stamp whose date is invalid makes no bar. It was already remembered above, so the same quote
  // is dropped as a repeat next time.
  if (!day) return false;
  TBar bar;
  bar.Open = float(Snapshot->Value(quotes::qfOpen));
  bar.High = float(Snapshot->Value(quotes::qfHigh));
  bar.Low = float(Snapshot->Value(quotes::qfLow));
  bar.Close = price;
  bar.Date = double(*day) + EncodeTime(h, mi, s, 0);
  // The alert chart is shared, so the bar of this quote stays its last one only until another
  // quote replaces it; OnQuoteChanged therefore evaluates right after this returns.
  owner_.Shared().AlertChart().ReplaceLastBar(bar);
  return true;
}

void TAlert::SetEvaluationError(const std::string& text) {
  // The newest text is always kept, but the message is shown only for the first error;
  // CompileFormula resets that when it compiles a new text.
  EvaluationError = text;
  if (errorShown_) return;
  errorShown_ = true;
  owner_.Host().ShowMessageLater(AlertName() + ": " + text);
  owner_.RefreshWindows();
}

// Keeps an exception from one alert's condition from reaching the caller that reports the bar or
// quote; the error counts as a condition that does not hold.
bool TAlert::EvaluateCaught(const TAlertPane* pane) {
  try {
    return Evaluate(pane);
  } catch (const std::exception& e) {
    SetEvaluationError(e.what());
  } catch (...) {
    SetEvaluationError("The condition could not be evaluated.");
  }
  return false;
}

void TAlert::QueueTrigger() {
  // The alert may be gone when the call runs: it finds it again by its id.
  std::weak_ptr<bool> alive = owner_.AliveToken();
  TAlertList* list = &owner_;
  const uint64_t id = Id;
  // Copied now, since another evaluation may overwrite CandidateTime before the posted call runs.
  // The token is tested first in that call, because the list itself may be gone by then.
  const double time = CandidateTime;
  owner_.Host().Post([alive, list, id, time] {
    if (alive.lock()) list->FireQueued(id, time);
  });
}

// ---- The kinds ----

bool TLastBarAlert::Evaluate(const TAlertPane*) {
  if (Triggered || !Compiled) return false;
  // Binding comes before EvaluateFormula, which uses whatever chart the table has at that moment.
  Owner().Shared().BindAlertChart();
  return EvaluateFormula();
}

bool TFullChartAlert::Evaluate(const TAlertPane* pane) {
  if (!pane || !pane->Chart) return false;
  return EvaluateOn(*pane->Chart);
}

void TFullChartAlert::CheckBar(const std::string& symbol, const std::string& interval,
                               const TAlertPane* pane) {
  if (Triggered) return;
  // Equal lengths are required first, which also keeps the index below within both texts.
  if (interval.size() != Interval.size()) return;
  for (size_t i = 0; i < interval.size(); ++i)
    if (Upper(interval[i]) != Upper(Interval[i])) return;
  TAlert::CheckBar(symbol, interval, pane);
}

bool TFullChartAlert::IsChartOpen() const { return Owner().Host().IsChartOpen(Symbol, Interval); }

TGartley222Alert::TGartley222Alert(const TAlertValues& values, TAlertList& owner)
    : TFullChartAlert(values, owner) {
  // An alert made from values carries its pattern in Formula; one read from the file gets the same
  // fields from its own attributes in ReadXml.
  if (!Formula.empty()) ParsePatternText();
}

bool TGartley222Alert::Evaluate(const TAlertPane* pane) {
  if (Triggered || !pane || !pane->Chart || !pane->Swings) return false;
  // The names must match exactly, including case; a chart showing other primary swings is passed
  // over without an error.
  if (pane->Swings->GetPrimaryName() != SwingName) return false;
  TChart& chart = *pane->Chart;
  // Without a real bar there is no last bar to fetch below.
  if (chart.GetRealBarCount() < 1) return false;
  const TBar& last = chart.GetBar(chart.GetRealBarCount());
  float priceRatio = 0, timeRatio = 0;
  if (!pane->Swings->Measures().GetSwingRatios(last, false, false, 3, 0, 4, 3, priceRatio,
                                               timeRatio))
    return false;
  if (!GartleyRatioHolds(priceRatio, RangePercent)) return false;
  // No formula is evaluated for this kind, so the firing time is set here for QueueTrigger.
  CandidateTime = last.Date;
  return true;
}

// The pattern fields and Formula stay as they are, so nothing is recompiled; ShowSetupDialog still
// arms the alert again after OK.
void TGartley222Alert::ReadSetupForm(IAlertSetupForm& form) {
  Comment = form.GetComment();
  Sound = SoundBaseName(form.GetSound());
}

void TGartley222Alert::ReadXml(const pugi::xml_node& e) {
  TAlert::ReadXml(e);
  Degree = GetAttrInt(e, "degree", 1);
  // A missing attribute gives 99, the field's own default, whereas ParsePatternText falls back to
  // 5.
  RangePercent = GetAttrInt(e, "rangePercent", 99);
  SwingName = GetAttrString(e, "swingName", "");
}

void TGartley222Alert::WriteXml(pugi::xml_node& e) const {
  TAlert::WriteXml(e);
  auto put = [&](const char* name, const std::string& value) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a.set_value(value.c_str());
  };
  put("degree", std::to_string(Degree));
  put("rangePercent", std::to_string(RangePercent));
  put("swingName", SwingName);
}

// The first part is skipped: "x;Main;2;10" gives the swing name Main, degree 2 and range 10, while
// "x;Main" gives degree 1 and range 5.
void TGartley222Alert::ParsePatternText() {
  const std::vector<std::string> parts = SplitToArray(Formula, ';');
  auto number = [&](size_t i, int32_t fallback) {
    if (i >= parts.size()) return fallback;
    const std::string t = parts[i];
    if (t.empty()) return fallback;
    size_t at = 0;
    if (t[0] == '-' || t[0] == '+') at = 1;
    // At most nine digits after an optional sign are accepted, so the largest value, 999999999,
    // fits an int32_t and stol cannot throw. A lone sign, ten digits or a text such as "5%" gives
    // the fallback.
    if (at >= t.size() || t.size() - at > 9) return fallback;
    for (size_t k = at; k < t.size(); ++k)
      if (!IsDigit(t[k])) return fallback;
    return int32_t(std::stol(t));
  };
  SwingName = parts.size() > 1 ? parts[1] : std::string();
  Degree = number(2, 1);
  RangePercent = number(3, 5);
}

}  // namespace vx
