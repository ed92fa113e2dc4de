/*
 * Encodes a picture in memory and then hands the finished bytes to the atomic file writer, so a
 * picture that cannot be encoded throws before its target is touched.
 */
#include "core/ui/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>
#include <string_view>

#include "platform/fs/AtomicFile.h"

namespace vx {

void SavePicture(const QImage& Image, const QString& Path, const char* Format) {
  // Only the last suffix counts: "a.b.jpg" gives "jpg".
  QByteArray format = Format ? QByteArray(Format) : QFileInfo(Path).suffix().toLatin1();
  if (format.isEmpty()) format = "PNG";
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (Image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
      !Image.save(&buffer, format.constData()))
    throw std::runtime_error("Cannot make the " + format.toUpper().toStdString() +
                             " picture of \"" + Path.toStdString() + "\"");
  WriteFileAtomically(Path.toStdString(),
                      std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace vx
