// Every file the program reads and later writes back: one that holds something its reader cannot
// take where its own things belong is named once, with the file, and nothing it held is lost by
// the next save: it is carried through, or the file as it was is kept beside itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/KeptCopies.h"
#include "utilities/tests/PartialReadKinds.h"

namespace vx {

// A failing case is named, not dumped as bytes.
void PrintTo(const TPartialReadKind& Kind, std::ostream* Out) { *Out << Kind.Name; }

namespace {

std::string Bytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<TPartialReadKind> AllKinds() {
  std::vector<TPartialReadKind> all = XmlDocumentKinds();
  for (TPartialReadKind& k : XmlDepthKinds()) all.push_back(std::move(k));
  for (TPartialReadKind& k : TableAndSettingsKinds()) all.push_back(std::move(k));
  return all;
}

class PartialRead : public testing::TestWithParam<TPartialReadKind> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PartialRead);

TEST_P(PartialRead, IsNamedOnceAndLosesNothingAtTheNextSave) {
  const TPartialReadKind& kind = GetParam();
  ASSERT_NE(kind.Bytes.find(kind.Kept), std::string::npos)
      << "the fixture holds what is looked for";
  TempDir root;
  const std::string path = root.Write(kind.File, kind.Bytes);
  TScriptedPrompt prompt;
  kind.ReadAndSave(root, path);

  // A save that keeps the file as it was says so after the reading's message: that one names
  // the copy, not what was read.
  const std::string saved = "\"" + path + "\" was saved.";
  size_t naming = 0;
  for (const auto& m : prompt.Messages)
    if (m.Text.find(path) != std::string::npos && m.Text.rfind(saved, 0) != 0) ++naming;
  if (kind.Refused) {
    EXPECT_GE(naming, 1u) << "a message names the file it refused";
    EXPECT_EQ(Bytes(path), kind.Bytes) << "a refused file stays as it was";
    return;
  }
  EXPECT_EQ(naming, 1u) << "one message names the file";

  const bool carried = Bytes(path).find(kind.Kept) != std::string::npos;
  bool kept = false;
  for (const std::string& copy : KeptCopies(path)) {
    kept |= Bytes(copy) == kind.Bytes;
    bool named = false;
    for (const auto& m : prompt.Messages)
      named |= m.Text.find("kept as \"" + copy + "\"") != std::string::npos;
    EXPECT_TRUE(named) << "the user is told where the file as it was is kept: " << copy;
  }
  EXPECT_TRUE(carried || kept) << "what the reader could not take is neither in the file nor in "
                                  "a copy kept beside it:\n"
                               << Bytes(path);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, PartialRead, testing::ValuesIn(AllKinds()),
                         [](const testing::TestParamInfo<TPartialReadKind>& i) {
                           return i.param.Name;
                         });

// The same files without the one thing their readers cannot take: nothing is said of them, and
// nothing is kept beside them; nor of what the program wrote of them, read and saved again.
class WholeRead : public testing::TestWithParam<TPartialReadKind> {};

TEST_P(WholeRead, IsNotNamedAndNothingIsKept) {
  const TPartialReadKind& kind = GetParam();
  TempDir root;
  const std::string path = root.Write(kind.File, kind.Bytes);
  TScriptedPrompt prompt;
  kind.ReadAndSave(root, path);
  kind.ReadAndSave(root, path);
  for (const auto& m : prompt.Messages) EXPECT_EQ(m.Text.find(path), std::string::npos) << m.Text;
  EXPECT_TRUE(KeptCopies(path).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryFile, WholeRead, testing::ValuesIn(XmlWholeKinds()),
                         [](const testing::TestParamInfo<TPartialReadKind>& i) {
                           return i.param.Name;
                         });

}  // namespace
}  // namespace vx
