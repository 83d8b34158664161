// The name a program goes by in its messages.
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

TEST(PathsTest, AProgramGoesByItsFileNameWithoutExe) {
  const struct Case {
    const char* executable;
    const char* name;
  } cases[] = {
      {"/home/player/scenari/collina", "collina"},
      {"/scenari/Collina.exe", "Collina"},
      {"/scenari/Collina.EXE", "Collina"},
      {"collina", "collina"},
      {"/scenari/.exe", ".exe"},
      {"/scenari/collina.exe.txt", "collina.exe.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(program_name(c.executable), c.name) << c.executable;
}

}  // namespace
}  // namespace brevanto
