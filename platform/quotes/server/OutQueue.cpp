#include "platform/quotes/server/OutQueue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vx::quotes {

namespace {

// Blocks handed to one send.
constexpr std::size_t kBlocksPerSend = 64;

}  // namespace

std::size_t TOutQueue::GrowthFor(std::size_t bytes) const {
  const std::size_t room = Held() - head_ - size_;
  return bytes <= room ? 0 : (bytes - room + block_ - 1) / block_ * block_;
}

void TOutQueue::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = head_ + size_;  // where the next byte goes, from the first block
    // A block's bytes are written before they are sent: none is cleared first.
    if (end == Held()) blocks_.push_back(std::unique_ptr<char[]>(new char[block_]));
    const std::size_t at = end % block_;
    const std::size_t n = std::min(bytes.size(), block_ - at);
    std::memcpy(blocks_[end / block_].get() + at, bytes.data(), n);
    size_ += n;
    bytes.remove_prefix(n);
  }
}

ssize_t TOutQueue::SendTo(int fd) {
  std::size_t total = 0;
  while (size_ > 0) {
    iovec parts[kBlocksPerSend];
    std::size_t count = 0, offered = 0;
    for (std::size_t b = 0; b < blocks_.size() && count < kBlocksPerSend && offered < size_; ++b) {
      const std::size_t from = b == 0 ? head_ : 0;
      const std::size_t n = std::min(block_ - from, size_ - offered);
      parts[count++] = {blocks_[b].get() + from, n};
      offered += n;
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = count;
    const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) {
      // A failure after bytes went is told by the next send.
      if (errno == EAGAIN || errno == EWOULDBLOCK || total > 0) break;
      return -1;
    }
    if (sent == 0) break;
    const std::size_t last = head_ + std::size_t(sent) - 1;
    lastSent_ = blocks_[last / block_][last % block_];
    head_ += std::size_t(sent);
    size_ -= std::size_t(sent);
    total += std::size_t(sent);
    // Sent blocks go at once; an empty queue keeps no block.
    if (size_ == 0) {
      blocks_.clear();
      head_ = 0;
    }
    for (; head_ >= block_; head_ -= block_) blocks_.pop_front();
    if (std::size_t(sent) < offered) break;  // the socket is full
  }
  return ssize_t(total);
}

std::size_t TOutQueue::ThroughFirstLineEnd() const {
  std::size_t seen = 0;
  for (std::size_t b = 0; b < blocks_.size() && seen < size_; ++b) {
    const std::size_t from = b == 0 ? head_ : 0;
    const std::size_t n = std::min(block_ - from, size_ - seen);
    if (const void* nl = std::memchr(blocks_[b].get() + from, '\n', n))
      return seen + std::size_t(static_cast<const char*>(nl) - (blocks_[b].get() + from)) + 1;
    seen += n;
  }
  return size_;
}

void TOutQueue::KeepFirst(std::size_t count) {
  if (count >= size_) return;
  size_ = count;
  if (size_ == 0) {
    blocks_.clear();
    head_ = 0;
    return;
  }
  const std::size_t blocksUsed = (head_ + size_ + block_ - 1) / block_;
  blocks_.resize(blocksUsed);
}

}  // namespace vx::quotes
