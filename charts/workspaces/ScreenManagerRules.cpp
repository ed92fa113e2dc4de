/*
 * Works out names, rectangles and texts for workspaces from plain values; only the folder listing
 * touches the disk. Captions build on the group name, and both cut paths at '/' alone. The listing
 * returns sorted names, and the flip steps through such a list by index, so its order decides
 * which file comes next. Nothing is kept between calls.
 */
#include "charts/workspaces/ScreenManagerRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/text/NumberRounding.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

std::string NameOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// The length must exceed 4, so a file named just ".vxw" does not count.
bool EndsWithVxw(const std::string& Name) {
  return Name.size() > 4 && vx::SameTextAscii(Name.substr(Name.size() - 4), ".vxw");
}

// The casts matter because tolower is undefined for negative char values, which bytes above 127
// can be.
bool LessNoCase(const std::string& A, const std::string& B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const int a = std::tolower(static_cast<unsigned char>(A[i]));
    const int b = std::tolower(static_cast<unsigned char>(B[i]));
    if (a != b) return a < b;
  }
  if (A.size() != B.size()) return A.size() < B.size();
  return A < B;  // names that differ by case alone keep one order
}

}  // namespace

// A file directly under "/" has an empty folder name and so gives no group, the same as a name
// without a slash.
std::string WorkspaceGroupName(const std::string& FileName) {
  const size_t slash = FileName.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string folder = FileName.substr(0, slash);
  return NameOf(folder).substr(0, 100);
}

std::string WorkspaceCaption(const std::string& FileName) {
  std::string caption = "Vexor v.4";
  const std::string group = WorkspaceGroupName(FileName);
  if (!group.empty()) caption += " - (" + group + ")";
  if (FileName.empty()) return caption + " - Untitled";
  const std::string name = NameOf(FileName);
  return caption + " - " + name.substr(0, name.find('.'));
}

std::vector<TTileCell> TileGridCells(int N, int Width, int Height) {
  std::vector<TTileCell> cells;
  if (N <= 0) return cells;
  // N is at least 1 here, so rows and columns are too and the divisions hold.
  const int rows = static_cast<int>(std::sqrt(static_cast<double>(N)));
  const int columns = N / rows;
  const int h = Height / rows;
  int w = Width / columns;
  int row = 1, column = 1;
  for (int i = 0; i < N; ++i) {
    cells.push_back({w * (column - 1), h * (row - 1), w, h});
    // In the last row the column keeps counting past columns, which takes in the windows left
    // over.
    if (++column > columns && row < rows) {
      column = 1;
      ++row;
      // 5 windows over 1000 x 800 give 2 rows of height 400: two cells 500 wide, then 1000 / (5 -
      // 2) = 333 for the last three.
      if (row == rows) w = Width / (N - columns * (rows - 1));
    }
  }
  return cells;
}

std::vector<std::string> ListWorkspaceFiles(const std::string& Folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code the constructor reports an unreadable folder instead of throwing. An empty
  // name means the current directory.
  fs::directory_iterator it(Folder.empty() ? fs::path(".") : fs::path(Folder), ec);
  if (ec) return names;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (EndsWithVxw(name) && !e.is_directory(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

int FlipIndex(const std::vector<std::string>& Names, const std::string& Current, bool Forward) {
  const int n = static_cast<int>(Names.size());
  if (n == 0) return -1;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (vx::SameTextAscii(Names[static_cast<size_t>(i)], Current)) {
      at = i;
      break;
    }
  // A name not found leaves at = -1, which needs no case of its own: forward gives 0, and backward
  // -2 wraps to n - 1.
  if (Forward) return at + 1 >= n ? 0 : at + 1;
  return at - 1 < 0 ? n - 1 : at - 1;
}

TPageRect PrintPageRect(int DpiX, int DpiY, int PageWidth, int PageHeight,
                        const TPrintMargins& M) {
  auto px = [](int dpi, int tenths) {
    // Multiplied before dividing, so 75 * 7 / 10 is exactly 52.5 and the tie goes to the even 52.
    return static_cast<int>(RoundHalfEven(static_cast<double>(dpi) * tenths / 10.0));
  };
  // Right and Bottom are edges, not sizes: a page 5100 wide at 600 dpi with margin 7 ends at 4680.
  return {px(DpiX, M.Left), px(DpiY, M.Top), PageWidth - px(DpiX, M.Right),
          PageHeight - px(DpiY, M.Bottom)};
}

const char* PrintMarginsSection(bool Landscape) {
  return Landscape ? "PrintMarginsLandscape" : "PrintMarginsPortrait";
}

std::string UnopenedChartMessage(const std::string& Why, const std::string& Title, bool Kept) {
  std::string text = "Unable to open chart: " + Why;
  if (Kept)
    text += std::string("\r\nThe window") + (Title.empty() ? "" : " \"" + Title + "\"") +
            " is kept in the workspace as it stands and written back when the workspace is "
            "saved.";
  return text;
}

}  // namespace vx
