// The program's printer, which the print set-up chooses and every print uses, the print dialog
// shown before a print and the printer set-up dialog (both modal, through ExecModal).
#pragma once

#include <string>

class QPrinter;
class QWidget;

namespace vx {

QPrinter& ProgramPrinter();

// Shows the print dialog on the printer (over Parent, else the active window); true when the
// print is confirmed. A file to print to that is read-only (ReadOnlyTarget.h) is refused with
// the reason: in the dialog, where "Print" asks about it instead of whether to replace it, and
// after it, when the printer was given such a file otherwise; false then.
bool RunPrintDialog(QPrinter& printer, QWidget* parent = nullptr);

// The file the printer writes (a PDF), empty when it prints on paper.
std::string PrintFileOf(const QPrinter& printer);

// The printer set-up (page, orientation) on the printer; true on OK.
bool RunPrintSetupDialog(QPrinter& printer);

}  // namespace vx
