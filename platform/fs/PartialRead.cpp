/*
 * Gathers what a reader could not take from a file and ties writing it back to a copy being kept.
 * LeftOut records each thing, KeepAside then makes the copy, and Describe reports the outcome
 * KeepAside stored, so its message names the copy or the error only after that call.
 */
#include "platform/fs/PartialRead.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/fs/KeptAside.h"

namespace vx {

TPartialRead::TPartialRead(std::string Path) : path_(std::move(Path)) {}

void TPartialRead::LeftOut(std::string What) {
  // Counting goes on past kNamed: of 11 things 8 are named, and the message ends "(and 3 more)".
  if (++count_ <= kNamed) named_.push_back(std::move(What));
}

bool TPartialRead::KeepAside() {
  if (!Partial()) return true;
  if (!keptAs_.empty()) return true;
  try {
    // A throw leaves keptAs_ empty, so MayWriteOver stays false and a later call tries again.
    keptAs_ = KeepCopyAside(path_);
    keepError_.clear();
    return true;
  } catch (const std::exception& e) {
    keepError_ = e.what();
    return false;
  }
}

std::string LeftOutList(const std::string& Heading, const std::vector<std::string>& Named,
                        size_t Count) {
  std::string message = Heading;
  const size_t named = std::min(Named.size(), TPartialRead::kNamed);
  for (size_t i = 0; i < named; ++i) message += "\r\n" + Named[i];
  if (Count > named) message += "\r\n(and " + std::to_string(Count - named) + " more)";
  return message;
}

std::string TPartialRead::Describe() const {
  if (!Partial()) return {};
  std::string message =
      LeftOutList("\"" + path_ + "\" was read in part; this was left out:", named_, count_);
  if (!keptAs_.empty())
    message += "\r\nThe file as it was is kept as \"" + keptAs_ + "\".";
  else if (!keepError_.empty())
    message += "\r\n" + keepError_ + "; the file will not be written over.";
  return message;
}

}  // namespace vx
