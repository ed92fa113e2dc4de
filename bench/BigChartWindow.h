// The chart window of the drawing-tool benchmarks: a root with one chart of one-minute bars, its
// automatic cut-off at all of them, opened in a window whose price pane is 1920 x 1080 pixels
// and shows the last bars; and the mouse as the window's pane receives it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/MinuteRoot.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/dates/HolidayList.h"
#include "platform/ini/IniFile.h"

namespace vx {

struct TBigMinuteRoot : TMinuteRoot {
  explicit TBigMinuteRoot(int bars) : TMinuteRoot(bars) {
    vx::LoadHolidayList();
    vx::IniFile ini(GetVXIniPath());
    ini.WriteInteger("Cutoff", "Auto", bars);
    ini.UpdateFile();
  }
};

// The big root of a drawing benchmark with its desk file, made once: the program's benchmarks
// all draw over one root.
inline TBigMinuteRoot& BigRootWithDesk(int bars, const std::string& deskFile) {
  static TBigMinuteRoot r(bars);
  static const bool desk = [&deskFile] {
    std::FILE* f = std::fopen(RootPath(GetDeskIniName()).c_str(), "wb");
    if (!f) return false;
    std::fwrite(deskFile.data(), 1, deskFile.size(), f);
    return std::fclose(f) == 0;
  }();
  if (!desk) std::abort();
  return r;
}

struct TBigChartWindow {
  std::unique_ptr<TChartChildWindow> window;
  TVxChartBox* pane = nullptr;
  TBigChartWindow(int chartNumber, int shown) {
    TChartChildWindow::TOpenRequest r;
    r.ChartNumber = chartNumber;
    r.Periodicity = 'I';
    window = std::make_unique<TChartChildWindow>();
    window->resize(1920 + 80, 1080 + 36);
    window->show();
    if (!window->OpenChart(r)) std::abort();
    window->resize(1920 + window->PriceAxis->width(), 1080 + 36);
    pane = window->ChartBox;
    const int real = pane->Chart->RealBarCount();
    pane->View.SetRange(real - shown + 1, real);
  }
};

inline void SendMouse(QWidget& w, QEvent::Type type, int x, int y) {
  const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(type, QPointF(x, y), QPointF(x, y), b, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

inline void ClickMouse(QWidget& w, int x, int y) {
  SendMouse(w, QEvent::MouseButtonPress, x, y);
  SendMouse(w, QEvent::MouseButtonRelease, x, y);
}

}  // namespace vx
