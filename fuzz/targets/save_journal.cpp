// The journal of a write in place as the start reads it. A text it takes reads back to the same
// bytes (but for what follows a journal that does not say its copy is whole, and a journal of
// the first layout). Then, beside a file
// cut short with the copy of it as it was and the save's new file, the input is the journal (a
// journal it takes names the file as it stands) and the start's sweep settles it: nothing outside
// the folder changes, a copy whole by the journal's sums is never removed before its bytes are in
// the file, and a second sweep has nothing more to say.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/InPlaceJournal.h"
#include "platform/fs/StaleSaves.h"

namespace {

std::string Read(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::optional<vx::TInPlaceJournal> journal = vx::ReadJournalText(input);
  // What it adds once the copy is whole counts only as written (a journal of the first layout
  // is read into today's, which spells it otherwise).
  const bool firstLayout = input.starts_with(std::string_view("vx in-place write 1\0", 20));
  if (journal && !firstLayout && (journal->CopyWhole ? vx::JournalText(*journal) != input
                                     : !input.starts_with(vx::JournalText(*journal))))
    std::abort();

  vx::vxfuzz::RunFolder run;
  const std::string outside = run.Write("outside.cds", "outside");
  const std::string folder = run.Path() + "/f";
  const std::string target = run.Write("f/t.cds", "ab");
  run.Write("f/t.cds.old-20240305-101112", "abc");
  run.Write("f/.t.cds.vxsave-Abc123", "abcd");
  std::string text(input);
  if (journal) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) std::abort();
    journal->Device = uint64_t(st.st_dev);
    journal->Inode = uint64_t(st.st_ino);
    text = vx::JournalText(*journal);
  }
  run.Write("f/.t.cds.vxjournal-Abc123", text);
  // The save's own files, as a save makes them: no one else may write them, whatever the umask.
  for (const char* name :
       {"f/t.cds.old-20240305-101112", "f/.t.cds.vxsave-Abc123", "f/.t.cds.vxjournal-Abc123"})
    if (::chmod((run.Path() + "/" + name).c_str(), 0644) != 0) std::abort();

  const vx::TSaveLeftovers found = vx::SweepSaveLeftovers({{folder, 0, false}});
  if (Read(outside) != "outside") std::abort();
  for (const vx::TCutWrite& cut : found.PutBack) {
    if (!cut.OldNow.empty() && !std::filesystem::exists(cut.OldNow)) std::abort();
    if (!cut.NewNow.empty() && !std::filesystem::exists(cut.NewNow)) std::abort();
  }
  // Whatever the journal said, the file holds the bytes of one of its versions, or is left.
  const std::string now = Read(target);
  if (now != "ab" && now != "abc" && now != "abcd") std::abort();
  const vx::TSaveLeftovers again = vx::SweepSaveLeftovers({{folder, 0, false}});
  for (const vx::TCutWrite& cut : again.PutBack)
    if (cut.Outcome != vx::TCutWrite::TOutcome::NotPutBack &&
        cut.Outcome != vx::TCutWrite::TOutcome::NotTrusted)
      std::abort();
  return 0;
}
