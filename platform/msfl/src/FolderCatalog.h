// A data folder as the file library serves it: its securities, found by key, and the names of
// its files, read once and kept across opens while the folder stays as it was.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/msfl/src/MetaStockFolder.h"

namespace vx::msfl {

// The files of a folder from one scan, looked up by name without regard to case.
class FolderNames {
 public:
  // False when the folder cannot be read.
  bool Scan(const std::string& dir);
  // The path of the regular file `name`: the exact spelling when it exists, else the first
  // spelling in byte order; empty when there is none.
  std::string Find(const std::string& name) const;

 private:
  std::string dir_;
  std::unordered_map<std::string, std::vector<std::string>> byUpper_;  // spellings, sorted
};

// The item key of a security: its symbol (as delivered, at most 15 characters), a blank, and
// the periodicity letter or, intraday, the interval in decimal.
std::string SecurityKey(const Security& security);

struct Catalog {
  std::string path;
  std::vector<Security> securities;                    // in file-number order
  std::vector<std::string> dataPaths;                  // each one's data file; empty: none
  std::unordered_map<std::string, std::size_t> byKey;  // the first security of each key
  FolderNames names;
};

// The catalog of a folder: read on first use and again whenever the folder's entries or one of
// its master files changed (size, modification time or file), and while those changed too lately
// for their times to show a further change; nullptr when the folder has no master file.
std::shared_ptr<const Catalog> CatalogOf(const std::string& dir);

}  // namespace msfl
