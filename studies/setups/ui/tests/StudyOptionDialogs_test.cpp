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

#include "core/ui/tests/DialogPicture.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxini.h"
#include "core/ui/NumberSpinBox.h"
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
    auto* spin = qobject_cast<QAbstractSpinBox*>(d.Control("inpLength"));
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

// What a trader types into a number field: an emptied field or a letter is refused by the
// field's name and nothing is saved (the letter was dropped before, "28x0" saving 280); a number
// of the field is saved as typed.
TEST(StudyOptionDialogs, NumberFieldsRefuseWhatIsNoNumberByName) {
  struct Case {
    const char* form;
    const char* control;
    const char* typed;
    const char* message;  // empty: saved
    const char* line;     // the line saved
  };
  const Case cases[] = {
      {"TfrmNROptions", "inpLength", "", "Length is empty: enter a whole number from 1 to 9999.",
       nullptr},
      {"TfrmNROptions", "inpLength", "28x0",
       "Length: \"28x0\" is not a whole number; enter a whole number from 1 to 9999.", nullptr},
      {"TfrmNROptions", "inpLength", "28", "", "NRLength=28\n"},
      {"TfrmHvrOptions", "inpPct", "", "Ratio is empty: enter a whole number from 0 to 100.",
       nullptr},
      {"TfrmHvrOptions", "inpPct", "2x%",
       "Ratio: \"2x\" is not a whole number; enter a whole number from 0 to 100.", nullptr},
      {"TfrmHvrOptions", "inpPct", "101",
       "Ratio: 101 is out of range; enter a whole number from 0 to 100.", nullptr},
      {"TfrmHvrOptions", "inpPct", "45%", "", "HVRPct=45\n"},
      {"TfrmOsdtcOptions", "inpScaler", "0.x",
       "Scaler: \"0.x\" is not a number; enter a number from 0.1 to 9.9.", nullptr},
      {"TfrmOsdtcOptions", "inpScaler", "0.4", "", "OSDTCScaler=0.4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " \"" + c.typed + "\"");
    TScriptedPrompt prompt;
    TTempIni file("[StudyOptions]\nNRLength=4\nHVRPct=50\nOSDTCScaler=0.2\n");
    const std::string before = file.Text();
    const bool saved = ShowWith(StudyOptionForm(c.form), file.Path(), [&](TfrmStudyOptions& d) {
      d.activateWindow();
      auto* field = d.Control(c.control);
      auto* edit = field->findChild<QLineEdit*>();
      field->setFocus();
      edit->selectAll();
      edit->del();
      QTest::keyClicks(edit, c.typed);
      QTest::mouseClick(d.cmdOk, Qt::LeftButton);  // the field loses its focus first
      if (*c.message) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(qobject_cast<QAbstractSpinBox*>(field)->text(), c.typed);  // kept as typed
        Click(d.cmdCancel);
      }
    });
    EXPECT_EQ(saved, !*c.message);
    if (*c.message) {
      ASSERT_EQ(prompt.Messages.size(), 1u);
      EXPECT_EQ(prompt.Messages[0].Text, c.message);
      EXPECT_EQ(file.Text(), before);
    } else {
      EXPECT_TRUE(prompt.Messages.empty());
      EXPECT_NE(file.Text().find(c.line), std::string::npos) << file.Text();
    }
  }
}

// A second average of length 0 is "none" for the oscillator: it stays 0 through the dialog and
// can be typed; a length no rule can use is shown as stored and refused, not pulled up to 1.
TEST(StudyOptionDialogs, ZeroStaysWhereItMeansNone) {
  TScriptedPrompt prompt;
  TTempIni none("[StudyOptions]\nGPStoRSIMA2Length=0\n");
  EXPECT_TRUE(ShowWith(StudyOptionForm("TfrmGPStoRSIOptions"), none.Path(), [](TfrmStudyOptions& d) {
    EXPECT_EQ(Shown(d.Control("inpMA2Length")), "0");
    Click(d.cmdOk);
  }));
  EXPECT_NE(none.Text().find("GPStoRSIMA2Length=0\n"), std::string::npos) << none.Text();
  EXPECT_TRUE(prompt.Messages.empty());

  TTempIni zero("[StudyOptions]\nGPStoRSIMA1Length=0\n");
  EXPECT_FALSE(ShowWith(StudyOptionForm("TfrmGPStoRSIOptions"), zero.Path(), [](TfrmStudyOptions& d) {
    EXPECT_EQ(Shown(d.Control("inpMA1Length")), "0");
    Click(d.cmdOk);
    EXPECT_TRUE(d.isVisible());
    Click(d.cmdCancel);
  }));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "MA 1 Length: 0 is out of range; enter a whole number from 1 to 9999.");
  EXPECT_EQ(zero.Text(), "[StudyOptions]\nGPStoRSIMA1Length=0\n");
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
    qobject_cast<TNumberSpinBox*>(d.Control("inpUpperPct"))->setValue(75);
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

// Every control whole and every caption drawn, kept in the tests' picture folder.
TEST(StudyOptionDialogs, Pictures) {
  TTempIni file;
  for (const char* name : {"TfrmGPStoRSIOptions", "TfrmGPOptions", "TfrmS180sOptions",
                           "TfrmIBNRTC", "TfrmDay", "TfrmHVRTBOOptions"}) {
    ShowWith(StudyOptionForm(name), file.Path(), [&](TfrmStudyOptions& d) {
      d.adjustSize();
      picturetest::CheckAndKeep(d, std::string(name) + ".png");
      Click(d.cmdCancel);
    });
  }
}

}  // namespace vx
