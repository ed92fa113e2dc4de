// The program's printer, which the print set-up chooses and every print uses, the print dialog
// shown before a print and the printer set-up dialog (tests answer both).
#pragma once

#include <functional>

class QPrinter;

namespace vx {

QPrinter& ProgramPrinter();

// Shows the print dialog on the printer; true when the print is confirmed.
bool RunPrintDialog(QPrinter& printer);
// What runs the print dialog: the platform's dialog unless a test replaces it.
std::function<bool(QPrinter&)>& PrintDialogRunner();

// The printer set-up (page, orientation) on the printer; true on OK. Its runner as above.
bool RunPrintSetupDialog(QPrinter& printer);
std::function<bool(QPrinter&)>& PrintSetupDialogRunner();

}  // namespace vx
