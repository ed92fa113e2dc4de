#include <gtest/gtest.h>

#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// The program's globals come back after each test.
using ToolServices = GlobalsTest;

TEST_F(ToolServices, LastReportType) {
  TestRoot root;
  SaveLastReportType(3);
  EXPECT_EQ(ReadVXIniInteger("Sets", "LastReport", -1), 3);
}

}  // namespace

}  // namespace vx
