// The program's printer, which the print set-up chooses and every print uses, the print dialog
// shown before a print and the printer set-up dialog (both modal, through ExecModal).
#pragma once

class QPrinter;

namespace vx {

QPrinter& ProgramPrinter();

// Shows the print dialog on the printer; true when the print is confirmed.
bool RunPrintDialog(QPrinter& printer);

// The printer set-up (page, orientation) on the printer; true on OK.
bool RunPrintSetupDialog(QPrinter& printer);

}  // namespace vx
