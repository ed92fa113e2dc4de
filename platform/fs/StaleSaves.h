#pragma once
// Temporary files that a save killed half-way (kill -9, a power cut) left beside its target.
// Every save writes to "." + the target's name + ".vxsave-" + six letters or digits in the
// target's folder and holds an exclusive lock on that file until it is renamed or removed, so a
// temporary file of that pattern that nobody holds and that has not been written for a minute
// belongs to no save any more.
#include <string>
#include <string_view>

#include "platform/fs/FileDescriptor.h"

namespace vx {

// What follows the target's name in its temporary file's name, before the six random characters.
inline constexpr std::string_view kSaveTempMark = ".vxsave-";

// The mkstemp template of a save's temporary file beside Path (its name shortened to fit).
std::string SaveTemporaryTemplate(const std::string& Path);

// Makes a save's temporary file for the file Name of the open folder Dir: new (mode 0600), opened
// for writing and locked. Its name goes to TempName; an invalid descriptor (errno set) on failure.
FileDescriptor CreateSaveTemporaryAt(int Dir, const std::string& Name, std::string& TempName);

// "." + some name + kSaveTempMark + six letters or digits.
bool IsSaveTemporaryName(std::string_view Name);

// Removes the stale temporary files of earlier saves of Target from Target's folder; how many.
int RemoveStaleSaveTemporaries(const std::string& Target);
// Removes the stale temporary files of any save in Folder (not in its folders); how many.
int RemoveStaleSaveTemporariesIn(const std::string& Folder);
// Removes the stale temporary files in Root and its folders (hidden folders and links to folders
// are not entered); how many.
int RemoveStaleSaveTemporariesUnder(const std::string& Root);

}  // namespace vx
