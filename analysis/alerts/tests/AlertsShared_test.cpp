// Two programs' alert lists over one file: each save is made against what the other saved.
#include <gtest/gtest.h>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"

namespace vx {
namespace {

using alerttest::AlertWorld;
using alerttest::BarOf;
using alerttest::RecordingHost;

const double kDay = double(EncodeDate(2024, 3, 18));

// Another program's list over the same file, with a host of its own.
struct OtherProgram {
  explicit OtherProgram(const std::string& file)
      : shared(std::make_unique<TAlertShared>(formulatest::NoDayStudies(), "",
                                              double(EncodeDate(2024, 3, 15)))),
        list(std::make_unique<TAlertList>(host, *shared, file, "/snd/", true)) {}
  RecordingHost host;
  std::unique_ptr<TAlertShared> shared;
  std::unique_ptr<TAlertList> list;
};

// A bar of the symbol that meets "cl > 0", the firing run.
void Fire(TAlertList& list, RecordingHost& host, const std::string& symbol, double time) {
  list.CheckNewBar(symbol, "5", nullptr, BarOf(time, 20, 21, 19, 20));
  host.RunPosted();
}

// The file's alerts as a third program reads them: symbol, then "*" and the time when fired.
std::vector<std::string> Stored(const std::string& file) {
  OtherProgram reader(file);
  std::vector<std::string> alerts;
  for (int i = 0; i < reader.list->Count(); ++i) {
    const TAlert& a = *reader.list->Item(i);
    alerts.push_back(a.Symbol + (a.Triggered ? " *" + a.TriggerTimeText() : "") +
                     (a.Comment.empty() ? "" : " (" + a.Comment + ")"));
  }
  return alerts;
}

std::vector<std::string> Listed(const TAlertList& list) {
  std::vector<std::string> symbols;
  for (int i = 0; i < list.Count(); ++i)
    symbols.push_back(list.Item(i)->Symbol + (list.Item(i)->Triggered ? " *" : ""));
  return symbols;
}

using Texts = std::vector<std::string>;

// A pasted alert of the symbol.
std::unique_ptr<TAlert> Pasted(TAlertList& list, const std::string& symbol) {
  TAlertValues v;
  v.Symbol = symbol;
  v.Interval = "5";
  return list.CreateAlert(akLastBar, v);
}

TEST(AlertsShared, FiringsAndAdditionsOfBothProgramsAllStay) {
  AlertWorld a;
  a.Add(akLastBar, "AAA", "cl > 0");
  a.Add(akLastBar, "BBB", "cl > 0");
  OtherProgram b(a.File());

  Fire(*a.list, a.host, "AAA", kDay + 0.5);
  Fire(*b.list, b.host, "BBB", kDay + 0.75);
  EXPECT_EQ(Stored(a.File()),
            (Texts{"AAA *3/18/2024 12:00:00 PM", "BBB *3/18/2024 6:00:00 PM"}));
  EXPECT_EQ(b.host.sounds.size() + b.host.flashes, 1u);

  // A pasted alert: the other's firing stays, and this list takes it in.
  a.list->Append(Pasted(*a.list, "CCC"));
  EXPECT_EQ(Listed(*a.list), (Texts{"AAA *", "BBB *", "CCC"}));
  // And the other's added alert keeps the pasted one.
  b.list->Append(Pasted(*b.list, "DDD"));
  EXPECT_EQ(Stored(a.File()), (Texts{"AAA *3/18/2024 12:00:00 PM", "BBB *3/18/2024 6:00:00 PM",
                                     "CCC", "DDD"}));
  EXPECT_EQ(Listed(*b.list), (Texts{"AAA *", "BBB *", "CCC", "DDD"}));
  // Deleting here what the other deleted, or deleting what it added, undoes nothing else.
  a.list->Delete(a.list->Item(2));
  b.list->Delete(b.list->Item(0));
  EXPECT_EQ(Stored(a.File()), (Texts{"BBB *3/18/2024 6:00:00 PM", "DDD"}));
  EXPECT_TRUE(a.host.messages.empty());
  EXPECT_TRUE(b.host.messages.empty());
}

TEST(AlertsShared, AFiringAnotherProgramSavedFirstStandsAndIsNotAnnouncedAgain) {
  AlertWorld a;
  a.Add(akLastBar, "AAA", "cl > 0")->Sound = "ding.wav";
  ASSERT_FALSE(a.list->Save());
  OtherProgram b(a.File());
  Fire(*a.list, a.host, "AAA", kDay + 0.5);
  ASSERT_EQ(a.host.sounds.size(), 1u);

  // The other program still holds it armed: a later bar meets it there.
  Fire(*b.list, b.host, "AAA", kDay + 1);
  EXPECT_EQ(Stored(a.File()), (Texts{"AAA *3/18/2024 12:00:00 PM"}));
  EXPECT_TRUE(b.host.sounds.empty());
  EXPECT_EQ(b.host.flashes, 0);
  EXPECT_TRUE(b.host.messages.empty());
  EXPECT_EQ(b.list->Item(0)->TriggerTime, kDay + 0.5);
  // Deleted elsewhere before it fired here: nothing announced, and it stays deleted.
  a.list->Item(0)->Rearm();
  ASSERT_FALSE(a.list->Save());
  OtherProgram c(a.File());
  a.list->DeleteAll();
  Fire(*c.list, c.host, "AAA", kDay + 2);
  EXPECT_TRUE(c.host.sounds.empty());
  EXPECT_EQ(c.list->Count(), 0);
  EXPECT_EQ(Stored(a.File()), Texts{});
}

TEST(AlertsShared, AChangeAnotherProgramsChangeCollidesWithIsNamedAndTheStoredAlertKept) {
  const auto fireElsewhere = [](OtherProgram& b) { Fire(*b.list, b.host, "AAA", kDay + 0.5); };
  // The comment changed here and saved.
  const auto comment = [](TAlertList& list, RecordingHost&) {
    list.Item(0)->Comment = "mine";
    list.SaveAndTell();
  };
  // The condition edited in the set-up dialog.
  const auto edit = [](TAlertList& list, RecordingHost& host) {
    host.scriptForm = [](alerttest::FakeForm& f) { f.formula = f.description = "cl > 5"; };
    EXPECT_TRUE(list.EditAlert(list.Item(0)));
  };
  struct Case {
    const char* name;
    std::function<void(OtherProgram&)> elsewhere;
    std::function<void(TAlertList&, RecordingHost&)> here;
    Texts stored;
    const char* told;  // after the alert's name in the message here; empty for none
  };
  const Case cases[] = {
      {"fired elsewhere, comment changed here: both kept", fireElsewhere, comment,
       {"AAA *3/18/2024 12:00:00 PM (mine)"}, ""},
      {"fired elsewhere, condition edited here: the firing kept", fireElsewhere, edit,
       {"AAA *3/18/2024 12:00:00 PM"}, "was changed by another program meanwhile"},
      {"deleted elsewhere, changed here", [](OtherProgram& b) { b.list->DeleteAll(); }, comment,
       {}, "was deleted by another program meanwhile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertWorld a;
    a.Add(akLastBar, "AAA", "cl > 0");
    OtherProgram b(a.File());
    c.elsewhere(b);
    c.here(*a.list, a.host);
    a.host.RunPosted();
    EXPECT_EQ(Stored(a.File()), c.stored);
    EXPECT_EQ(Listed(*a.list).size(), c.stored.size());
    if (*c.told == 0) {
      EXPECT_TRUE(a.host.messages.empty());
    } else {
      ASSERT_EQ(a.host.messages.size(), 1u);
      // Named as it was here.
      EXPECT_EQ(a.host.messages[0].find("Alert AAA - Daily ("), 0u) << a.host.messages[0];
      EXPECT_NE(a.host.messages[0].find(std::string(") ") + c.told), std::string::npos)
          << a.host.messages[0];
    }
  }
}

}  // namespace
}  // namespace vx
