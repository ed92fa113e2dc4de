// A save into a named pipe waits for its reader while the reader takes what it writes, and never
// longer: a reader that takes nothing is given up, and one that goes midway fails the write
// without ending the program.
#include "platform/fs/StreamWrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "platform/fs/FileDescriptor.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

using std::chrono::milliseconds;

// Bytes that tell where they stand, Size of them.
std::string Counted(size_t Size) {
  std::string text;
  for (size_t i = 0; text.size() < Size; ++i) text += std::to_string(i) + ",";
  text.resize(Size);
  return text;
}

// The error of a write into Pipe; empty when it was written.
std::string WriteError(const std::string& Pipe, const std::string& Data, milliseconds Stall) {
  try {
    WriteIntoStream(Pipe, Data, Stall);
    return {};
  } catch (const std::system_error& e) {
    return e.what();
  }
}

}  // namespace

TEST(StreamWrite, APipesReaderIsWaitedForOnlyWhileItTakes) {
  TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opened to read and write, the pipe has a reader and never ends for the one who reads it.
  FileDescriptor end(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(end);
  const size_t holds = size_t(::fcntl(end.Get(), F_GETPIPE_SZ));
  ASSERT_GT(holds, 0u);

  // Four pipes' worth, taken as it comes.
  {
    const std::string data = Counted(4 * holds);
    std::string got;
    std::thread reader([&] {
      std::string buf(65536, '\0');
      while (got.size() < data.size()) {
        const ssize_t n = ::read(end.Get(), buf.data(), std::min(buf.size(), data.size() - got.size()));
        if (n <= 0) break;
        got.append(buf.data(), size_t(n));
      }
    });
    EXPECT_EQ(WriteError(pipe, data, milliseconds(600000)), "");
    reader.join();
    EXPECT_EQ(got, data);
  }

  // A reader that takes nothing: the pipe fills and the write is given up.
  EXPECT_EQ(WriteError(pipe, Counted(holds + 1), milliseconds(0)),
            "Cannot write \"" + pipe + "\": the program reading it takes nothing more");
}

TEST(StreamWrite, AReaderThatGoesMidwayFailsTheWriteAndNotTheProgram) {
  TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  FileDescriptor reader(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(reader);
  const size_t holds = size_t(::fcntl(reader.Get(), F_GETPIPE_SZ));
  std::string error;
  std::thread writer([&] { error = WriteError(pipe, Counted(2 * holds), milliseconds(600000)); });
  // Once the write has begun, the only reader goes.
  for (int waiting = 0; waiting == 0;) {
    if (::ioctl(reader.Get(), FIONREAD, &waiting) != 0) break;
    if (waiting == 0) std::this_thread::yield();
  }
  reader.Reset();
  writer.join();
  EXPECT_EQ(error,
            "Cannot write \"" + pipe + "\": the program reading it stopped before the end");
}

}  // namespace vx
