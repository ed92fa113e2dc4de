// The main window's print, capture, what-if and bar-list commands: the printer's orientation
// kept in VX.INI around the print dialog, the active chart printed into the margins on one page,
// a read-only PDF kept, and each command reaching the active chart window (or doing nothing
// without one).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "charts/shell/MenuTable.h"
#include "charts/window/ui/Printing.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/tests/MessagePicture.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/window/ui/SetBarPrices.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/FileSizeLimitScope.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

struct ShellPrintTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  TServices services;
  std::unique_ptr<TVexorMainForm> main;

  void SetUp() override {
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
  }
  void TearDown() override {
    main.reset();
    CurrentPrinter().setOutputFileName(QString());
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  std::string Ini(const char* section, const char* key) const {
    return IniFile(GetVXIniPath()).ReadString(section, key, "");
  }
};

TEST_F(ShellPrintTest, PrintChartKeepsTheOrientationAroundTheDialog) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  QPrinter& printer = CurrentPrinter();
  EXPECT_EQ(&printer, &ProgramPrinter());
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = root.root.Str() + "chart.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));

  // Cancelled: nothing printed, nothing written.
  std::vector<QPageLayout::Orientation> shown;
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    return false;
  }));
  Sm().PrintChartCommand();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Ini("Print", "Orientation"), "");

  // The user turns the page: landscape is written back and the chart printed on one page.
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    p.setPageOrientation(QPageLayout::Landscape);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  }));
  Sm().PrintChartCommand();
  EXPECT_EQ(Ini("Print", "Orientation"), "1");
  EXPECT_EQ(PdfPages(pdf), 1);
  // The next print starts in landscape.
  printer.setPageOrientation(QPageLayout::Portrait);
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    return false;
  }));
  Sm().PrintChartCommand();
  EXPECT_EQ(shown, (std::vector<QPageLayout::Orientation>{
                       QPageLayout::Portrait, QPageLayout::Portrait, QPageLayout::Landscape}));

  // The printer set-up keeps it the same way, and prints nothing.
  std::filesystem::remove(pdf);
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    p.setPageOrientation(QPageLayout::Portrait);
    return true;
  }));
  Sm().PrintSetupCommand();
  EXPECT_EQ(shown.back(), QPageLayout::Landscape);
  EXPECT_EQ(Ini("Print", "Orientation"), "0");
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"QPrintDialog", "QPrintDialog",
                                                   "QPrintDialog", "QPageSetupDialog"}));
}

// A PDF the user may not write (for root, one whose mode gives no write bit) is not printed over:
// the print dialog's "Print" says it is read-only in place of asking whether to replace it, and
// the dialog stays open; a printer given such a file otherwise is refused after the dialog. The
// reason is said and the file stays byte for byte.
TEST_F(ShellPrintTest, PrintChartKeepsAReadOnlyPdf) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  // The dialog's own questions (its message boxes, not the program's prompt), answered Yes.
  std::vector<std::string> asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked.push_back(box->text().toStdString());
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
    }
  });
  answer.start(5);
  // "Print to File (PDF)" chosen in the dialog, the file typed in, and "Print".
  const auto typeIn = [](const std::string& file) -> TScriptedModal::Step {
    return [file](QDialog& d) {
      auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
      auto* buttons = d.findChild<QDialogButtonBox*>();
      ASSERT_TRUE(printers && name && buttons);
      printers->setCurrentIndex(printers->count() - 1);
      name->setText(QString::fromStdString(file));
      buttons->button(QDialogButtonBox::Ok)->click();
    };
  };
  const auto giveFile = [](const std::string& file) {
    return TScriptedModal::OnPrinter([file](QPrinter& p) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(QString::fromStdString(file));
      return true;
    });
  };
  const struct {
    mode_t Mode;
    bool Printed;
  } modes[] = {{0444, false}, {0400, false}, {0000, false}, {0466, false}, {0644, true}};
  const std::string pdf = root.root.Str() + "chart.pdf";
  for (const bool typed : {true, false}) {
    for (const auto& m : modes) {
      SCOPED_TRACE((typed ? "typed in the dialog, mode " : "given to the printer, mode ") +
                   std::to_string(m.Mode));
      { std::ofstream(pdf, std::ios::binary) << "last week's page"; }
      ASSERT_EQ(::chmod(pdf.c_str(), m.Mode), 0);
      prompt.Messages.clear();
      asked.clear();
      modal.Steps.push_back(typed ? typeIn(pdf) : giveFile(pdf));
      Sm().PrintChartCommand();
      struct stat st;
      ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, m.Mode);
      ::chmod(pdf.c_str(), 0600);
      if (m.Printed) {
        EXPECT_EQ(PdfPages(pdf), 1);
        EXPECT_TRUE(prompt.Messages.empty());
        if (typed) {
          EXPECT_EQ(asked, std::vector<std::string>{pdf + " already exists.\nDo you want to "
                                                          "overwrite it?"});
        }
      } else {
        std::ifstream in(pdf, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(bytes.str() == "last week's page") << "begins " << bytes.str().substr(0, 8);
        EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
        const std::string why =
            "\"" + pdf + "\" is read-only and is not replaced: Permission denied";
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text,
                  typed ? why + MessageLineBreak + "Please choose a different file name." : why);
      }
      std::filesystem::remove(pdf);
    }
  }
}

// The dialog's word on a read-only file is read whole in the program's message window, over the
// dialog (a picture, print-read-only-pdf.png).
TEST_F(ShellPrintTest, TheReadOnlyPdfIsToldInTheMessageWindow) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  const std::string pdf = root.root.Str() + "Weekly review of the metals.pdf";
  { std::ofstream(pdf, std::ios::binary) << "last week's page"; }
  ASSERT_EQ(::chmod(pdf.c_str(), 0444), 0);
  TQtMessagePrompt qt;
  const TMessagePromptScope useQt(qt);
  modal.Steps.push_back([&pdf](QDialog& d) {
    auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(printers && name && buttons);
    printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
    name->setText(QString::fromStdString(pdf));
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  modal.Steps.push_back([&pdf](QDialog& d) {
    messagetest::CheckMessageWindow(
        d,
        {"\"" + pdf + "\" is read-only and is not replaced: Permission denied",
         "Please choose a different file name."},
        "print-read-only-pdf.png");
  });
  Sm().PrintChartCommand();
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"QPrintDialog", "TVxMessageBox"}));
}

// A file-size limit (a quota, "ulimit -f") the print cannot fit in: Print Chart to a PDF says
// why, and the PDF printed last week stays whole, nothing left beside it (the PDF writer says
// nothing of a write that fails, so the print written straight into the file left it cut short).
TEST_F(ShellPrintTest, PrintChartPastAFileSizeLimitKeepsThePdf) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  const std::filesystem::path folder = root.root.Str() + "prints";
  std::filesystem::create_directories(folder);
  const std::string pdf = (folder / "chart.pdf").string();
  const std::string old = "last week's page" + std::string(6000, '.');
  { std::ofstream(pdf, std::ios::binary) << old; }
  modal.Steps.push_back(TScriptedModal::OnPrinter([&pdf](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  }));
  {
    const TFileSizeLimitScope limit(4096);
    Sm().PrintChartCommand();
  }
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(bytes.str() == old) << bytes.str().size() << " bytes";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Cannot write \"" + pdf + "\": File too large");
  // The printer keeps the file the user chose for the next print, which, without the limit, is whole.
  EXPECT_EQ(CurrentPrinter().outputFileName().toStdString(), pdf);
  prompt.Messages.clear();
  modal.Steps.push_back(TScriptedModal::OnPrinter([](QPrinter&) { return true; }));
  Sm().PrintChartCommand();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ShellPrintTest, CommandsReachTheActiveChart) {
  // Without a chart window nothing happens.
  for (TCmd c : {TCmd::CaptureGif, TCmd::WhatIf, TCmd::ViewBars, TCmd::PrintChart})
    main->Action(c)->trigger();
  EXPECT_TRUE(modal.Shown.empty());

  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  main->UpdateCommandStates();
  TChartChildWindow* chart = Sm().ActiveChart();
  ASSERT_TRUE(chart);
  EXPECT_TRUE(main->Action(TCmd::ViewBars)->isEnabled());
  modal.Steps.push_back([](QDialog& d) {
    auto& f = dynamic_cast<TBrowseBarListForm&>(d);
    EXPECT_EQ(f.BarCountLabel->text(), "120 bars, 120 visible");
    f.cmdClose->click();
  });
  main->Action(TCmd::ViewBars)->trigger();
  EXPECT_TRUE(main->Action(TCmd::WhatIf)->isEnabled());
  modal.Steps.push_back([](QDialog& d) { dynamic_cast<TSetBarPricesForm&>(d).cmdOK->click(); });
  main->Action(TCmd::WhatIf)->trigger();
  EXPECT_EQ(chart->ChartOf()->GetRealBarCount(), 121);
  // One what-if bar: the command stays on to edit or remove it.
  EXPECT_TRUE(main->Action(TCmd::WhatIf)->isEnabled());
  main->Action(TCmd::CaptureGif)->trigger();  // its question is cancelled
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"TBrowseBarListForm", "TSetBarPricesForm",
                                                   "TsnapshotSetupForm"}));
}

}  // namespace

}  // namespace vx
