// The root folder tool (the program vxroot): a root laid out with the demo portfolio, its chart,
// a workspace showing it and the demo quote server's symbols; and a table printed as text.
#pragma once

#include <iosfwd>
#include <string>

namespace vx {

// Lays out Root: its folders, VX.INI, VxDesk.Ini (the drawing tools' settings in a new one, see
// ToolDesk.h), the empty time band table sets/timeband.txt and the missing tables, each one made
// named on Out ("created PATH"). Returns 0; a folder or file that cannot be made throws.
int LayOutRootFolder(const std::string& Root, std::ostream& Out);

// Lays out Root (folders, settings files, missing tables), then adds what is not there yet: the
// portfolio "Demo" with the chart of data/SP500 (a text file), the workspace
// Groups/Demo/SP500.vxw showing it (opened at start unless VX.INI says otherwise), the quote list
// and the symbol history of the demo quote server's symbols. Each thing made is named on Out; a
// file that cannot be written throws. Returns 0.
int LayOutDemoRoot(const std::string& Root, std::ostream& Out);

// The field list ("name:type", texts with their size) and then the rows of the table in File,
// tab-separated, on Out. Returns 0; a file that is no table throws.
int DumpTable(const std::string& File, std::ostream& Out);

}  // namespace vx
