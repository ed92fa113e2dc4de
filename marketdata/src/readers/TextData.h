// The text reader family's set-up: the descriptor keys and the open sequence that every text
// format shares; each format fills in its own layout through the hooks.
#pragma once

#include <initializer_list>
#include <string>

#include "marketdata/src/readers/MktTextFile.h"

namespace vx::mkt {

class TextData : public MktTextFile {
 public:
  using MktTextFile::MktTextFile;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t OpenPart(const std::string& dir, const std::string& name, int32_t part, int32_t count,
                   double fromDate) override;

  // Reads a descriptor into the keys and takes over its mask; true when it held a key line.
  bool ReadDescriptor(const std::string& dir, const std::string& fileName);

 protected:
  // Before the data file is opened: may change the file name; a negative result ends Open.
  virtual int32_t PrepareOpen(const std::string& dir, const std::string& name,
                              std::string& fileName);
  // After the data file is opened: the format's keys and header lines; negative ends Open.
  virtual int32_t SetUpLayout(const std::string& fileName) = 0;
  // After the counting pass: TXT derives its periodicity from the dates.
  virtual void AfterCount() {}
  // Whether a part of the bars can be read from any accepted line on: false for a format whose
  // bars depend on the lines before them.
  virtual bool PartsFromAnyLine() const { return true; }

  // Reads the next line of the data file as a key line.
  void ReadKeyLine();
  // The header line of the vendor CSV files: periodicity and "FormatCode"; -1 when missing.
  int32_t ReadVendorHeader();
  // Sets the eight columns in the order date, time, open, high, low, close, volume, OI.
  void SetColumns(std::initializer_list<int32_t> columns);

 private:
  // Open's steps around the counting: Count counts the bars (or finds a part of them).
  template <typename Count>
  int32_t OpenCounting(const std::string& dir, const std::string& name, Count count);
};

}  // namespace mkt
