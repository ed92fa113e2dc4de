#pragma once
// Whole-file replacement that never leaves a half-written file behind: the data goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the target.
#include <functional>
#include <string>
#include <string_view>

namespace vx {

// Replaces Path with Data. Throws std::runtime_error (with the OS message) on failure; the old
// file is then untouched and the temporary file removed.
void WriteFileAtomically(const std::string& Path, std::string_view Data);

// The same with the data handed over in pieces: Produce calls Put with each piece in order.
void WriteFileAtomically(
    const std::string& Path,
    const std::function<void(const std::function<void(std::string_view)>& Put)>& Produce);

// Reads a whole file; throws std::runtime_error when it cannot be opened.
std::string ReadWholeFile(const std::string& Path);

// Test hook run after the temporary file is complete and before the rename (empty = none).
// It may throw to simulate a failure at that moment.
void SetAtomicSaveHook(std::function<void(const std::string& TempPath)> Hook);

}  // namespace vx
