// The set-up studies' options dialogs through the studies that show them and the modal seam:
// each shows what the desk file holds, OK without edits writes every key, Cancel writes nothing,
// out-of-range input keeps the dialog open, the Gann pullback's trend choice shows one box and
// its presets fill the four lengths. Pictures of a few dialogs go to Export/ of the build's root.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "core/settings/Vxini.h"
#include "core/ui/ScriptedModal.h"
#include "studies/setups/SetupClasses.h"
#include "studies/setups/ui/StudyOptionDialogs.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;
namespace fs = std::filesystem;

namespace {

// The study class that shows the dialog.
const char* StudyOf(const std::string& form) {
  for (const TSetupClassInfo& c : SetupClassInfos())
    if (form == c.FormName) return c.ClassName;
  return "";
}

TfrmStudyOptions& Form(QDialog& d) { return dynamic_cast<TfrmStudyOptions&>(d); }

// The text a control shows, as the user reads it.
std::string Shown(QWidget* w) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text().toStdString();
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? "[x]" : "[ ]";
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    for (auto* b : box->findChildren<QRadioButton*>())
      if (b->isChecked()) return b->text().toStdString();
  }
  if (auto* b = qobject_cast<QRadioButton*>(w)) {
    for (auto* other : b->parentWidget()->findChildren<QRadioButton*>())
      if (other->isChecked()) return other->text().toStdString();
  }
  return "?";
}

void Click(QPushButton* b) { b->click(); }

// The study of the dialog over the file, shown once with the step given.
bool ShowWith(const TStudyOptionForm& form, const std::string& iniPath,
              std::function<void(TfrmStudyOptions&)> step) {
  TVxIniFile ini("StudyOptions", iniPath);
  auto study = CreateSetupStudy(StudyOf(form.ClassName), &ini, 0, StudyOptionDialogs());
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) { step(Form(d)); });
  return study->EditOptions(nullptr);
}

}  // namespace

TEST(StudyOptionDialogs, EveryDialogShowsTheFileAndWritesEveryKeyOnOK) {
  for (const TStudyOptionForm& form : StudyOptionForms()) {
    SCOPED_TRACE(form.ClassName);
    // Each key stored one step off its default (tenths as 0.7, the second item of a choice).
    std::string text = "[StudyOptions]\n", expected = "[StudyOptions]\n";
    std::vector<std::pair<std::string, std::string>> shown;
    TStudyOptionsModel defaults(form);
    for (std::size_t i = 0; i < form.Fields.size(); ++i) {
      const TOptionField& f = form.Fields[i];
      const TStudyOptionRec& key = defaults.KeyOf(static_cast<int>(i));
      std::string stored, display;
      if (f.Kind == TOptionFieldKind::Check) {
        stored = key.Default ? "0" : "1";
        display = key.Default ? "[ ]" : "[x]";
      } else if (f.Kind == TOptionFieldKind::Radio) {
        stored = std::to_string(1 + f.Offset);
        display = f.Items[1];
      } else if (key.Kind == okTenths) {
        stored = "0.7";
        display = "0.7";
      } else {
        stored = std::to_string(key.Default == 100 ? 99 : key.Default + 1);
        display = stored + (key.Kind == okPercent ? "%" : "");
      }
      text += std::string(key.Key) + "=" + stored + "\n";
      shown.emplace_back(f.Buttons.empty() ? f.Control : f.Buttons[0], display);
    }
    TTempIni file(text);
    EXPECT_TRUE(ShowWith(form, file.Path(), [&](TfrmStudyOptions& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), form.Caption);
      for (const auto& [control, display] : shown) EXPECT_EQ(Shown(d.Control(control)), display) << control;
      Click(d.cmdOk);
    }));
    // Nothing changed: the same text.
    EXPECT_EQ(file.Text(), text);

    // A file without the keys: OK writes each with its default, Cancel writes nothing.
    TTempIni empty("[Other]\nx=1\n");
    EXPECT_FALSE(ShowWith(form, empty.Path(), [](TfrmStudyOptions& d) { Click(d.cmdCancel); }));
    EXPECT_EQ(empty.Text(), "[Other]\nx=1\n");
    EXPECT_TRUE(ShowWith(form, empty.Path(), [](TfrmStudyOptions& d) { Click(d.cmdOk); }));
    TVxIniFile written("StudyOptions", empty.Path());
    for (std::size_t i = 0; i < form.Fields.size(); ++i) {
      const TStudyOptionRec& key = defaults.KeyOf(static_cast<int>(i));
      EXPECT_EQ(written.ReadValueText({key.Kind, key.Key, -12345}), DefaultValueText(key)) << key.Key;
    }
  }
}

TEST(StudyOptionDialogs, TenthsShowTheirDefaultAsOneDecimal) {
  TTempIni file;
  EXPECT_TRUE(ShowWith(StudyOptionForm("TfrmOsdtcOptions"), file.Path(), [](TfrmStudyOptions& d) {
    EXPECT_EQ(Shown(d.Control("inpScaler")), "0.2");
    Click(d.cmdOk);
  }));
  EXPECT_NE(file.Text().find("OSDTCScaler=0.2\n"), std::string::npos);
}

TEST(StudyOptionDialogs, InputOutOfRangeKeepsTheDialogOpen) {
  TTempIni file("[StudyOptions]\nNRLength=4\n");
  const std::string before = file.Text();
  EXPECT_FALSE(ShowWith(StudyOptionForm("TfrmNROptions"), file.Path(), [](TfrmStudyOptions& d) {
    auto* spin = qobject_cast<QSpinBox*>(d.Control("inpLength"));
    ASSERT_NE(spin, nullptr);
    auto* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "0");  // a length of no bars
    Click(d.cmdOk);
    EXPECT_TRUE(d.isVisible());
    Click(d.cmdCancel);
  }));
  EXPECT_EQ(file.Text(), before);
}

TEST(StudyOptionDialogs, TheTrendChoiceShowsOneBox) {
  TTempIni file;
  EXPECT_TRUE(ShowWith(StudyOptionForm("TfrmGPOptions"), file.Path(), [](TfrmStudyOptions& d) {
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control("rbADX"))->isChecked());
    EXPECT_TRUE(d.Control("boxADX")->isVisible());
    EXPECT_FALSE(d.Control("boxVXF")->isVisible());
    qobject_cast<QRadioButton*>(d.Control("rbVXF"))->click();
    EXPECT_FALSE(d.Control("boxADX")->isVisible());
    EXPECT_FALSE(d.Control("inpRef")->isVisible());
    EXPECT_TRUE(d.Control("inpScaler")->isVisible());
    Click(d.cmdOk);
  }));
  const std::string text = file.Text();
  EXPECT_NE(text.find("GPTrend=1\n"), std::string::npos);
  EXPECT_NE(text.find("GPADXLength=14\n"), std::string::npos);  // hidden fields are kept too
  // Shown again: the filter's box.
  EXPECT_FALSE(ShowWith(StudyOptionForm("TfrmGPOptions"), file.Path(), [](TfrmStudyOptions& d) {
    EXPECT_TRUE(d.Control("boxVXF")->isVisible());
    EXPECT_FALSE(d.Control("boxADX")->isVisible());
    Click(d.cmdCancel);
  }));
}

TEST(StudyOptionDialogs, APresetFillsTheFourLengths) {
  TTempIni file;
  const TStudyOptionForm& form = StudyOptionForm("TfrmGPStoRSIOptions");
  ASSERT_EQ(form.Presets.size(), 4u);
  EXPECT_STREQ(form.Presets[0].Caption, "34 21 13  13");
  EXPECT_TRUE(ShowWith(form, file.Path(), [](TfrmStudyOptions& d) {
    d.Control("rgStochChoice")->findChildren<QRadioButton*>()[2]->click();
    qobject_cast<QSpinBox*>(d.Control("inpUpperPct"))->setValue(75);
    EXPECT_EQ(d.PresetButton(2)->text().toStdString(), "13  8  5  5");
    Click(d.PresetButton(2));
    EXPECT_EQ(Shown(d.Control("inpRSILength")), "13");
    EXPECT_EQ(Shown(d.Control("inpStochLength")), "8");
    EXPECT_EQ(Shown(d.Control("inpMA1Length")), "5");
    EXPECT_EQ(Shown(d.Control("inpMA2Length")), "5");
    EXPECT_EQ(Shown(d.Control("inpUpperPct")), "75");  // other fields keep their edits
    Click(d.cmdOk);
  }));
  const std::string text = file.Text();
  for (const char* line : {"GPStoRSIRSILength=13\n", "GPStoRSIStoLength=8\n", "GPStoRSIMA1Length=5\n",
                           "GPStoRSIMA2Length=5\n", "GPStoRSIUpperPct=75\n", "GPStoRSIChoice=2\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(StudyOptionDialogs, TheDayDialogStoresTheDegree) {
  TTempIni file("[StudyOptions]\nDaySwingDegree=9\n");  // no such item: the first
  EXPECT_TRUE(ShowWith(StudyOptionForm("TfrmDay"), file.Path(), [](TfrmStudyOptions& d) {
    EXPECT_EQ(Shown(d.Control("rgSwingDegree")), "sw1");
    EXPECT_EQ(d.HelpContext(), 4221);  // the study's own
    d.Control("rgSwingDegree")->findChildren<QRadioButton*>()[2]->click();
    Click(d.cmdOk);
  }));
  EXPECT_NE(file.Text().find("DaySwingDegree=3\n"), std::string::npos);
}

TEST(StudyOptionDialogs, Pictures) {
  const char* root = std::getenv("VX_ROOT_DIR");
  const fs::path dir = fs::path(root ? root : ".") / "Export";
  fs::create_directories(dir);
  TTempIni file;
  for (const char* name : {"TfrmGPStoRSIOptions", "TfrmGPOptions", "TfrmS180sOptions",
                           "TfrmIBNRTC", "TfrmDay", "TfrmHVRTBOOptions"}) {
    ShowWith(StudyOptionForm(name), file.Path(), [&](TfrmStudyOptions& d) {
      d.adjustSize();
      QApplication::processEvents();
      EXPECT_TRUE(d.grab().save(QString::fromStdString((dir / (std::string(name) + ".png")).string())));
      Click(d.cmdCancel);
    });
  }
}

}  // namespace vx
