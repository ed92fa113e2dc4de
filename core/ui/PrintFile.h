// A print the printer writes as a PDF file is saved as every file is (platform/fs/AtomicFile.h):
// painted into a file beside its target and put in the target's place only when it is whole.
// The PDF writer says nothing of a write that failed (a full disk, a file-size limit), so a
// print written straight into its file would leave the old file cut short and be taken for done.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string_view>

class QPrinter;

namespace vx {

class AtomicSave;

// While it stands, a printer that writes a PDF file writes it beside the file instead; on paper
// it changes nothing. It gives the printer its own file name back when it goes, and leaves
// nothing beside the file unless Commit put the print in its place.
class TPrintFile {
 public:
  // Throws std::runtime_error naming the file when nothing can be written beside it.
  explicit TPrintFile(QPrinter& Printer);
  ~TPrintFile();
  TPrintFile(const TPrintFile&) = delete;
  TPrintFile& operator=(const TPrintFile&) = delete;

  // Once the painter has ended: puts the whole PDF in the file's place. Throws
  // std::runtime_error ("Cannot write "<file>": File too large", ...) when it is not whole or
  // cannot be put in place; the file is then as it was.
  void Commit();

 private:
  QPrinter& Printer;
  QString File;  // empty: a print on paper
  std::unique_ptr<AtomicSave> Save;
};

// Paints the print on Printer through Paint (true when it painted it all) and, for a PDF file,
// saves it (TPrintFile). False when Paint failed, after saying NotPrinted when it is given, or
// when the file could not be saved, after saying why: either way the user is told once.
bool PrintOn(QPrinter& Printer, const std::function<bool()>& Paint,
             const char* NotPrinted = nullptr);

// Whether Bytes are a whole PDF as the PDF writer ends one: "%%EOF" last, after the offset of
// its cross-reference table, which stands at that offset.
bool IsWholePdf(std::string_view Bytes);

}  // namespace vx
