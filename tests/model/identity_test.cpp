// NAME and CODE can only name the scenario's own files, on Linux and Windows.
#include <gtest/gtest.h>

#include "model/identity.h"

namespace brevanto {
namespace {

// Every case uses the same limits, so each row tests one rule alone. The last two rows show the
// file names: the geometry file is NAME then "_linea.dat", and the track file is NAME, "_", CODE
// and ".dat". So CODE "linea" gives the same name outright, and "LINEA" gives a name that differs
// only in case.
TEST(IdentityProblem, EachRuleIsNamed) {
  struct Case {
    std::string name, code;
    const char* problem;  // "" when the identity is fine
  } cases[] = {
      {"Brevanto", "L47100", ""},
      {"Citt\xC3\xA0 alta", "P 1", ""},  // UTF-8 and spaces are fine
      {"..x", "a.b", ""},
      {"", "P1", "NAME is empty"},
      {"Prova", "", "CODE is empty"},
      {"..", "P1", "NAME '..' is not a name: '.' and '..' name folders"},
      {"Prova", ".", "CODE '.' is not a name: '.' and '..' name folders"},
      {"../outside/Evil", "P1",
       "NAME '../outside/Evil' holds '/', which a file name may not hold (not / \\ : * ? \" < > "
       "|)"},
      {"a\\b", "P1",
       "NAME 'a\\b' holds '\\', which a file name may not hold (not / \\ : * ? \" < > |)"},
      {"Prova", "C:1",
       "CODE 'C:1' holds ':', which a file name may not hold (not / \\ : * ? \" < > |)"},
      {"Prova", "P|1",
       "CODE 'P|1' holds '|', which a file name may not hold (not / \\ : * ? \" < > |)"},
      {"Prova", "a\nb", "CODE 'a\\x0Ab' holds a control character"},
      {"Pro\x7Fva", "P1", "NAME 'Pro\\x7Fva' holds a control character"},
      {std::string("a\0b", 3), "P1", "NAME holds a NUL byte"},
      {"Prova", "linea",
       "NAME and CODE give the geometry file and the track file one name, 'Prova_linea.dat'"},
      {"Prova", "LINEA",
       "NAME and CODE give the geometry file 'Prova_linea.dat' and the track file "
       "'Prova_LINEA.dat', names that differ only in letter case, which Windows takes for one"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem =
        identity_problem(ScenarioIdentity{c.name, c.code}, true, 255, 40);
    // value_or("") turns an accepted identity into "", so rows that expect no problem compare
    // equal to it.
    EXPECT_EQ(problem.value_or(""), c.problem) << c.name << " / " << c.code;
  }
}

TEST(IdentityProblem, EveryNameTheRunMakesFitsTheFileSystem) {
  // "_linea.txt" adds 10 bytes to NAME; "_C_scheda_treno.txt" adds 19.
  const ScenarioIdentity fits{std::string(245, 'N'), "C"};
  // 245 bytes of NAME plus the 10 of "_linea.txt" make exactly 255, the limit, so this identity
  // passes while the second argument is false.
  EXPECT_EQ(identity_problem(fits, false, 255, 40), std::nullopt);
  // With the second argument true, the train card's name counts too: 245 + 19 = 264 bytes, past
  // 255, and the message gives both numbers.
  const std::optional<std::string> documents = identity_problem(fits, true, 255, 40);
  ASSERT_TRUE(documents.has_value());
  EXPECT_NE(documents->find("train card's name"), std::string::npos) << *documents;
  EXPECT_NE(documents->find("264 bytes long; the file system takes at most 255"), std::string::npos)
      << *documents;
  // A one-letter identity is still refused under a limit of 30, and the message names the room for
  // temporary files rather than any one file.
  const std::optional<std::string> tiny = identity_problem({"A", "B"}, false, 30, 40);
  ASSERT_TRUE(tiny.has_value());
  EXPECT_NE(tiny->find("too few for the temporary files"), std::string::npos) << *tiny;
}

}  // namespace
}  // namespace brevanto
