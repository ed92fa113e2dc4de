/*
 * Makes a PDF print land in a temporary file and replaces the target only after the result has
 * been read back and found complete. PrintOn runs the sequence: TPrintFile redirects the printer,
 * Paint draws, Commit checks and moves the file, and the destructor gives the printer its name
 * back. For a print on paper the redirecting, the check and the restoring do nothing. The painter
 * must have ended before Commit reads the file.
 */
#include "core/ui/PrintFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QPrinter>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/services/MessagePrompt.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"

namespace vx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Why the print in Temp stopped short: the writer's failure still stands, so one more byte at its
// end fails the same way (a file-size limit, a full disk). EIO when the byte goes in.
int WhyCutShort(const std::string& Temp, size_t Size) {
  FileDescriptor fd(::open(Temp.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd) return errno;
  // A byte that goes in does no harm to the target, as Commit throws right after and this file is
  // not put in place.
  if (::pwrite(fd.Get(), "\n", 1, off_t(Size)) < 0) return errno;
  return EIO;
}

}  // namespace

// Reads backwards from the end. In "xref\nstartxref\n0\n%%EOF" it passes the marker, reads the
// offset 0, finds "startxref" before it and then "xref" at 0, so the answer is true.
bool IsWholePdf(std::string_view Bytes) {
  size_t end = Bytes.size();
  while (end > 0 && IsBlank(Bytes[end - 1])) --end;
  constexpr std::string_view eof = "%%EOF";
  if (end < eof.size() || Bytes.substr(end - eof.size(), eof.size()) != eof) return false;
  end -= eof.size();
  while (end > 0 && IsBlank(Bytes[end - 1])) --end;
  size_t digits = end;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(Bytes[digits - 1]))) --digits;
  // At most 18 digits fit an unsigned 64-bit number, so std::stoull cannot throw for its range.
  if (digits == end || end - digits > 18) return false;
  const size_t at = std::stoull(std::string(Bytes.substr(digits, end - digits)));
  size_t word = digits;
  while (word > 0 && IsBlank(Bytes[word - 1])) --word;
  constexpr std::string_view startxref = "startxref";
  if (word < startxref.size() || Bytes.substr(word - startxref.size(), startxref.size()) != startxref)
    return false;
  // The bound is tested first because substr throws for a position past the end.
  return at < word && Bytes.substr(at, 4) == "xref";
}

TPrintFile::TPrintFile(QPrinter& PrinterIn) : Printer(PrinterIn) {
  if (Printer.outputFormat() != QPrinter::PdfFormat || Printer.outputFileName().isEmpty()) return;
  File = Printer.outputFileName();
  // Made before the printer is changed: if this throws, the destructor does not run and the
  // printer still has its own file name.
  Save = std::make_unique<AtomicSave>(File.toStdString());
  Printer.setOutputFileName(QString::fromStdString(Save->TempPath()));
  // Setting a file name can change the printer's output format, so PDF is set again after it, here
  // and in the destructor.
  Printer.setOutputFormat(QPrinter::PdfFormat);
}

TPrintFile::~TPrintFile() {
  if (File.isEmpty()) return;
  Printer.setOutputFileName(File);
  Printer.setOutputFormat(QPrinter::PdfFormat);
}

void TPrintFile::Commit() {
  if (!Save) return;
  const std::string bytes = Save->Written();
  if (!IsWholePdf(bytes))
    throw std::system_error(WhyCutShort(Save->TempPath(), bytes.size()), std::generic_category(),
                            "Cannot write \"" + File.toStdString() + "\"");
  Save->Commit();
}

bool PrintOn(QPrinter& Printer, const std::function<bool()>& Paint, const char* NotPrinted) {
  try {
    TPrintFile file(Printer);
    if (!Paint()) {
      if (NotPrinted) ShowMessageBox(NotPrinted);
      return false;
    }
    file.Commit();
    // The catch below runs after file is destroyed, so the printer has its own name back before
    // that message is shown.
    return true;
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
}

}  // namespace vx
