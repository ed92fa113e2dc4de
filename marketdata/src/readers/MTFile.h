// Reader of data type "MT": daily ".pro" files of 26-byte records, with descriptions and price
// codes from the contract list "ccmaster.lst" in the parent folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// The contract list. Character positions are counted from 1: characters 1-2 the commodity code,
// 32 characters of description from character 4, the price code as a decimal number from
// character 48 (character 52 for names whose last letter is 'Y').
class MTContractList {
 public:
  // Reads the list of the folder above dir (dir's last component replaced by "ccmaster.lst").
  void Load(const std::string& dir);
  // The first line whose first two characters equal the name's, without regard to case.
  const std::string* LineFor(const std::string& name) const;

  static std::string Description(const std::string& line);
  // The program's price code from a line for `name`; negative codes c become c - 2.
  static std::optional<int32_t> PriceCode(const std::string& line, const std::string& name);
  static std::string ListPath(const std::string& dir);

 private:
  std::vector<std::string> lines_;
};

class MTFile : public MktFile {
 public:
  using MktFile::MktFile;
  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override;
  bool ReadBar(TMktBarRec* bar) override;
};

}  // namespace mkt
