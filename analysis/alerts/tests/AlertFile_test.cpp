// The alert file: what is written, what is read back (defaults, other time forms, unknown
// children), and what a file that does not parse becomes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"

namespace vx {
namespace {

using alerttest::AlertWorld;
using alerttest::BarOf;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AlertFile, AllKindsWrittenInOrderAndReadBackByteForByte) {
  AlertWorld w;
  TAlertValues v;
  v.Symbol = "ES";
  v.Interval = "5";
  v.Live = true;
  v.SyntaxFormula = "{close} > {1234.50}\t\x01\r\nend";
  v.Formula = "cl > 1234.50";
  v.UserFormula = "close > 1234.50 & <more>";
  v.Comment = "line 1\nline \"2\"";
  v.Scenario = "W7";
  TAlert* bar = w.list->AddAlert(akLastBar, v, true, false);
  bar->Group = "Breakouts";
  bar->Sound = "ding.wav";
  bar->Triggered = true;
  bar->TriggerTime = double(EncodeDate(2024, 3, 15)) + 0.5 / 24 * 19;  // 9:30
  v.Live = false;
  w.list->AddAlert(akFullChart, v, true, false);
  v.Formula = "x;ES swings;2;7";
  w.list->AddAlert(akGartley222, v, true, false);
  ASSERT_FALSE(w.list->Save());
  // The fourth kind is only ever read.
  std::string text = ReadWholeFile(w.File());
  const std::string close = "</alerts>";
  text.insert(text.find(close), "\t\t<alert symbol=\"YM\" formula=\"cl &gt; 1\" />\n");
  WriteText(w.File(), text);

  TAlertList& list = w.Reopen();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Item(0)->Kind(), akLastBar);
  EXPECT_EQ(list.Item(1)->Kind(), akFullChart);
  EXPECT_EQ(list.Item(2)->Kind(), akGartley222);
  EXPECT_EQ(list.Item(3)->Kind(), akAlert);
  const TAlert& a = *list.Item(0);
  EXPECT_EQ(a.SyntaxFormula, v.SyntaxFormula);
  EXPECT_EQ(a.Comment, v.Comment);
  EXPECT_EQ(a.UserFormula, "close > 1234.50 & <more>");
  EXPECT_EQ(a.Group, "Breakouts");
  EXPECT_TRUE(a.Live);
  EXPECT_TRUE(a.Triggered);
  EXPECT_EQ(a.TriggerTimeText(), "3/15/2024 9:30:00 AM");
  const auto& g = static_cast<const TGartley222Alert&>(*list.Item(2));
  EXPECT_EQ(g.SwingName, "ES swings");
  EXPECT_EQ(g.Degree, 2);
  EXPECT_EQ(g.RangePercent, 7);

  ASSERT_FALSE(list.Save());
  const std::string saved = ReadWholeFile(w.File());
  EXPECT_NE(saved.find("<VX4 version=\"4.01\">"), std::string::npos);
  const size_t e = saved.find("<barAlert ");
  ASSERT_NE(e, std::string::npos);
  const char* order[] = {"group=", "symbol=", "interval=", "live=", "status=",
                         "syntaxFormula=", "formula=", "userFormula=", "scenario=",
                         "comment=", "sound=", "triggerTime=\"3/15/2024 9:30:00 AM\""};
  size_t at = e;
  for (const char* attr : order) {
    const size_t next = saved.find(attr, at);
    EXPECT_NE(next, std::string::npos) << attr;
    at = next;
  }
  EXPECT_NE(saved.find("degree=\"2\" rangePercent=\"7\" swingName=\"ES swings\""),
            std::string::npos);
  // Read and written again: the same bytes, also under a locale with other number forms.
  ASSERT_FALSE(w.Reopen().Save());
  EXPECT_EQ(ReadWholeFile(w.File()), saved);
  const std::string old = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    EXPECT_FALSE(w.Reopen().Save());
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(ReadWholeFile(w.File()), saved);
  }
}

// An alert's state as the file keeps it, and whether it is connected.
std::string StateOf(const TAlert& a) {
  std::string s = std::to_string(a.Kind()) + "|" + a.Group + "|" + a.Symbol + "|" + a.Interval +
                  "|" + (a.Live ? "live" : "") + "|" + (a.Connected ? "connected" : "") + "|" +
                  (a.Triggered ? "triggered" : "") + "|" + a.TriggerTimeText() + "|" +
                  a.SyntaxFormula + "|" + a.Formula + "|" + a.UserFormula + "|" + a.Scenario + "|" +
                  a.Comment + "|" + a.Sound;
  if (const auto* g = dynamic_cast<const TGartley222Alert*>(&a))
    s += "|" + std::to_string(g->Degree) + "|" + std::to_string(g->RangePercent) + "|" +
         g->SwingName;
  return s;
}

// Every kind of alert in every state, beside an alert that fires from the feed and so saves the
// list at once: what that save wrote reads back whole, nothing said and nothing kept beside, and
// every alert as it was but the one that fired.
TEST(AlertFile, EveryKindAndStateReadsBackWholeAfterAnotherAlertFires) {
  const struct {
    const char* Name;
    const char* Element;
    bool Subscribe = true;
  } rows[] = {
      {"armed", "<barAlert symbol=\"NQ\" interval=\"5\" formula=\"cl &gt; 1\" />"},
      {"triggered_without_time",
       "<barAlert symbol=\"NQ\" interval=\"5\" formula=\"cl &gt; 1\" status=\"1\" />"},
      {"triggered_with_empty_time",
       "<barAlert symbol=\"NQ\" status=\"1\" formula=\"cl &gt; 1\" triggerTime=\"\" />"},
      {"triggered_at_a_time",
       "<barAlert symbol=\"NQ\" formula=\"cl &gt; 1\" status=\"1\" "
       "triggerTime=\"3/14/2024 9:30:00 AM\" />"},
      {"triggered_as_earlier_saves_wrote_it",
       "<barAlert symbol=\"NQ\" status=\"1\" formula=\"cl &gt; 1\" triggerTime=\"Triggered\" />"},
      {"triggered_on_a_day",
       "<barAlert symbol=\"NQ\" formula=\"cl &gt; 1\" status=\"1\" triggerTime=\"3/14/2024\" />"},
      {"every_text",
       "<barAlert group=\"Mine\" symbol=\"NQ\" interval=\"5\" live=\"0\" status=\"1\" "
       "syntaxFormula=\"{close} &gt; {1}\" formula=\"cl &gt; 1\" userFormula=\"close &gt; 1\" "
       "scenario=\"W7\" comment=\"a &quot;note&quot;\" sound=\"ding.wav\" triggerTime=\"\" />"},
      {"live_connected", "<barAlert symbol=\"NQ\" live=\"1\" formula=\"cl &gt; 1\" />"},
      {"live_disconnected", "<barAlert symbol=\"NQ\" live=\"1\" formula=\"cl &gt; 1\" />", false},
      {"live_triggered_without_time",
       "<barAlert symbol=\"NQ\" live=\"1\" status=\"1\" formula=\"cl &gt; 1\" />", false},
      {"full_chart_armed", "<chartAlert symbol=\"NQ\" interval=\"Daily\" formula=\"cl &gt; 1\" />"},
      {"full_chart_triggered_without_time",
       "<chartAlert symbol=\"NQ\" interval=\"Daily\" formula=\"cl &gt; 1\" status=\"1\" />"},
      {"full_chart_triggered_at_a_time",
       "<chartAlert symbol=\"NQ\" formula=\"cl &gt; 1\" status=\"1\" "
       "triggerTime=\"3/14/2024 4:15:00 PM\" />"},
      {"gartley_armed",
       "<gartleyAlert symbol=\"NQ\" interval=\"Daily\" formula=\"x;NQ swings;2;7\" "
       "degree=\"2\" rangePercent=\"7\" swingName=\"NQ swings\" />"},
      {"gartley_triggered_without_time",
       "<gartleyAlert symbol=\"NQ\" status=\"1\" degree=\"2\" rangePercent=\"7\" "
       "swingName=\"NQ swings\" />"},
      {"gartley_triggered_at_a_time",
       "<gartleyAlert symbol=\"NQ\" status=\"1\" triggerTime=\"3/14/2024\" />"},
      {"read_only_kind_triggered_without_time",
       "<alert symbol=\"NQ\" formula=\"cl &gt; 1\" status=\"1\" />"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    AlertWorld w;
    WriteText(w.File(), std::string("<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n<alerts>\n") +
                            r.Element +
                            "\n<barAlert symbol=\"ES\" interval=\"5\" formula=\"cl &gt; 0\" />\n"
                            "</alerts>\n</VX4>\n");
    TAlertList& list = w.Reopen(r.Subscribe);
    ASSERT_EQ(list.Count(), 2);
    const std::string before = StateOf(*list.Item(0));
    list.CheckNewBar("ES", "5", nullptr,
                     BarOf(double(EncodeDate(2024, 3, 15)) + 10.25 / 24, 5070, 5071, 5069, 5070.5));
    w.host.RunPosted();
    ASSERT_TRUE(list.Item(1)->Triggered);

    TAlertList& again = w.Reopen(r.Subscribe);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(StateOf(*again.Item(0)), before);
    EXPECT_EQ(again.Item(1)->TriggerTimeText(), "3/15/2024 10:15:00 AM");
    for (const auto& m : w.prompt.Messages) ADD_FAILURE() << m.Text;
    for (const auto& m : w.host.messages) ADD_FAILURE() << m;
    EXPECT_EQ(FilesIn(w.dir.Path()), std::vector<std::string>{"alerts.vx"});
    // Saved again, the same bytes.
    const std::string saved = ReadWholeFile(w.File());
    ASSERT_FALSE(again.Save());
    EXPECT_EQ(ReadWholeFile(w.File()), saved);
  }
}

TEST(AlertFile, MissingAttributesOtherTimeFormsAndUnknownChildren) {
  AlertWorld w;
  WriteText(w.File(),
            "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n"
            "<!-- kept by hand -->\n"
            "<gartleyAlert symbol=\"ES\" />\n"
            "<note symbol=\"NQ\" />text\n"
            "<barAlert symbol=\"A\" status=\"1\" triggerTime=\"2024-03-15T09:30:00\" />\n"
            "<barAlert symbol=\"B\" status=\"1\" triggerTime=\"15.03.2024 09:30:00\" />\n"
            "<barAlert symbol=\"C\" status=\"0\" triggerTime=\"Freitag, 15. M\xC3\xA4rz\" />\n"
            "<barAlert symbol=\"D\" status=\"\" live=\"\" />\n"
            "</alerts></VX4>\n");
  TAlertList& list = w.Reopen();
  ASSERT_EQ(list.Count(), 5);
  const auto& g = static_cast<const TGartley222Alert&>(*list.Item(0));
  EXPECT_EQ(g.RangePercent, 99);
  EXPECT_EQ(g.Degree, 1);
  EXPECT_FALSE(g.Live);
  const double t = double(EncodeDate(2024, 3, 15)) + 9.5 / 24;
  EXPECT_NEAR(list.Item(1)->TriggerTime, t, 1e-9);
  EXPECT_NEAR(list.Item(2)->TriggerTime, t, 1e-9);
  // An unreadable time: the alert has fired, at no known time, and is loaded.
  EXPECT_TRUE(list.Item(3)->Triggered);
  EXPECT_EQ(list.Item(3)->TriggerTime, 0);
  EXPECT_EQ(list.Item(3)->Symbol, "C");
  EXPECT_FALSE(list.Item(4)->Triggered);  // empty: the default
  // The element of another name is no alert, and the comment, the text and the time no alert
  // writes back are lost to the next save: named with their lines in the order of the file,
  // and the file as it was kept beside it before a firing saves the list without them.
  const auto files = FilesIn(w.dir.Path());
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(w.prompt.Messages.size(), 1u);
  EXPECT_EQ(w.prompt.Messages[0].Text,
            "\"" + w.File() +
                "\" was read in part; this was left out:\r\n"
                "line 3: the comment \"kept by hand\" in <alerts> is not read\r\n"
                "line 5: the element <note> is no alert.\r\n"
                "line 5: the text \"text\" in <alerts> is not read\r\n"
                "line 8: the attribute triggerTime=\"Freitag, 15. M\xC3\xA4rz\" of <barAlert> is "
                "no date\r\n"
                "The file as it was is kept as \"" +
                (w.dir / files[1]) + "\".");
}

TEST(AlertFile, UnparsableFileIsKeptAsideAndNamed) {
  AlertWorld w;
  w.Add(akLastBar, "ES", "cl > 0");
  const std::string good = ReadWholeFile(w.File());
  const std::string broken = good.substr(0, good.size() / 2);  // cut off by a crash
  WriteText(w.File(), broken);
  TAlertList& list = w.Reopen();
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(w.prompt.Messages.size(), 1u);
  EXPECT_EQ(w.prompt.Messages[0].Text.rfind("error in \"" + w.File() + "\"", 0), 0u);
  const auto files = FilesIn(w.dir.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("alerts.vx.bad-", 0), 0u);
  EXPECT_EQ(ReadWholeFile(w.dir / files[0]), broken);
  // The next save writes a new file and leaves the kept one.
  w.Add(akLastBar, "NQ", "cl > 0");
  EXPECT_EQ(FilesIn(w.dir.Path()).size(), 2u);
  EXPECT_EQ(ReadWholeFile(w.dir / files[0]), broken);
  // No file at all: an empty list and no message.
  AlertWorld fresh;
  EXPECT_EQ(fresh.list->Count(), 0);
  EXPECT_TRUE(fresh.prompt.Messages.empty());
}

// An alert file the program cannot read at all (a folder in its place, a file only another user
// may read) is named with why, and kept aside under the name given, so the list the program
// writes next does not take its place unseen.
TEST(AlertFile, AFileThatCannotBeReadSaysWhy) {
  const struct {
    const char* Name;
    bool Folder;  // a folder in the file's place; else a file only its owner (root) reads
    const char* Why;
  } cases[] = {
      {"a folder", true, "Is a directory"},
      {"another user's file", false, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AlertWorld w;
    w.Add(akLastBar, "ES", "cl > 0");
    const std::string held = ReadWholeFile(w.File());
    std::vector<std::string> shown;
    if (c.Folder) {
      std::filesystem::remove(w.File());
      std::filesystem::create_directory(w.File());
      WriteText(w.File() + "/notes", held);
      w.prompt.Messages.clear();
      w.Reopen();
      for (const auto& m : w.prompt.Messages) shown.push_back(m.Text);
    } else {
      // Only root can make a file the tests may not read: the list is read as "nobody".
      if (::geteuid() != 0) continue;
      ASSERT_EQ(::chmod(w.File().c_str(), 0600), 0);
      ASSERT_EQ(::chown(w.dir.Path().c_str(), 65534, 65534), 0);
      const std::string out = w.dir.Path() + "/../" +
                              std::filesystem::path(w.dir.Path()).filename().string() + ".shown";
      w.prompt.Messages.clear();
      const pid_t child = ::fork();
      if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
        w.Reopen();
        std::ofstream file(out, std::ios::binary);
        for (const auto& m : w.prompt.Messages) file << m.Text << '\x1E';
        file.close();  // _exit flushes nothing
        _exit(file ? 0 : 101);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      std::ifstream in(out, std::ios::binary);
      for (std::string m; std::getline(in, m, '\x1E');) shown.push_back(m);
      std::filesystem::remove(out);
    }
    ASSERT_EQ(shown.size(), 1u);
    const std::string said = "error in \"" + w.File() + "\": " + c.Why;
    EXPECT_EQ(shown[0].substr(0, said.size()), said) << shown[0];
    const auto files = FilesIn(w.dir.Path());
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].rfind("alerts.vx.bad-", 0), 0u);
    EXPECT_NE(shown[0].find("kept as \"" + (w.dir / files[0]) + "\""), std::string::npos)
        << shown[0];
    EXPECT_EQ(ReadWholeFile(c.Folder ? w.dir / files[0] + "/notes" : w.dir / files[0]), held);
  }
}

// A text past the limit leaves its alert out: the others load, one message names the file and
// the line, and the file as it was is kept beside the one the next save writes.
TEST(AlertFile, OverlongTextsLeaveTheirAlertOutAndTheRestLoads) {
  AlertWorld w;
  const std::string longFormula(kMaxFormulaLength + 1, '1');
  const std::string longComment(kMaxFormulaLength * 2, 'c');
  const std::string text = "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n"
                           "<barAlert symbol=\"A\" formula=\"cl &gt; 1\" />\n"
                           "<barAlert symbol=\"B\" formula=\"" + longFormula + "\" />\n"
                           "<chartAlert symbol=\"C\" formula=\"cl &gt; 2\"\n comment=\"" +
                           longComment + "\" />\n"
                           "<barAlert symbol=\"D\" formula=\"cl &gt; 3\" comment=\"" +
                           std::string(kMaxFormulaLength, 'c') + "\" />\n"
                           "</alerts></VX4>\n";
  WriteText(w.File(), text);
  TAlertList& list = w.Reopen();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(0)->Symbol, "A");
  EXPECT_EQ(list.Item(1)->Symbol, "D");  // at the limit: kept
  EXPECT_NE(list.Item(1)->Compiled, nullptr);
  ASSERT_EQ(w.prompt.Messages.size(), 1u);
  const auto files = FilesIn(w.dir.Path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].rfind("alerts.vx.bad-", 0), 0u);
  EXPECT_EQ(
      w.prompt.Messages[0].Text,
      "\"" + w.File() +
          "\" was read in part; this was left out:\r\n"
          "line 4: the barAlert was left out, its \"formula\" is longer than 65536 characters.\r\n"
          "line 5: the chartAlert was left out, its \"comment\" is longer than 65536 "
          "characters.\r\n"
          "The file as it was is kept as \"" +
          (w.dir / files[1]) + "\".");
  EXPECT_EQ(ReadWholeFile(w.dir / files[1]), text);
  // The next save writes the alerts that loaded; the kept copy stays.
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(w.Reopen().Count(), 2);
  EXPECT_EQ(ReadWholeFile(w.dir / files[1]), text);
}

// Conditions that do not compile load with their error, and one message names the file and
// each such alert with its line: nothing else is shown for them, and the formula table shows
// the errors of the set-up dialog again afterwards.
TEST(AlertFile, ConditionsThatDoNotCompileAreNamedWithTheFileAndTheirLines) {
  AlertWorld w;
  WriteText(w.File(),
            "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n"
            "<barAlert symbol=\"ES\" interval=\"5\" formula=\"cl &gt; 1\" />\n"
            "<barAlert symbol=\"NQ\" interval=\"5\" formula=\"CL OP\" />\n"
            "<chartAlert symbol=\"YM\" interval=\"Daily\"\n formula=\"DT &gt; 2/30/2024\" />\n"
            "<barAlert symbol=\"RTY\" interval=\"5\" syntaxFormula=\"x\" comment=\"Gap\" />\n"
            "</alerts></VX4>\n");
  TAlertList& list = w.Reopen();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_FALSE(list.Item(0)->HasError());
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(list.Item(i)->HasError()) << i;
  EXPECT_TRUE(w.host.messages.empty());
  ASSERT_EQ(w.prompt.Messages.size(), 1u);
  EXPECT_EQ(w.prompt.Messages[0].Text,
            "\"" + w.File() + "\":\r\n"
            "line 4: Alert NQ - 5 (CL OP): An operator was expected.  See if a keyword or "
            "operator or ',' is missing\r\nCL >>OP\r\n"
            "line 5: Alert YM - Daily (DT > 2/30/2024): '2/30/2024' is not a valid date\r\n"
            "line 7: Alert RTY - 5 (Gap): its condition fits none of the clause templates, so "
            "it can never be tested.");
  // The dialog's compilations show their parse errors as before.
  w.prompt.Messages.clear();
  list.Item(0)->Formula = "cl >";
  list.Item(0)->CompileFormula();
  EXPECT_EQ(w.prompt.Messages.size(), 1u);
}

// What Act leaves said where the alerts folder cannot be written: through the prompt at once
// (Now), and later through the host (Later). Root writes everywhere, so root runs Act in a child
// process as the user "nobody", the folder given to that user and made read-only.
struct TSaid {
  std::vector<std::string> Now, Later;
};
TSaid InAFolderThatCannotBeWritten(AlertWorld& w, const std::function<void()>& act) {
  TSaid said;
  auto collect = [&](auto&& put) {
    for (const auto& m : w.prompt.Messages) put('N', m.Text);
    for (const auto& m : w.host.messages) put('L', m);
  };
  w.prompt.Messages.clear();
  w.host.messages.clear();
  if (::geteuid() != 0) {
    EXPECT_EQ(::chmod(w.dir.Path().c_str(), 0555), 0);
    act();
    ::chmod(w.dir.Path().c_str(), 0755);
    collect([&](char k, const std::string& m) { (k == 'N' ? said.Now : said.Later).push_back(m); });
    return said;
  }
  EXPECT_EQ(::chown(w.dir.Path().c_str(), 65534, 65534), 0);
  EXPECT_EQ(::chmod(w.dir.Path().c_str(), 0555), 0);
  const std::string out = w.dir.Path() + ".said";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
    act();
    std::ofstream file(out, std::ios::binary);
    collect([&](char k, const std::string& m) { file << k << m << '\x1E'; });
    file.close();  // _exit flushes nothing
    _exit(file ? 0 : 101);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream in(out, std::ios::binary);
  for (std::string m; std::getline(in, m, '\x1E');)
    (m[0] == 'N' ? said.Now : said.Later).push_back(m.substr(1));
  std::filesystem::remove(out);
  return said;
}

// A file read in part in a folder where no copy of it can be kept is not written over: the
// reading says so, and the firings that follow are said once, as firings that were not saved.
TEST(AlertFile, FiringsAFileReadInPartCannotTakeAreSaidOnceAsNotSaved) {
  AlertWorld w;
  const std::string text =
      "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n"
      "<barAlert symbol=\"ES\" interval=\"5\" formula=\"cl &gt; 0\" />\n"
      "<barAlert symbol=\"ES\" interval=\"5\" formula=\"cl &gt; 1\" />\n"
      "<BarAlert symbol=\"NQ\" formula=\"cl &gt; 0\" />\n"
      "</alerts></VX4>\n";
  WriteText(w.File(), text);
  const double day = double(EncodeDate(2024, 3, 15));
  const TSaid said = InAFolderThatCannotBeWritten(w, [&] {
    TAlertList& list = w.Reopen();
    list.CheckNewBar("ES", "5", nullptr, BarOf(day + 0.5, 20, 21, 19, 20));
    w.host.RunPosted();
    // Fired again after a re-arm: nothing new to say.
    list.Item(0)->Rearm();
    list.CheckNewBar("ES", "5", nullptr, BarOf(day + 0.6, 20, 21, 19, 20));
    w.host.RunPosted();
  });
  ASSERT_EQ(said.Now.size(), 1u);
  const std::string& read = said.Now[0];
  const std::string file = w.File();
  const std::string head = "\"" + file + "\" was read in part; this was left out:\r\n" +
                           "line 5: the element <BarAlert> is no alert.\r\n" + "Unable to keep \"" +
                           file + "\" as \"" + file + ".bad-";
  EXPECT_EQ(read.substr(0, head.size()), head) << read;
  EXPECT_TRUE(read.ends_with("\": Permission denied; the file will not be written over.")) << read;
  ASSERT_EQ(said.Later.size(), 1u);
  const std::string fired =
      "Alert ES - 5 (cl > 0) fired at 3/15/2024 12:00:00 PM, but the firing itself was not "
      "saved (nor are the firings after it while this lasts):\r\n";
  EXPECT_EQ(said.Later[0], fired + read);
  EXPECT_EQ(ReadWholeFile(w.File()), text);
  EXPECT_EQ(FilesIn(w.dir.Path()), std::vector<std::string>{"alerts.vx"});
}

}  // namespace
// An alerts file the user made read-only is kept as it is; the save is refused naming it and why.
TEST(AlertFile, AReadOnlyFileIsNotReplaced) {
  AlertWorld w;
  TAlertValues v;
  v.Symbol = "ES";
  v.Interval = "5";
  v.Formula = "cl > 1";
  w.list->AddAlert(akLastBar, v, true, false);
  ASSERT_FALSE(w.list->Save());
  const std::string before = ReadWholeFile(w.File());
  ASSERT_EQ(::chmod(w.File().c_str(), 0444), 0);
  w.list->AddAlert(akFullChart, v, true, false);
  const std::optional<TRefusal> refused = w.list->Save();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Message, "The alerts could not be saved to \"" + w.File() + "\": \"" +
                                  w.File() +
                                  "\" is read-only and is not replaced: Permission denied");
  EXPECT_EQ(ReadWholeFile(w.File()), before);
  EXPECT_EQ(FilesIn(w.dir.Path()), std::vector<std::string>{"alerts.vx"});
}

}  // namespace vx
