#pragma once
// The files a root folder is shipped with: the empty tables of the "db" folder with their field
// lists, the two settings files and the other folders of a root.
#include <string>
#include <vector>

namespace vx {
struct FieldDef;
}

namespace vx {

struct TTableLayout {
  std::string FileName;  // as shipped, e.g. "Charts.cds"
  std::vector<vx::FieldDef> Fields;
  // The field whose number names a row, which the programs look rows up by; empty where the rows
  // have no number of their own.
  std::string Key = {};
};

// Degrees of automatic swings that a scenario row of AutoSwings.cds can hold.
constexpr int AutoSwingsMaxDegrees = 10;

const std::vector<TTableLayout>& ShippedTables();

// Creates under Root the folders of a root, empty "VX.INI" and "VxDesk.Ini" and every shipped
// table that is missing (names matched without regard to case). Existing files are never changed.
// Returns the files and folders it created.
std::vector<std::string> LayOutRoot(const std::string& Root);

}  // namespace vx
