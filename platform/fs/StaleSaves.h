#pragma once
// Temporary files that a save killed half-way (kill -9, a power cut) left beside its target.
// Every save writes to "." + the target's name + ".vxsave-" + six letters or digits in the
// target's folder, and a lock says that a save still writes it: the exclusive lock on the file
// that its save takes as it makes it and holds until the file is renamed or removed, or, for the
// files of a batch, a shared lock on their folder, held from before the batch makes any there
// until it is done. A file of that pattern whose lock and whose folder's lock a sweep can both
// take belongs to no running save, however new it is: no clock decides, so the first sweep after
// the save's end clears it.
//
// A sweep that takes a file first (between its making and its save's lock) removes it; the save
// sees its file gone once it holds the lock, and makes another.
//
// A leftover holds the only copy of what it holds when no file stands where its save was to put
// it (the first save of a file was cut off): the saves' own sweeps leave such a one, and the
// program's start keeps it under a name of its own, to be named to the user
// (SweepSaveLeftovers). Every other leftover is removed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileDescriptor.h"

namespace vx {

// What follows the target's name in its temporary file's name, before the six random characters.
inline constexpr std::string_view kSaveTempMark = ".vxsave-";

// The mkstemp template of a save's temporary file beside Path (its name shortened to fit).
std::string SaveTemporaryTemplate(const std::string& Path);

// Makes a save's temporary file from Template (a mkstemp template, which then holds the file's
// path): new (mode 0600), opened for writing and locked. An invalid descriptor (errno set) on
// failure.
FileDescriptor CreateSaveTemporary(std::string& Template);

// The same for the file Name of the open folder Dir; the temporary file's name goes to TempName.
FileDescriptor CreateSaveTemporaryAt(int Dir, const std::string& Name, std::string& TempName);

// The shared lock of a batch of saves on Folder, held while the descriptor is open; an invalid
// descriptor when it cannot be taken.
FileDescriptor LockFolderForSaves(const std::string& Folder);

// "." + some name + kSaveTempMark + six letters or digits.
bool IsSaveTemporaryName(std::string_view Name);

// Removes the leftovers of earlier saves of Target from Target's folder; how many.
int RemoveStaleSaveTemporaries(const std::string& Target);
// Removes the leftovers of any save in Folder (not in its folders); how many.
int RemoveStaleSaveTemporariesIn(const std::string& Folder);
// Removes the leftovers in Root and its folders (hidden folders and links to folders are not
// entered); how many.
int RemoveStaleSaveTemporariesUnder(const std::string& Root);

// The depth of folders below a root that a sweep enters at most (a loop of bind mounts ends
// there).
inline constexpr int kSaveSweepDepth = 16;

// A folder a start-up sweep looks in, and how far below it.
struct TSweptFolder {
  std::string Path;
  int Depth = 0;             // levels of folders below it entered (hidden ones never)
  bool FollowLinks = false;  // links to folders entered too
};

// A leftover that held the only copy of what it holds.
struct TKeptLeftover {
  std::string Target;  // the file its save was to write
  std::string KeptAs;  // where it is now: "<Target>.cut-<yyyymmdd-hhmmss>", the time it was last
                       // written (local time), or its own name when it cannot be moved there
};

struct TSaveLeftovers {
  int Removed = 0;
  std::vector<TKeptLeftover> Kept;
};

// The sweep of the program's start over Folders (each folder once, however often it is reached):
// leftovers removed, and those that held the only copy of what they hold kept.
TSaveLeftovers SweepSaveLeftovers(const std::vector<TSweptFolder>& Folders);

}  // namespace vx
