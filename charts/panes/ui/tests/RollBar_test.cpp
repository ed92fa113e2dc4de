// The roll-up title bar: its button layout, rolling a form up and down with its size limits, the
// buttons and the caption colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/ui/RollBar.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx;

namespace {

// A small tool form with a bar and some contents below it.
struct ToolForm : QWidget {
  TRollBar* Bar;
  explicit ToolForm(bool vxBar = false) {
    setWindowTitle("Fibonacci Price Palette");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(new QLabel("Ratios: 0.382  0.500  0.618", this));
    layout->addWidget(new QLabel("Extensions: 1.272  1.618", this));
    Bar = vxBar ? new TVxRollBar(this) : new TRollBar(this);
    resize(220, 120);
  }
};

}  // namespace

TEST(RollBar, ButtonLayoutByTheButtonsShown) {
  const TBarRect minimize{153, 0, 168, 13}, rollUp{168, 0, 183, 13}, close{185, 0, 200, 13};
  const TBarRect none{};
  struct Case {
    bool close, rollUp, minimize;
    TBarRect expectMinimize, expectRollUp, expectClose;
  } cases[] = {
      {true, true, true, minimize, rollUp, close},
      // Without close: roll-up in the right-most slot, minimise in the roll-up slot 2 further.
      {false, true, true, {170, 0, 185, 13}, close, none},
      {false, false, true, close, none, none},
      {true, false, true, rollUp, none, close},
      {true, true, false, none, rollUp, close},
      {false, false, false, none, none, none},
  };
  for (const Case& c : cases) {
    const TRollBarLayout l = RollBarButtons(200, 13, c.close, c.rollUp, c.minimize, false);
    EXPECT_EQ(l.Minimize, c.expectMinimize) << c.close << c.rollUp << c.minimize;
    EXPECT_EQ(l.RollUp, c.expectRollUp) << c.close << c.rollUp << c.minimize;
    EXPECT_EQ(l.Close, c.expectClose) << c.close << c.rollUp << c.minimize;
    EXPECT_TRUE(l.Icon.Empty());
  }
  // A taller bar centres the buttons; the icon is its square.
  const TRollBarLayout tall = RollBarButtons(100, 20, true, true, true, true);
  EXPECT_EQ(tall.Close, (TBarRect{85, 3, 100, 16}));
  EXPECT_EQ(tall.Icon, (TBarRect{0, 0, 20, 20}));
}

TEST(RollBar, RollingUpAndDownRestoresTheHeightAndTheLimits) {
  ToolForm form;
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  form.show();
  // Loaded: the caption and the limits take their defaults.
  EXPECT_EQ(form.Bar->Caption(), "Fibonacci Price Palette");
  EXPECT_EQ(form.Bar->MinWidth(), 50);
  EXPECT_EQ(form.Bar->MinHeight(), 14);
  EXPECT_EQ(form.Bar->geometry(), QRect(0, 0, 220, 13));
  EXPECT_EQ(form.contentsRect().top(), 13);

  form.Bar->SetMinHeight(40);
  form.Bar->SetMaxHeight(300);
  form.resize(220, 150);
  ASSERT_EQ(form.height(), 150);
  int before = 0, after = 0;
  form.Bar->OnBeforeRollup = [&] { ++before; };
  form.Bar->OnAfterRollup = [&] { ++after; };
  QTest::mouseClick(form.Bar, Qt::LeftButton, {}, QPoint(220 - 25, 6));  // the roll-up button
  EXPECT_TRUE(form.Bar->IsRolledUp());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(form.height(), 14);
  // Rolled up: it cannot be made taller.
  EXPECT_EQ(form.minimumHeight(), 14);
  EXPECT_EQ(form.maximumHeight(), 14);
  form.resize(220, 200);
  EXPECT_EQ(form.height(), 14);

  form.Bar->ToggleRollUp();
  EXPECT_FALSE(form.Bar->IsRolledUp());
  EXPECT_EQ(form.height(), 150);
  EXPECT_EQ(form.minimumHeight(), 40);
  EXPECT_EQ(form.maximumHeight(), 300);
  EXPECT_EQ(form.Bar->MinHeight(), 40);
  EXPECT_EQ(form.Bar->MaxHeight(), 300);

  // In steps, to the same ends.
  form.Bar->AnimateRollup = true;
  form.Bar->AnimateSteps = 4;
  form.Bar->ToggleRollUp();
  EXPECT_EQ(form.height(), 14);
  form.Bar->ToggleRollUp();
  EXPECT_EQ(form.height(), 150);

  // Not allowed: nothing happens.
  form.Bar->AllowRollUp = false;
  form.Bar->ToggleRollUp();
  EXPECT_FALSE(form.Bar->IsRolledUp());
}

TEST(RollBar, TheProgramsBarAndItsCloseButton) {
  auto* form = new ToolForm(true);
  form->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ToolForm> alive(form);
  form->show();
  EXPECT_TRUE(form->Bar->ShowClose());
  EXPECT_TRUE(form->Bar->ShowRollUp());
  EXPECT_FALSE(form->Bar->ShowMinimize());
  EXPECT_FALSE(form->Bar->ShowIcon());
  EXPECT_FALSE(form->Bar->AnimateRollup);
  EXPECT_TRUE(form->Bar->isVisible());
  QTest::mouseClick(form->Bar, Qt::LeftButton, {}, QPoint(220 - 5, 6));
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull()) << "the close button closed the form";
}

TEST(RollBar, ActiveAndInactiveCaptionColours) {
  ToolForm form;
  form.Bar->SetShowMinimize(true);
  form.show();
  const QImage active = form.Bar->Picture(true);
  const QImage inactive = form.Bar->Picture(false);
  const QPalette pal = form.Bar->palette();
  EXPECT_EQ(active.pixel(150, 1), pal.color(QPalette::Active, QPalette::Highlight).rgb());
  EXPECT_EQ(inactive.pixel(150, 1), pal.color(QPalette::Inactive, QPalette::Mid).rgb());
  EXPECT_NE(active.pixel(150, 1), inactive.pixel(150, 1));
  // The buttons keep their face in both.
  EXPECT_EQ(active.pixel(220 - 10, 3), inactive.pixel(220 - 10, 3));

  // Pictures of the whole form, active and inactive (VX_TEST_PICTURES names a folder to keep
  // them in).
  TempDir dir;
  const char* keep = std::getenv("VX_TEST_PICTURES");
  const QString folder = QString::fromStdString(keep ? std::string(keep) : dir.Path());
  auto picture = [&](bool on) {
    QImage image = form.grab().toImage();
    QPainter(&image).drawImage(0, 0, form.Bar->Picture(on));
    return image;
  };
  const QImage formActive = picture(true), formInactive = picture(false);
  EXPECT_TRUE(formActive.save(folder + "/rollbar-active.png"));
  EXPECT_TRUE(formInactive.save(folder + "/rollbar-inactive.png"));
  EXPECT_EQ(formActive.size(), QSize(220, 120));
}

}  // namespace vx
