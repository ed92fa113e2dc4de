#pragma once
// The workspace manager's rules without windows: the main window's caption of a workspace file,
// the cells of grid tiling, the workspace files of a group folder and the file a flip opens, the
// page rectangle a chart prints into, and when reading shows its progress.
#include <string>
#include <vector>

namespace vx {

// "Vexor v.4", then " - (" + the group + ")" when the file lies in a folder, then " - " + the
// file's name cut at its first '.', or " - Untitled" without a file: "/r/Groups/Metals/Gold.vxw"
// gives "Vexor v.4 - (Metals) - Gold".
std::string WorkspaceCaption(const std::string& FileName);
// The group of a workspace file: the last name of its folder (at most 100 characters).
std::string WorkspaceGroupName(const std::string& FileName);

struct TTileCell {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
// The cells of N windows tiled in a grid over Width x Height: trunc(sqrt(N)) rows of N div rows
// windows each, the last row sharing the width among the windows left (5 give 2 + 3).
std::vector<TTileCell> TileGridCells(int N, int Width, int Height);

// The names (without folder) of the files in Folder ending ".vxw" without regard to case,
// sorted by name without regard to case; empty when the folder cannot be read.
std::vector<std::string> ListWorkspaceFiles(const std::string& Folder);
// The index in Names a flip opens from Current (a name, compared without regard to case):
// forward the next (the first after the last), backward the previous (the last before the
// first); a name not in the list gives the first forward and the last backward. -1 for no names.
int FlipIndex(const std::vector<std::string>& Names, const std::string& Current, bool Forward);

// The rectangle a chart prints into on a page of PageWidth x PageHeight device pixels: each
// margin in tenths of an inch at the printer's resolution, rounded half to even (7 at 600 dpi
// gives 420, at 75 dpi 52).
struct TPageRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TPrintMargins {
  int Left = 7, Top = 7, Right = 7, Bottom = 7;  // tenths of an inch
};
TPageRect PrintPageRect(int DpiX, int DpiY, int PageWidth, int PageHeight,
                        const TPrintMargins& Margins);
// The VX.INI section of the margins for the page's orientation.
const char* PrintMarginsSection(bool Landscape);

// Reading a workspace shows its progress from this many child nodes of "Workspace".
constexpr int kWorkspaceProgressFrom = 4;

// The message of a workspace's chart window that cannot open: "Unable to open chart: " and Why
// (what it is and why it cannot open), then, when Kept, that the window (named by its Title
// when it has one) stays in the workspace as it stands.
std::string UnopenedChartMessage(const std::string& Why, const std::string& Title, bool Kept);

}  // namespace vx
