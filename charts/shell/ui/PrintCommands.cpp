/*
 * Prints the active chart and runs the printer set-up, both on the one printer the program shares.
 * Each command first passes through the same helper, which loads the saved orientation, shows a
 * dialog and saves the result on OK. The print itself takes its margins from the orientation the
 * printer then has, so the dialog has to come before it.
 */
#include "charts/shell/ui/PrintCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrinter>

#include "charts/shell/ui/ScreenManager.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/workspaces/ScreenManagerRules.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/ui/PrintFile.h"
#include "core/ui/Printing.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

TPrintMargins ReadPrintMargins(bool landscape) {
  const IniFile ini(GetVXIniPath());
  // Portrait and landscape have their own sections, so the margins of one do not affect the other;
  // 7 is the default for each side.
  const char* section = PrintMarginsSection(landscape);
  TPrintMargins m;
  m.Left = ini.ReadInteger(section, "Left", 7);
  m.Top = ini.ReadInteger(section, "Top", 7);
  m.Right = ini.ReadInteger(section, "Right", 7);
  m.Bottom = ini.ReadInteger(section, "Bottom", 7);
  return m;
}

// VX.INI [Print] "Orientation" (0 portrait, 1 landscape) on the printer, a dialog, and on OK the
// printer's orientation written back; true on OK.
bool OrientedPrinterDialog(QPrinter& printer, bool (*dialog)(QPrinter&)) {
  const int orientation = ReadVXIniInteger("Print", "Orientation", 0);
  // Only 1 selects landscape; 0 or a stray value such as 2 gives portrait.
  printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // On cancel nothing is written, but the printer keeps the orientation set above.
  if (!dialog(printer)) return false;
  // Asked of the printer again, as the user may have changed it in the dialog.
  WriteVXIniInteger("Print", "Orientation",
                    printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
  return true;
}

}  // namespace

QPrinter& CurrentPrinter() { return ProgramPrinter(); }

void TPrintCommands::PrintActiveChart() {
  TChartChildWindow* chart = manager_.ActiveChart();
  if (!chart) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets pending events run before the print occupies this thread.
  QCoreApplication::processEvents();
  try {
    QPrinter& printer = CurrentPrinter();
    const TPrintMargins m =
        ReadPrintMargins(printer.pageLayout().orientation() == QPageLayout::Landscape);
    // The page as the printer's canvas has it: its printable area, in device pixels.
    const TPageRect r = PrintPageRect(printer.logicalDpiX(), printer.logicalDpiY(),
                                      printer.width(), printer.height(), m);
    PrintOn(
        printer, [&] { return chart->PrintChart(printer, r.Left, r.Top, r.Right, r.Bottom); },
        "Unable to print.");
  } catch (const std::exception& e) {
    // Caught here so that the repaint and the cursor's restoring below also run after a failed
    // print.
    ShowMessageBox(e.what());
  }
  manager_.PaintAllCharts();
  // Qt stacks override cursors, so the one set above needs exactly one restore; the early return
  // comes before it is set.
  QGuiApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
}

void TPrintCommands::PrintChartCommand() {
  // The chart is tested first, so no dialog opens when there is nothing to print.
  if (manager_.ActiveChart() &&
      OrientedPrinterDialog(CurrentPrinter(), [](QPrinter& p) { return RunPrintDialog(p); }))
    PrintActiveChart();
}

void TPrintCommands::PrintSetupCommand() {
  OrientedPrinterDialog(CurrentPrinter(), RunPrintSetupDialog);
}

}  // namespace vx
