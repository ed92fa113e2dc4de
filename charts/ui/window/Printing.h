// The program's printer, which the print set-up chooses and every print uses, and the print
// dialog shown before a print (tests answer it).
#pragma once

#include <functional>

class QPrinter;

namespace vx {

QPrinter& ProgramPrinter();

// Shows the print dialog on the printer; true when the print is confirmed.
bool RunPrintDialog(QPrinter& printer);
// What runs the print dialog: the platform's dialog unless a test replaces it.
std::function<bool(QPrinter&)>& PrintDialogRunner();

}  // namespace vx
