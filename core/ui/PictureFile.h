// A picture written to a file as every saved file is (platform/fs/AtomicFile.h): whole or not at
// all, a read-only file kept as it is, the file's owner, group, permissions and names kept.
#pragma once

#include <QString>

class QImage;

namespace vx {

// Writes Image to Path in Format ("PNG", ...; when null, the one Path's suffix names, PNG when it
// has none). Throws std::runtime_error naming the file and why it could not be written (a
// read-only file, a folder that is not there, ...).
void SavePicture(const QImage& Image, const QString& Path, const char* Format = nullptr);

}  // namespace vx
