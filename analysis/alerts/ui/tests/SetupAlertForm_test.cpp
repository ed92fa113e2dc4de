// The set-up dialog over the alert list: its sounds, the triggered look and Edit, and the Enter
// key in the condition's number fields.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "analysis/alerts/ui/SetupAlertForm.h"
#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "core/services/FormulaClauses.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/NumberSpinBox.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/SimplePriceEdit.h"
#include "core/ui/VxMessageBox.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

// Four bytes are enough because no test here plays a file: the player is either null or a function
// that records the path. The temporary stream closes at once, so the file is on disk before the
// dialog lists the folder.
void Touch(const std::string& path) { std::ofstream(path) << "RIFF"; }

struct Sounds {
  TempDir dir;
  std::string Folder() const { return dir.Str(); }
};

TEST(SetupAlertForm, SoundsOfTheFolderAndTheEnableRule) {
  struct Row {
    const char* name;
    std::vector<const char*> files;
    bool missingFolder;
    const char* message;
    QStringList listed;
  };
  // b.wav is made first yet A.WAV is expected first, so the list is in name order, and notes.txt
  // shows that other extensions are left out. A null message means the folder has sounds to offer,
  // and the loop also reads it as the expected state of the "Play Sound" check box.
  const Row rows[] = {
      {"wave_files_in_any_case", {"b.wav", "A.WAV", "notes.txt"}, false, nullptr,
       {"A.WAV", "b.wav"}},
      {"empty_folder", {}, false, "No files in sounds directory", {}},
      {"no_folder", {}, true, "Cannot find sounds directory", {}},
  };
  for (const Row& r : rows) {
    // Made anew for each row and before the form, since the constructor itself raises the message
    // that is counted below.
    TScriptedPrompt prompt;
    Sounds s;
    for (const char* f : r.files) Touch(s.dir / f);
    const std::string folder = r.missingFolder ? s.dir / "none/" : s.Folder();
    TSetupAlertForm form(folder, nullptr, nullptr);
    QStringList listed;
    for (int i = 0; i < form.SoundsComboBox->count(); ++i)
      listed << form.SoundsComboBox->itemText(i);
    EXPECT_EQ(listed, r.listed) << r.name;
    EXPECT_EQ(form.PlaySoundCheckBox->isEnabled(), r.message == nullptr) << r.name;
    if (r.message) {
      ASSERT_EQ(prompt.Messages.size(), 1u) << r.name;
      EXPECT_EQ(prompt.Messages[0].Text, r.message);
    } else {
      EXPECT_TRUE(prompt.Messages.empty()) << r.name;
    }
    EXPECT_FALSE(form.PlaySoundButton->isEnabled()) << r.name;  // "Play Sound" not checked
  }
}

TEST(SetupAlertForm, SoundChosenByNameWithoutCase) {
  Sounds s;
  Touch(s.dir / "chime.wav");
  Touch(s.dir / "ding.wav");
  std::vector<std::string> played;
  TSetupAlertForm form(s.Folder(), [&](const std::string& p) { played.push_back(p); }, nullptr);
  // The match ignores case but the result takes the folder's spelling: "DING.wav" gives
  // "ding.wav", and the player gets that name joined to the folder.
  form.SelectSound("DING.wav");
  EXPECT_TRUE(form.PlaySoundCheckBox->isChecked());
  EXPECT_EQ(form.GetSound(), "ding.wav");
  EXPECT_TRUE(form.PlaySoundButton->isEnabled());
  form.PlaySoundButton->click();
  EXPECT_EQ(played, std::vector<std::string>{s.dir / "ding.wav"});
  // A name that is not found also undoes the earlier choice: the check box is cleared, and the
  // combo box goes back to its first entry and is disabled.
  form.SelectSound("gone.wav");  // not in the folder: no sound
  EXPECT_FALSE(form.PlaySoundCheckBox->isChecked());
  EXPECT_EQ(form.GetSound(), "");
  EXPECT_EQ(form.SoundsComboBox->currentText(), "chime.wav");
  EXPECT_FALSE(form.SoundsComboBox->isEnabled());
}

// The list's host making the real dialog.
struct DialogHost : alerttest::RecordingHost {
  std::string sounds;
  std::vector<TSetupAlertForm*> shown;
  // The caller owns the dialog, so a pointer in shown is good only while the caller keeps it. The
  // sounds folder is read at this call, so a test sets it before the list asks for a dialog.
  std::unique_ptr<IAlertSetupForm> CreateSetupForm() override {
    auto form = std::make_unique<TSetupAlertForm>(sounds, nullptr,
                                                  [this](const std::string& id) {
                                                    activated.push_back(id);
                                                  });
    shown.push_back(form.get());
    return form;
  }
};

TEST(SetupAlertForm, FiredAlertShownThenEditedAndReArmed) {
  TScriptedPrompt prompt;
  Sounds s;
  Touch(s.dir / "ding.wav");
  TempDir files;
  DialogHost host;
  host.sounds = s.Folder();
  host.popUp = true;
  host.openIds = {"W7"};
  TAlertShared shared(formulatest::NoDayStudies(), "", double(EncodeDate(2024, 3, 15)));
  TAlertList list(host, shared, files / "alerts.vx", s.Folder(), true);
  TAlertValues v;
  v.Symbol = "ES";
  v.Interval = "5";
  v.Scenario = "W7";
  v.SyntaxFormula = BarPriceClause("close") + CompareClause(">") + PriceClause(2, 100.5f);
  v.Formula = "CL > 100.5";
  v.UserFormula = "close > 100.50";
  // Adds the alert without a dialog: the single one counted in host.shown below comes from the
  // firing.
  TAlert* a = list.AddAlert(akLastBar, v, true, false);
  ASSERT_NE(a, nullptr);
  a->Sound = "ding.wav";
  // Fires the alert, as the bar closes at 101, above the condition's 100.5. The dialog comes as
  // posted work, so host.shown is read after RunPosted.
  list.CheckNewBar("ES", "5", nullptr, alerttest::BarOf(45370, 101, 102, 100, 101));
  host.RunPosted();
  ASSERT_EQ(host.shown.size(), 1u);
  TSetupAlertForm& form = *host.shown[0];
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Alert: ES - 5");
  // In the triggered look there is nothing to accept yet, so OK is hidden, and the cancel button
  // reads "Close" and is the default one.
  EXPECT_FALSE(form.cmdOK->isVisible());
  EXPECT_TRUE(form.EditButton->isVisible());
  EXPECT_TRUE(form.ShowChartButton->isVisible());
  EXPECT_EQ(form.cmdCancel->text(), "Close");
  EXPECT_TRUE(form.cmdCancel->isDefault());
  EXPECT_FALSE(form.CommentEdit->isEnabled());
  EXPECT_EQ(form.HelpContext(), 11006);
  form.ShowChartButton->click();
  EXPECT_EQ(host.activated, std::vector<std::string>{"W7"});
  EXPECT_TRUE(form.isVisible());  // stays open
  form.EditButton->click();
  EXPECT_TRUE(form.cmdOK->isVisible());
  EXPECT_EQ(form.cmdCancel->text(), "Cancel");
  EXPECT_TRUE(form.PlaySoundCheckBox->isChecked());
  // Edit alone does not re-arm the alert: Triggered is dropped at OK, which takes over the
  // condition and keeps the sound.
  EXPECT_TRUE(a->Triggered);
  form.cmdOK->click();
  EXPECT_FALSE(a->Triggered);
  EXPECT_FALSE(a->Formula.empty());  // the frame's condition, compiled
  EXPECT_NE(a->Compiled, nullptr);
  EXPECT_EQ(a->Sound, "ding.wav");
  // PopupOpen is asked after the posted work has run. The form reference is not used from here on,
  // as the list owns the dialog and may have let it go.
  host.RunPosted();
  EXPECT_FALSE(list.PopupOpen());
}

TEST(SetupAlertForm, ClosingAFiredAlertChangesNothingAndFixedFormulaLook) {
  TScriptedPrompt prompt;
  // No wave file is put in, so building the dialog raises "No files in sounds directory", which
  // goes to the scripted prompt.
  Sounds s;
  TempDir files;
  DialogHost host;
  host.sounds = s.Folder();
  host.popUp = true;
  TAlertShared shared(formulatest::NoDayStudies(), "", 45366);
  TAlertList list(host, shared, files / "alerts.vx", s.Folder(), true);
  TAlertValues v;
  v.Symbol = "ES";
  v.Formula = "CL > 1";
  v.SyntaxFormula = BarPriceClause("close") + CompareClause(">") + PriceClause(2, 1.0f);
  TAlert* a = list.AddAlert(akLastBar, v, true, false);
  // The close of 2 is above the condition's 1.0. The values give the alert no interval, and it
  // still fires on a "5" bar.
  list.CheckNewBar("ES", "5", nullptr, alerttest::BarOf(45370, 2, 2, 2, 2));
  host.RunPosted();
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_FALSE(host.shown[0]->ShowChartButton->isVisible());  // no chart window to show
  QTest::keyClick(host.shown[0], Qt::Key_Escape);
  host.RunPosted();
  EXPECT_TRUE(a->Triggered);
  EXPECT_FALSE(list.PopupOpen());

  // The fixed-formula look through the modal seam; Enter in a number field presses nothing.
  TAlert* b = nullptr;
  {
    // Runs in place of the modal loop, and what it returns counts as the dialog's result. It has
    // to be alive while AddAlert runs, hence the block around both.
    TScopedModalRunner runner([&](QDialog& d) {
      auto& f = static_cast<TSetupAlertForm&>(d);
      EXPECT_FALSE(f.SaveToMyAlertsButton->isVisible());
      EXPECT_FALSE(f.SyntaxHelpButton->isVisible());
      EXPECT_FALSE(f.FormulaFrame->isEnabled());
      EXPECT_EQ(f.HelpContext(), 11007);
      // Accepted is 1, so a result still at 0 shows that Return did not press OK.
      QTest::keyClick(f.FormulaFrame->SpinEdit1, Qt::Key_Return);
      EXPECT_EQ(f.result(), 0);
      f.CommentEdit->setText("kept");
      return int(QDialog::Accepted);
    });
    b = list.AddAlert(akFullChart, v, false, true);
  }
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Comment, "kept");
}

// A picture for a person to look at (alert-price-refused.png in the picture folder): the dialog
// with its refused field, and below it the message window that names the field.
void KeepRefusal(TSetupAlertForm& form, const std::string& message) {
  TVxMessageBox box;
  box.SetText(QString::fromStdString(message));
  box.show();
  const QImage top = form.grab().toImage(), bottom = box.grab().toImage();
  // As wide as the wider of the two, with an 8 pixel gray strip between them. The message box is
  // centred: in a picture 600 wide, a box of 400 starts at 100.
  QImage picture(std::max(top.width(), bottom.width()), top.height() + bottom.height() + 8,
                 QImage::Format_RGB32);
  picture.fill(Qt::darkGray);
  QPainter p(&picture);
  p.drawImage(0, 0, top);
  p.drawImage((picture.width() - bottom.width()) / 2, top.height() + 8, bottom);
  p.end();
  EXPECT_TRUE(picture.save(QString::fromStdString(PicturePath("alert-price-refused.png"))));
}

// The price of a price alert as a trader types it: an emptied field, a letter in the number or a
// price no chart shows is refused by name and nothing is saved (an emptied price or one of too
// many digits would have made "close > 0.00", always true; a letter was dropped, 28x0 becoming
// 280); a price typed whole is taken.
TEST(SetupAlertForm, PriceFieldRefusesWhatIsNoNumberAndSavesNothing) {
  TScriptedPrompt prompt;
  Sounds s;
  Touch(s.dir / "ding.wav");
  TempDir files;
  DialogHost host;
  host.sounds = s.Folder();
  TAlertShared shared(formulatest::NoDayStudies(), "", 45366);
  TAlertList list(host, shared, files / "alerts.vx", s.Folder(), true);
  TAlertValues v;
  v.Symbol = "ES";
  v.Interval = "5";
  v.SyntaxFormula = BarPriceClause("close") + CompareClause(">") + PriceClause(2, 2800.0f);
  // Types into the price field, then OK with the mouse (the field loses its focus first).
  auto typeAndOk = [](TSetupAlertForm& f, const char* typed) {
    // The condition has three clauses, the close, the ">" and the price, so label 2 is the price
    // and a click on it opens its editor.
    QTest::mouseClick(f.FormulaFrame->Labels()[2], Qt::LeftButton);
    EXPECT_EQ(f.FormulaFrame->OpenEditor(), f.FormulaFrame->SimplePriceEdit1);
    f.FormulaFrame->SimplePriceEdit1->selectAll();
    // Typing over the selection would do for a real text, but the empty case types no key and
    // would leave the old price standing.
    f.FormulaFrame->SimplePriceEdit1->del();
    QTest::keyClicks(f.FormulaFrame->SimplePriceEdit1, typed);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  };
  struct Refused {
    const char* typed;
    const char* message;
  };
  const std::string outside =
      "is outside what a chart shows (from 1e-06 to 1e+09, or from -1e+09 to -1e-06 for a "
      "spread).";
  // The long run of nines is above 1e+09 and 0 is below 1e-06. Both messages are named strings
  // because the table holds their c_str(), which needs them alive through the loop.
  const std::string tooLong = "Price: \"99999999999999999999\" " + outside;
  const std::string zero = "Price: \"0\" " + outside;
  const Refused refused[] = {{"", "Price is empty: type a number."},
                             {"28x0", "Price: \"28x0\" is not a number."},
                             {"99999999999999999999", tooLong.c_str()},
                             {"0", zero.c_str()}};
  // Each refused text keeps the dialog open with its field open again; Cancel saves nothing.
  for (const Refused& r : refused) {
    prompt.Messages.clear();
    {
      TScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<TSetupAlertForm&>(d);
        // The runner replaces the loop that would have shown the dialog, so it is shown and
        // activated here for the clicks and the change of focus.
        d.show();
        d.activateWindow();
        typeAndOk(f, r.typed);
        EXPECT_TRUE(d.isVisible()) << r.typed;
        EXPECT_EQ(f.FormulaFrame->OpenEditor(), f.FormulaFrame->SimplePriceEdit1) << r.typed;
        EXPECT_EQ(f.FormulaFrame->SimplePriceEdit1->text(), r.typed);
        EXPECT_EQ(f.GetTemplate(), v.SyntaxFormula);  // the clause is as it was
        if (std::string(r.typed) == "28x0") KeepRefusal(f, r.message);
        return int(QDialog::Rejected);
      });
      // A rejected dialog gives a null alert. The count after each round and the file check after
      // the loop show that nothing was added or written.
      EXPECT_EQ(list.AddAlert(akLastBar, v, false, false), nullptr) << r.typed;
    }
    ASSERT_EQ(prompt.Messages.size(), 1u) << r.typed;
    EXPECT_EQ(prompt.Messages[0].Text, r.message);
    EXPECT_EQ(list.Count(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(files / "alerts.vx"));

  // Put right after a refusal, the price is taken and the alert saved.
  TAlert* a = nullptr;
  {
    TScopedModalRunner runner([&](QDialog& d) {
      auto& f = static_cast<TSetupAlertForm&>(d);
      d.show();
      typeAndOk(f, "28x0");
      EXPECT_TRUE(d.isVisible());
      // The refusal has left the price field open, so the new text goes in without a click on the
      // label and replaces the selection.
      f.FormulaFrame->SimplePriceEdit1->selectAll();
      QTest::keyClicks(f.FormulaFrame->SimplePriceEdit1, "2810.25");
      QTest::mouseClick(f.cmdOK, Qt::LeftButton);
      EXPECT_FALSE(d.isVisible());
      // The dialog's own result and not a fixed Accepted, so an alert comes back only if the click
      // on OK was taken.
      return d.result();
    });
    a = list.AddAlert(akLastBar, v, false, false);
  }
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->SyntaxFormula,
            BarPriceClause("close") + CompareClause(">") + PriceClause(2, 2810.25f));
  EXPECT_NE(a->Formula.find("2810.25"), std::string::npos) << a->Formula;
  EXPECT_TRUE(std::filesystem::exists(files / "alerts.vx"));
}

}  // namespace
}  // namespace vx
