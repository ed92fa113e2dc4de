// What the fuzz targets share: an input cut into the files a reader expects, a folder of its own
// for every run, and the data library's calls run over a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/MessagePrompt.h"

namespace vx::vxfuzz {

// A message prompt that shows nothing and answers every question Cancel (a reader's messages
// about what it could not read).
struct QuietPrompt : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

// The separator of the files within one input.
inline constexpr std::string_view kPartSeparator = "@@@@";

// The input's first byte (a choice a target makes from it, 0 for an empty input) and the rest
// cut at each separator.
struct Input {
  uint8_t choice = 0;
  std::vector<std::string_view> parts;
};
Input Split(const uint8_t* data, std::size_t size);

// An empty folder of its own for one run, removed with everything in it at the end of the run.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The folder that holds the process's run folders, removed when the process ends.
  static const std::string& Base();
  // Writes a file below the folder (sub-folders made on the way); returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;
  // Writes part i of the input to the i-th name, as long as both lists last.
  void WriteParts(const std::vector<std::string>& names,
                  const std::vector<std::string_view>& parts) const;

 private:
  std::string path_;
};

// Lists the items of `dir` through the data library, then opens a few of them (and those
// `extra` names that are not among them) and reads their bars, each open with `preset` in the
// info record: whole, then in parts (`parts`: every way, or the one way given).
struct InfoPreset {
  int32_t barCount = 0;
  uint8_t fields[8] = {};
};
enum class PartReads { Every, LastBars, FromDate, FirstBars };
// One way of reading in parts for an input of `size` bytes: every way is reached across inputs
// of different lengths.
PartReads OnePartBy(std::size_t size);
void ReadFolder(const char* dataType, const std::string& dir,
                const std::vector<std::string>& extra = {}, const InfoPreset& preset = {},
                PartReads parts = PartReads::Every);

// One way to lay out an input: the data type, the files its parts become (below the run's
// folder), the sub-folder the reader is given, and names opened besides the listed ones.
struct Variant {
  const char* dataType;
  std::vector<std::string> files;
  std::string dir;
  std::vector<std::string> names;
};
// The input's choice picks the variant and whether the file names are written in lower case;
// its parts become the variant's files, which are then read through the data library.
void RunVariant(const uint8_t* data, std::size_t size, const std::vector<Variant>& variants,
                const InfoPreset& preset = {}, PartReads parts = PartReads::Every);

}  // namespace vxfuzz
