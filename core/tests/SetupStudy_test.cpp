// The set-up menu's catalogue of studies and its command: titles from captions, numbers without
// a class, options dialogs that are cancelled, the formula study's options, candle kinds, and a
// scan that throws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/studies/SetupStudyCommand.h"
#include "core/studies/StudyCatalogue.h"
#include "core/studies/Studies.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

struct Log {
  std::vector<std::string> steps;
};

// A study that records what is done to it; its options dialog answers Answer.
class FakeStudy : public TOptionStudy {
 public:
  FakeStudy(TVxIniFile* ini, Log& log, bool withDialog, bool answer, int kind = -1)
      : TOptionStudy(ini, nullptr, {"FK", "Fake"}), Kind(kind), Serial(++made), log_(log),
        answer_(answer) {
    if (withDialog) OptionsFormClass = [](QWidget*) { return nullptr; };
  }
  bool EditOptions(QWidget*) override {
    log_.steps.push_back("options");
    return answer_;
  }
  void LoadOptions() override {}
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
    return nullptr;
  }
  int Kind;
  int Serial;
  bool Throw = false;
  static inline int made = 0;

 private:
  Log& log_;
  bool answer_;
};

struct FakePane : IStudyPane {
  Log& log;
  std::unique_ptr<TStudy> study;
  std::string title = "old";
  int hits = 3;  // the previous study's marks
  explicit FakePane(Log& l) : log(l) {}
  void ReplaceStudy(const std::string& t) override {
    title = t;
    study.reset();
    hits = 0;
    log.steps.push_back("replace");
  }
  void SetStudy(std::unique_ptr<TStudy> s) override { study = std::move(s); }
  TStudy* Study() const override { return study.get(); }
  void RunStudy() override {
    log.steps.push_back("run");
    if (auto* f = dynamic_cast<FakeStudy*>(study.get()); f && f->Throw)
      throw std::runtime_error("scan failed");
    hits = 5;
  }
  void Repaint() override { log.steps.push_back("repaint"); }
};

struct SetupStudyTest : ::testing::Test {
  Log log;
  FakePane pane{log};
  TStudyCatalogue catalogue;
  TBusyCursor cursor{[this] { log.steps.push_back("busy"); },
                     [this] { log.steps.push_back("default"); }};
  bool dialogAnswer = true;
  bool throwOnScan = false;

  void SetUp() override {
    auto maker = [this](bool dialog) {
      return [this, dialog](TVxIniFile* ini, int kind) {
        auto s = std::make_unique<FakeStudy>(ini, log, dialog, dialogAnswer, kind);
        s->Throw = throwOnScan;
        return s;
      };
    };
    catalogue.Register("TGPStudy", maker(true));
    catalogue.Register("TCandleStudy", maker(false));
    catalogue.Register("TFormulaStudy", maker(false));
    catalogue.Register("TBOOMERSStudy", maker(true));
  }
  TSetupStudyResult Pick(int tag, const std::string& caption) {
    log.steps.clear();
    return RunSetupStudy(tag, caption, &pane, catalogue, "VxDesk.Ini", nullptr, cursor);
  }
  FakeStudy* Study() { return dynamic_cast<FakeStudy*>(pane.study.get()); }
};

TEST(StudyTitle, IsThePartBeforeTheFirstDashTrimmedWithoutAmpersands) {
  const struct {
    const char* caption;
    const char* title;
  } rows[] = {
      {"   BOOM - Boomers (tm)...", "BOOM"},
      {"   IB/NR- Inside Bar and Narrow Range...", "IB/NR"},
      {"My Alerts...", "My Alerts..."},
      {"   IBNR/TC", "IBNR/TC"},
      {"   OSKRD -  Outside Key Reversal Day", "OSKRD"},
      {" &GP - Gann - Pullback", "GP"},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(StudyTitleOfCaption(r.caption), r.title) << r.caption;
}

TEST(StudyCatalogueTable, NamesAClassForEachNumberButSixAndTwelve) {
  EXPECT_EQ(TStudyCatalogue::Rows().size(), 36u);  // 1 to 38 without 6 and 12
  for (int tag : {6, 12, 0, 39, -1}) EXPECT_EQ(TStudyCatalogue::Find(tag), nullptr) << tag;
  const struct {
    int tag;
    const char* cls;
    TStudyArgument arg;
    int kind;
  } rows[] = {
      {1, "THVRIBNRStudy", TStudyArgument::Ini, 0},
      {20, "TCandleStudy", TStudyArgument::CandleKind, 4},
      {21, "TCHLStudy", TStudyArgument::None, 0},
      {22, "TCandleStudy", TStudyArgument::CandleKind, 0},
      {23, "TCandleStudy", TStudyArgument::CandleKind, 2},
      {25, "TCandleStudy", TStudyArgument::CandleKind, 1},
      {28, "TCandleStudy", TStudyArgument::CandleKind, 5},
      {31, "TCandleStudy", TStudyArgument::CandleKind, 3},
      {35, "TW52Study", TStudyArgument::None, 0},
      {36, "TFormulaStudy", TStudyArgument::None, 0},
      {38, "TRDStudy", TStudyArgument::Ini, 0},
  };
  for (const auto& r : rows) {
    const TStudyCatalogueRow* row = TStudyCatalogue::Find(r.tag);
    ASSERT_NE(row, nullptr) << r.tag;
    EXPECT_EQ(row->ClassName, r.cls);
    EXPECT_EQ(row->Argument, r.arg);
    EXPECT_EQ(row->CandleKind, r.kind);
  }
}

TEST_F(SetupStudyTest, RunsTheStudyUnderTheBusyCursor) {
  EXPECT_EQ(Pick(14, "   BOOM - Boomers (tm)..."), TSetupStudyResult::Run);
  EXPECT_EQ(pane.title, "BOOM");
  EXPECT_EQ(pane.hits, 5);
  EXPECT_EQ(log.steps,
            (std::vector<std::string>{"replace", "options", "busy", "run", "repaint", "default"}));
  // The study made with the options access keeps no pointer to it once the command is done.
  ASSERT_NE(Study(), nullptr);
  EXPECT_EQ(Study()->Ini, nullptr);

  // The same study again: a new object, the same title.
  const int first = Study()->Serial;
  Pick(14, "   BOOM - Boomers (tm)...");
  EXPECT_NE(Study()->Serial, first);
  EXPECT_EQ(pane.title, "BOOM");
}

TEST_F(SetupStudyTest, ACancelledDialogLeavesTheNewStudyWithoutHits) {
  dialogAnswer = false;
  EXPECT_EQ(Pick(13, "   GP - Gann Pullback..."), TSetupStudyResult::Cancelled);
  EXPECT_EQ(pane.hits, 0);  // the previous study's marks are gone
  ASSERT_NE(Study(), nullptr);
  EXPECT_EQ(pane.title, "GP");
  EXPECT_EQ(log.steps, (std::vector<std::string>{"replace", "options"}));
  EXPECT_EQ(Study()->Ini, nullptr);
}

TEST_F(SetupStudyTest, NumbersWithoutAClassLeaveNoStudy) {
  for (int tag : {6, 12, 3 /* in the table, no maker */}) {
    pane.study = std::make_unique<FakeStudy>(nullptr, log, false, true);
    pane.hits = 3;
    EXPECT_EQ(Pick(tag, "   HLR - High low reversal..."), TSetupStudyResult::NoClass) << tag;
    EXPECT_EQ(pane.study, nullptr);
    EXPECT_EQ(pane.hits, 0);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"replace"}));
  }
  EXPECT_EQ(RunSetupStudy(14, "BOOM", nullptr, catalogue, "VxDesk.Ini", nullptr, cursor),
            TSetupStudyResult::NoPane);
}

TEST_F(SetupStudyTest, FormulaStudyAlwaysAsksAndCandlesNever) {
  // The formula study has no options form class of its own and still shows its options first.
  EXPECT_EQ(Pick(36, "My Alerts..."), TSetupStudyResult::Run);
  EXPECT_EQ(pane.title, "My Alerts...");
  EXPECT_EQ(log.steps.at(1), "options");

  EXPECT_EQ(Pick(31, "   Shooting Star - Candle"), TSetupStudyResult::Run);
  EXPECT_EQ(Study()->Kind, 3);
  EXPECT_EQ(log.steps, (std::vector<std::string>{"replace", "busy", "run", "repaint", "default"}));
}

TEST_F(SetupStudyTest, AScanThatThrowsGivesTheCursorBack) {
  throwOnScan = true;
  EXPECT_THROW(Pick(14, "BOOM"), std::runtime_error);
  EXPECT_EQ(log.steps.back(), "default");
  EXPECT_EQ(Study()->Ini, nullptr);
}

}  // namespace

}  // namespace vx
