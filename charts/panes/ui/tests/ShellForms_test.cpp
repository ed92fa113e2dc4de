/*
 * Drives the about box and the progress form as live widgets, reading their public members after
 * each click or step, and checks how fixed-pitch fonts are listed and chosen. The font functions
 * are mostly given made-up family lists, so those results don't depend on the fonts installed.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "charts/shell/ui/AboutVX.h"
#include "charts/shell/ui/progressForm.h"
#include "core/ui/FixedPitchFonts.h"

namespace vx {

TEST(AboutBox, VersionTextAndClickToClose) {
  TAboutVX about;
  // Overwritten before show(), so the check below passes only if showing the form writes the
  // version.
  about.VersionLabel->setText("designed text");
  about.show();
  EXPECT_EQ(about.windowTitle(), "About VX");
  EXPECT_EQ(about.VersionLabel->text(), "Version 4.0 Build  78");
  QTest::mouseClick(about.Image1, Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  about.show();
  QTest::mouseClick(about.Panel1, Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

TEST(ProgressForm, FillsInSteps) {
  TprogressForm form;
  EXPECT_EQ(form.windowTitle(), "Loading...");
  form.SetMax(4);
  for (int i = 1; i <= 4; ++i) {
    form.StepIt();
    EXPECT_EQ(form.ProgressBar1->value(), i);
  }
  // A new maximum also restarts the bar: the value drops from 4 to 0, not to 2.
  form.SetMax(2);
  EXPECT_EQ(form.ProgressBar1->value(), 0);
}

TEST(FixedPitchFonts, KeepsOrderAndMayBeEmpty) {
  const QStringList families{"Mono A", "Sans", "Mono B"};
  EXPECT_EQ(CollectFixedPitchFonts(families, [](const QString& f) { return f.startsWith("Mono"); }),
            (QStringList{"Mono A", "Mono B"}));
  EXPECT_TRUE(CollectFixedPitchFonts(families, [](const QString&) { return false; }).isEmpty());
  for (const QString& f : FixedPitchFonts())
    EXPECT_TRUE(QFontDatabase::isFixedPitch(f)) << f.toStdString();
}

TEST(FixedPitchFonts, TheSystemsFontOnlyWhenItIsFixedPitch) {
  const QStringList installed{"Mono A", "Liberation Mono [Foundry]", "DejaVu Sans Mono"};
  // A fixed-pitch system font wins even when the list lacks it. Otherwise DejaVu Sans Mono beats
  // Liberation Mono though listed later, a bracketed foundry still matches, "Liberation Monolith"
  // doesn't, so the first entry is taken, and an empty list leaves the system font.
  struct Case {
    const char* system;
    bool fixed;
    QStringList list;
    const char* chosen;
  } cases[] = {
      {"Courier", true, installed, "Courier"},
      {"DejaVu Sans", false, installed, "DejaVu Sans Mono"},
      {"DejaVu Sans", false, {"Mono A", "Liberation Mono [Foundry]"}, "Liberation Mono [Foundry]"},
      {"DejaVu Sans", false, {"Noto Mono", "Mono A"}, "Noto Mono"},
      {"DejaVu Sans", false, {"Mono A", "Liberation Monolith"}, "Mono A"},
      {"DejaVu Sans", false, {}, "DejaVu Sans"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFixedPitchFamily(c.system, c.fixed, c.list).toStdString(), c.chosen)
        << c.system << " " << c.list.join(", ").toStdString();
}

}  // namespace vx
