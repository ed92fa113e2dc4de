// A PDF is taken for whole only as the PDF writer ends one: cut short anywhere, or with bytes
// after its end, it is not. A print to a named pipe goes into the pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "core/services/ScriptedPrompt.h"
#include "core/ui/PrintFile.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

TEST(PrintFile, APdfIsWholeOnlyAsItsWriterEndsIt) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    QPainter p(&writer);
    p.drawText(100, 100, QStringLiteral("a page"));
    writer.newPage();
    p.drawLine(0, 0, 500, 500);
  }
  const std::string pdf(bytes.constData(), size_t(bytes.size()));
  EXPECT_TRUE(IsWholePdf(pdf));
  const size_t end = pdf.rfind("%%EOF") + 5;  // the line end after it may go
  ASSERT_NE(end, std::string::npos + 5);
  for (size_t cut = 0; cut < end; ++cut)
    ASSERT_FALSE(IsWholePdf(pdf.substr(0, cut))) << "cut at " << cut << " of " << pdf.size();
  // A file whose middle went missing still ends as a PDF does, but its table is not where it says.
  std::string holed = pdf;
  holed.erase(pdf.size() / 2, 512);
  EXPECT_FALSE(IsWholePdf(holed));
  EXPECT_FALSE(IsWholePdf(pdf + "more"));
  EXPECT_TRUE(IsWholePdf(pdf + "\r\n"));
  EXPECT_FALSE(IsWholePdf("startxref\n99999999999999999999999\n%%EOF\n"));
}

// A print to a file that is a symbolic link to a named pipe puts the whole PDF into the pipe for
// the program reading it, and the pipe stays; with nobody reading, the print is refused with why.
// Nothing is left beside the link either way.
TEST(PrintFile, APrintThroughALinkToANamedPipeGoesIntoThePipe) {
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read ? "read" : "not read");
    TempDir dir;
    const std::string pipe = dir.File("pipe"), link = dir.File("chart.pdf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe", link);
    FileDescriptor reader;
    if (read) reader.Reset(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    TScriptedPrompt prompt;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(link));
    const bool printed = PrintOn(printer, [&printer] {
      QPainter p(&printer);
      p.drawText(100, 100, QStringLiteral("a page"));
      return p.end();
    });
    EXPECT_EQ(printed, read);
    if (read) {
      EXPECT_TRUE(prompt.Messages.empty());
      std::string pdf(1 << 16, '\0');
      const ssize_t n = ::read(reader.Get(), pdf.data(), pdf.size());
      pdf.resize(size_t(std::max<ssize_t>(n, 0)));
      EXPECT_TRUE(IsWholePdf(pdf)) << pdf.size() << " bytes";
    } else {
      ASSERT_EQ(prompt.Messages.size(), 1u);
      EXPECT_EQ(prompt.Messages[0].Text,
                "Cannot write \"" + pipe + "\": no program reads the named pipe");
    }
    struct stat st;
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(printer.outputFileName().toStdString(), link);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  }
}

}  // namespace vx
