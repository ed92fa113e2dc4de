// A PDF is taken for whole only as the PDF writer ends one: cut short anywhere, or with bytes
// after its end, it is not.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "core/ui/PrintFile.h"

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

}  // namespace vx
