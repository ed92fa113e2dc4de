// The main window's printing: "&Print Chart..." and "Print Set&up..." on the program's printer,
// whose orientation VX.INI [Print] "Orientation" keeps, and the print of the active chart
// window within the margins VX.INI keeps for that orientation.
#pragma once

class QPrinter;
namespace vx {

class TScreenManager;

class TPrintCommands {
 public:
  explicit TPrintCommands(TScreenManager& manager) : manager_(manager) {}

  // The active chart on the printer (nothing without one); every chart repaints afterwards.
  void PrintActiveChart();
  // "&Print Chart..." (nothing without an active chart): the printer's orientation from VX.INI
  // [Print] "Orientation" (0 portrait, 1 landscape), the print dialog, the orientation written
  // back on OK, then the print.
  void PrintChartCommand();
  // "Print Set&up...": the same orientation read, the printer set-up dialog, the same write.
  void PrintSetupCommand();

 private:
  TScreenManager& manager_;
};

// The program's printer: the one the print set-up chooses and the print commands use.
QPrinter& CurrentPrinter();

}  // namespace vx
