// vxrender draws the demo chart window with both rhythm zones from the swing files this test
// writes: the price zones' two bars in the column beside the price pane and the time zones'
// bars in their pane, written to Export/vxrender-zones.png of the build's root folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "core/swings/SwingsManager.h"
#include "platform/testsupport/Pictures.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace swingtest;

namespace {

int Pixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

}  // namespace

TEST(ZonePicture, VxrenderDrawsBothZonesFromTheSwingFiles) {
  DemoChart demo;
  demo.ManualSwings(3, 8);
  ASSERT_GT(demo.Pane().Swings->SavePrimaryAs("Monthly turns"), 0);
  ASSERT_GT(demo.Pane().Swings->SaveReferenceAs("Quarter turns"), 0);
  demo.win.reset();

  const std::string out = PicturePath("vxrender-zones.png");
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(demo.root.root.Str()), QString::number(demo.chartNo),
           QString::fromStdString(out), "--window", "--size", "1000x640", "--bars", "1000", "--future", "40", "--zones",
           "Monthly turns,Quarter turns"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage image(QString::fromStdString(out));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(Pixels(image, qRgb(0, 0x80, 0x80)), 20);     // teal: the retrace zones
  EXPECT_GT(Pixels(image, qRgb(0x80, 0, 0x80)), 20);     // purple: the alternate zones

  // A name the chart has no file of: a clear error, nothing written.
  const std::string none = demo.root.root.Str() + "none.png";
  QProcess missing;
  missing.start(QStringLiteral(VXRENDER_PATH),
                {QString::fromStdString(demo.root.root.Str()), QString::number(demo.chartNo),
                 QString::fromStdString(none), "--window", "--zones", "Monthly turns,Weekly"});
  ASSERT_TRUE(missing.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(missing.exitCode(), 1);
  EXPECT_NE(missing.readAllStandardError().toStdString().find("no swing file \"Weekly\""),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace vx
