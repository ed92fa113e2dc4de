// Tests: a save cut off at each of its steps, as a kill can cut it anywhere. The steps are each
// flush of the process ('f'), each read ('r') and write ('w') of the copy kept of a file before
// it is written in place, and the moment the file is emptied ('e', the atomic-save hook).
#pragma once

#include <functional>
#include <string>

namespace vx {

// Run before every flush (fsync) of the process while set, with the descriptor flushed; empty:
// none.
void SetBeforeFlush(std::function<void(int Fd)> Hook);

// What a save run in a child came to: the steps it took, in order, and whether it was killed.
struct TSaveRun {
  std::string Steps;
  bool Killed = false;
};

// Runs Save in a child process, killed at its step numbered Kill from 1 (0: it runs to the end).
TSaveRun RunSaveKilledAtStep(const std::function<void()>& Save, int Kill);

}  // namespace vx
