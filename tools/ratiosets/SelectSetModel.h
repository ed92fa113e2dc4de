// What a tool button with a set corner does without its window: it knows the set files of its
// extension in the VXSets folder and its section's current set, and copies a chosen set's rows
// straight into the section, so that the tool made next reads them. The Fib time kind copies the
// three files of one name into the three automatic Fib time sections.
#pragma once

#include <string>
#include <vector>

namespace vx {

// One file of the pop-up list: its name (cut before the first '.') and path.
struct TSetChoice {
  std::string Name;
  std::string Path;
  bool Current = false;
};

// The corner the pop-up opens from: the 7 x 7 pixels from (Width - 8, Height - 8) to
// (Width - 1, Height - 1).
bool InSetCorner(int width, int height, int x, int y);

class TSelectSetModel {
 public:
  TSelectSetModel() = default;
  TSelectSetModel(std::string extension, std::string iniSection);
  virtual ~TSelectSetModel() = default;

  const std::string& Extension() const { return extension_; }
  void SetExtension(const std::string& extension) { extension_ = extension; }
  const std::string& IniSection() const { return section_; }
  // Refreshes the current set.
  void SetIniSection(const std::string& section);
  // The section's CurrentSet ("No Set" when it has none); nothing without a section.
  void RefreshCurrentSet();
  const std::string& CurrentSet() const { return current_; }

  // The VXSets folder's files of the extension (matched without regard to case), by name, the
  // current set ticked.
  std::vector<TSetChoice> Choices() const;
  // A file was chosen: it becomes the current set and its rows go into the section.
  void Choose(const TSetChoice& choice);

 protected:
  virtual void LoadSelectedSet(const TSetChoice& choice);
  std::string current_ = "No Set";

 private:
  std::string extension_, section_;
};

class TSelectFibTimeSetModel : public TSelectSetModel {
 public:
  using TSelectSetModel::TSelectSetModel;

 protected:
  // Name.fft, .ffr and .ffa into [FibTimeAutoHHLLRatios], [FibTimeAutoRETRatios] and
  // [FibTimeAutoAPPRatios].
  void LoadSelectedSet(const TSetChoice& choice) override;
};

// Copies a set file's rows into a section: R<n> = selected, "," and the values joined by "x"
// (as the panels write them); Width<n> and Color<n> only when the file holds an integer above 0
// for them (black is not copied). Rows beyond the file's keep their keys. Then CurrentSet =
// SetName into [CurrentSetSection]. Nothing when the section is empty or the file is missing;
// the "Unable to open" message for a file that does not read. False when nothing was written.
bool LoadSetIntoSection(const std::string& file, const std::string& section,
                        const std::string& currentSetSection, const std::string& setName);

}  // namespace vx
