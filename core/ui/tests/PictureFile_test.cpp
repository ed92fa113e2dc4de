// Pictures written to files as every saved file is: a file the user may not write (for root, one
// whose mode gives no write bit) is kept byte for byte and the writer says why, naming it; a file
// written keeps its owner, group and permissions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/ui/ControlHelpers.h"
#include "core/ui/PictureFile.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

QImage Picture() {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 255));
  return image;
}

}  // namespace

TEST(PictureFile, EveryPictureWriterFollowsTheReadOnlyRule) {
  const struct {
    const char* Name;
    const char* File;
    std::function<void(const QString& Path)> Write;
  } writers[] = {
      {"a PNG picture", "chart.png", [](const QString& p) { SavePicture(Picture(), p, "PNG"); }},
      {"a picture of its suffix", "chart.png", [](const QString& p) { SavePicture(Picture(), p); }},
      {"a GIF picture", "chart.gif",
       [](const QString& p) {
         std::string why;
         if (!SaveBitmapAsGif(Picture(), p, &why)) throw std::runtime_error(why);
       }},
  };
  const struct {
    const char* Name;
    mode_t Mode;
    bool Written;
    bool Others = false;  // another user's and group's (only root can make one)
  } states[] = {
      {"writable", 0644, true},
      {"writable by its owner only", 0200, true},
      {"read-only", 0444, false},
      {"the owner's read only", 0400, false},
      {"no permission at all", 0000, false},
      {"written by the others but not by its owner", 0466, false},
      {"another's, the group may write", 0664, true, true},
      {"another's, read-only", 0444, false, true},
  };
  for (const auto& w : writers) {
    for (const auto& s : states) {
      if (s.Others && ::geteuid() != 0) continue;
      SCOPED_TRACE(std::string(w.Name) + ", " + s.Name);
      TempDir dir;
      const std::string path = dir.Write(w.File, "the user's own picture");
      if (s.Others) {
        ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
      }
      ASSERT_EQ(::chmod(path.c_str(), s.Mode), 0);
      const TFileKeeping before = FileKeepingOf(path);
      std::string said;
      try {
        w.Write(QString::fromStdString(path));
      } catch (const std::exception& e) {
        said = e.what();
      }
      EXPECT_EQ(FileKeepingOf(path), before);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
      ::chmod(path.c_str(), 0600);
      if (s.Written) {
        EXPECT_EQ(said, "");
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(16, 8));
      } else {
        EXPECT_EQ(said, "\"" + path + "\" is read-only and is not replaced: Permission denied");
        EXPECT_EQ(dir.Read(w.File), "the user's own picture");
      }
    }
  }
  // Any other reason is said too, the file named.
  TempDir dir;
  const std::string gone = dir.File("gone/chart.png");
  try {
    SavePicture(Picture(), QString::fromStdString(gone));
    ADD_FAILURE() << "written";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create a temporary file for \"" + gone + "\": No such file or directory");
  }
}

}  // namespace vx
