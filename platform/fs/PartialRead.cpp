#include "platform/fs/PartialRead.h"

#include <stdexcept>
#include <utility>

#include "platform/fs/KeptAside.h"

namespace vx {

TPartialRead::TPartialRead(std::string Path) : path_(std::move(Path)) {}

void TPartialRead::LeftOut(std::string What) {
  if (++count_ <= kNamed) named_.push_back(std::move(What));
}

bool TPartialRead::KeepAside() {
  if (!Partial()) return true;
  if (!keptAs_.empty()) return true;
  try {
    keptAs_ = KeepCopyAside(path_);
    keepError_.clear();
    return true;
  } catch (const std::exception& e) {
    keepError_ = e.what();
    return false;
  }
}

std::string TPartialRead::Describe() const {
  if (!Partial()) return {};
  std::string message = "\"" + path_ + "\" was read in part; this was left out:";
  for (const std::string& n : named_) message += "\r\n" + n;
  if (count_ > named_.size())
    message += "\r\n(and " + std::to_string(count_ - named_.size()) + " more)";
  if (!keptAs_.empty())
    message += "\r\nThe file as it was is kept as \"" + keptAs_ + "\".";
  else if (!keepError_.empty())
    message += "\r\n" + keepError_ + "; the file will not be written over.";
  return message;
}

}  // namespace vx
