/*
 * Checks the life of a study's option dialog, from opening through Cancel, a refused OK and a
 * saving OK to the later reload. LengthStudy creates a LengthForm through the factory it hands to
 * TOptionStudy, and both read and write the same ini section through one TVxIniFile. Saving does
 * not change the study at once: EditOptions sets ReloadOptions, and the next evaluation reads the
 * new values. Each script runs while EditOptions is still waiting for the dialog, so it has to end
 * by closing it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/OptForm.h"
#include "platform/testsupport/Restore.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// The last member is the default: with nothing stored yet the study and the dialog both start at
// 10.
const TStudyOptionRec kLength{okInteger, "Length", 10};
const TStudyOptionRec kCloses{okCheckBox, "UseCloses", 0};

// A dialog with one number field (1 to 100) and one check box over [TestStudy].
class LengthForm : public TOptForm {
 public:
  explicit LengthForm(QWidget* owner) : TOptForm(owner) {
    auto* l = new QVBoxLayout(Body());
    length = new QLineEdit(Body());
    // The form itself never checks the range. The base class's OK has to respect this validator,
    // which is why 500 keeps the dialog open.
    length->setValidator(new QIntValidator(1, 100, length));
    closes = new QCheckBox(QStringLiteral("Closes"), Body());
    l->addWidget(length);
    l->addWidget(closes);
  }
  // Keeps the ini pointer for SaveOptions without owning it, so the ini object must outlive the
  // form. Each access is wrapped in its own Open and Close.
  void Init(TVxIniFile* ini) override {
    ini_ = ini;
    ini_->Open();
    length->setText(QString::fromStdString(ini_->ReadValueText(kLength)));
    closes->setChecked(ini_->ReadChecked(kCloses));
    ini_->Close();
  }
  void SaveOptions() override {
    // Counts the saves, so that a refused OK can be told from one that wrote something.
    ++saves;
    ini_->Open();
    ini_->WriteValueText(kLength, length->text().toStdString());
    ini_->WriteCheckBox(kCloses, closes->isChecked());
    ini_->Close();
  }
  QLineEdit* length;
  QCheckBox* closes;
  int saves = 0;
  TVxIniFile* ini_ = nullptr;
};

struct LengthStudy : TOptionStudy {
  explicit LengthStudy(TVxIniFile* ini)
      : TOptionStudy(
            ini,
            [this](QWidget* o) {
              auto f = std::make_unique<LengthForm>(o);
              // Has to be taken before f is returned, as ownership then passes to the caller. Use
              // the pointer only while the dialog exists, as the scripts do.
              form = f.get();
              // A zero timer fires once the event loop runs, so the script acts on the open
              // dialog. Passing the form as context cancels the call if the form is destroyed
              // first.
              if (script) QTimer::singleShot(0, f.get(), [this] { script(*form); });
              return f;
            },
            {"LEN", "Length study"}, 7) {
    LoadOptions();
  }
  void LoadOptions() override {
    Ini->Open();
    length = Ini->ReadInteger(kLength);
    Ini->Close();
  }
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
    // Pending options are reloaded in here; that is how length goes from 10 to 25 below.
    PrepareEvaluate();
    return nullptr;
  }
  int length = 0;
  LengthForm* form = nullptr;
  std::function<void(LengthForm&)> script;
};

class OptForm : public ::testing::Test {};

TEST_F(OptForm, OkSavesCancelKeepsAndBadFieldsHoldTheDialog) {
  TestRoot root;
  TVxIniFile ini("TestStudy", root.File(GetDeskIniName()));
  LengthStudy study(&ini);
  EXPECT_EQ(study.length, 10);

  // Cancel: nothing saved, no reload.
  study.script = [](LengthForm& f) {
    EXPECT_EQ(f.length->text(), "10");
    EXPECT_EQ(f.HelpContext(), 7);
    f.length->setText("25");
    f.cmdCancel->click();
  };
  EXPECT_FALSE(study.EditOptions(nullptr));
  EXPECT_FALSE(study.ReloadOptions);

  // OK with a field out of range keeps the dialog open; a valid value then saves and closes.
  study.script = [](LengthForm& f) {
    f.length->setText("500");
    f.cmdOk->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.saves, 0);
    f.length->setText("25");
    f.cmdOk->click();
  };
  EXPECT_TRUE(study.EditOptions(nullptr));
  EXPECT_TRUE(study.ReloadOptions);
  EXPECT_EQ(study.length, 10);  // reloaded lazily, at the next evaluation
  auto chart = TChart::CreateEmpty();
  // The override with three parameters hides the shorter form of Evaluate, so the call goes
  // through the base type.
  static_cast<TStudy&>(study).Evaluate(*chart, 1);
  EXPECT_EQ(study.length, 25);

  // Help shows the dialog's topic only with a topic above 0 (the root has no page: it says so).
  TScriptedPrompt prompt;
  // Init is not called, so ini_ stays null; only Help may be clicked on this form.
  LengthForm form(nullptr);
  form.cmdHelp->click();
  EXPECT_TRUE(prompt.Messages.empty());
  form.SetHelpContext(42);
  form.cmdHelp->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, NoHelpText(42));
}

}  // namespace

}  // namespace vx
