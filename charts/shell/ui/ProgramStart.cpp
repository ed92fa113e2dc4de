#include "charts/shell/ui/ProgramStart.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/AboutVX.h"
#include "charts/shell/ui/SingleInstance.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/dates/HolidayList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/SaveLeftovers.h"
#include "core/settings/Vxini.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/PictureFile.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// The program's icon: three price bars, drawn rather than loaded.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const double u = size / 16.0;
    p.fillRect(QRectF(0, 0, size, size), QColor(255, 255, 232));
    p.setPen(QPen(QColor(0, 0, 128), std::max(1.0, 1.5 * u)));
    const double bars[3][4] = {{3, 9, 13, 11}, {8, 5, 11, 6}, {13, 2, 8, 3}};  // x, high, low, close
    for (const auto& b : bars) {
      p.drawLine(QPointF(b[0] * u, b[1] * u), QPointF(b[0] * u, b[2] * u));
      p.drawLine(QPointF(b[0] * u, b[3] * u), QPointF((b[0] + 2) * u, b[3] * u));
    }
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// For the tests that watch the start from outside: one line once the first price pane holding a
// chart has painted (the line follows the paint, from the next pass of the event loop).
class TFirstChartPaintLog : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      const auto* box = dynamic_cast<const TVxChartBox*>(watched);
      if (box && box->Chart) {
        done_ = true;
        QTimer::singleShot(0, this, [this] {
          TestLog("chart painted");
          deleteLater();
        });
      }
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

QImage ScreenPicture(const QScreen& screen, QWidget& main) {
  // A cleared picture of the screen: where no window lies it shows the desktop's colour, never
  // what the memory held.
  const QRect area = screen.geometry();
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(kDesktopColor);
  QPainter painter(&picture);
  // The windows from the bottom up: the main window, the other windows, the modal window in
  // front, the open menus on top.
  std::vector<QWidget*> windows{&main};
  auto add = [&](QWidget* w) {
    if (w && w->isVisible() && !w->isMinimized() &&
        std::find(windows.begin(), windows.end(), w) == windows.end())
      windows.push_back(w);
  };
  if (main.isMinimized() || !main.isVisible()) windows.clear();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!(w->windowType() == Qt::Popup) && w != QApplication::activeModalWidget()) add(w);
  add(QApplication::activeModalWidget());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowType() == Qt::Popup) add(w);
  add(QApplication::activePopupWidget());
  for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
  painter.end();
  return picture;
}

void TestLog(const std::string& line) {
  if (!std::getenv("VX_TEST_LOG")) return;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string MissingServiceMessage(const std::string& service) {
  return "The program cannot start: it was made without the " + service + " service.";
}

int RunVexor(const TVexorOptions& options, TServices& services) {
  if (const std::vector<std::string> missing = services.Missing(); !missing.empty()) {
    const std::string text = MissingServiceMessage(missing.front());
    std::fprintf(stderr, "vexor: %s\n", text.c_str());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("VX4"), QString::fromStdString(text),
                    QMessageBox::Ok);
    ExecModal(box);
    return 1;
  }
  QCoreApplication::setApplicationName(QStringLiteral("VX4"));
  QApplication::setWindowIcon(ProgramIcon());

  // The guard, before any window exists.
  TSingleInstance guard;
  if (!guard.TryFirst()) {
    // A picture asked for is never taken of the other copy's window, nor silently not at all.
    if (!options.Screenshot.isEmpty()) {
      std::fprintf(stderr,
                   "vexor: another copy of the program runs for this user; no picture was "
                   "taken (%s)\n",
                   options.Screenshot.toLocal8Bit().constData());
      return 3;
    }
    const bool sent = guard.SignalFirst(1000);
    TestLog(sent ? "second copy: signalled the first" : "second copy: no first copy answered");
    return 0;
  }
  TestLog("first copy");
  if (std::getenv("VX_TEST_LOG")) qApp->installEventFilter(new TFirstChartPaintLog(qApp));
  // The first copy alone: temporary files of saves that a killed run left go, and those that
  // held the only copy of a file are named over the window.
  const std::string leftovers = ClearSaveLeftovers();
  // Before any chart dates its future bars; what is wrong with the file is said over the window.
  const std::string holidays = ReadHolidayList();

  // The splash and the hourglass while the forms are made.
  auto splash = std::make_unique<TAboutVX>();
  splash->setModal(false);
  splash->show();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();

  TVexorMainForm main(services);

  splash.reset();
  QGuiApplication::restoreOverrideCursor();

  guard.OnSignal = [&main] {
    const bool minimised = main.isMinimized();
    main.RaiseFromSignal();
    TestLog(minimised ? "signal: restored from minimised" : "signal: brought to the front");
  };

  // The picture's timers count from the end of the start-up, however long a busy machine takes
  // to get there.
  const auto armScreenshot = [&main, &options] {
    if (!options.Action.isEmpty())
      QTimer::singleShot(std::max(0, options.AfterMs - 700), &main, [&main, &options] {
        // The item runs from the event loop: a dialog it shows stays open for the picture.
        for (QAction* a : main.findChildren<QAction*>())
          if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) ==
              options.Action) {
            a->trigger();
            break;
          }
      });
    if (!options.Menu.isEmpty())
      QTimer::singleShot(std::max(0, options.AfterMs - 500), &main, [&main, &options] {
        for (QAction* a : main.menuBar()->actions())
          if (a->menu() && a->text().remove(QLatin1Char('&')) == options.Menu) {
            main.menuBar()->setActiveAction(a);
            break;
          }
      });
    QTimer::singleShot(std::max(0, options.AfterMs), &main, [&main, &options] {
      // With a menu open the screen is taken, so the menu's own window is in the picture.
      QScreen* screen = main.screen();
      const bool wholeScreen = !options.Menu.isEmpty() || !options.Action.isEmpty();
      const QImage picture =
          !wholeScreen || !screen ? main.grab().toImage() : ScreenPicture(*screen, main);
      try {
        SavePicture(picture, options.Screenshot, "PNG");
        std::fprintf(stderr, "screenshot %s\n", options.Screenshot.toLocal8Bit().constData());
        QCoreApplication::exit(0);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        QCoreApplication::exit(1);
      }
    });
  };
  if (!options.Screenshot.isEmpty())
    QObject::connect(&main, &TVexorMainForm::startupFinished, &main, armScreenshot,
                     Qt::SingleShotConnection);
  main.show();
  if (!leftovers.empty()) QTimer::singleShot(0, &main, [&leftovers] { ShowMessageBox(leftovers); });
  if (!holidays.empty()) QTimer::singleShot(0, &main, [&holidays] { ShowMessageBox(holidays); });
  // Lines of the settings files too long to read are named once the window stands.
  QTimer::singleShot(0, &main, [] { ReportSettingsNotices(); });
  const int result = QApplication::exec();
  TestLog("settings files read: VX.INI " + std::to_string(IniFile::ReadCount(GetVXIniPath())) +
          ", VxDesk.Ini " + std::to_string(IniFile::ReadCount(RootPath(GetDeskIniName()))));
  return result;
}

}  // namespace vx
