#include "lsp/files.h"

#include <gtest/gtest.h>

namespace brevanto::lsp {
namespace {

TEST(Files, UrisAndPathsRoundTrip) {
  EXPECT_EQ(path_of_uri("file:///home/a%20b/Val%C3%A8_linea.txt"),
            "/home/a b/Val\xC3\xA8_linea.txt");
  EXPECT_EQ(uri_of_path("/home/a b/Val\xC3\xA8_linea.txt"),
            "file:///home/a%20b/Val%C3%A8_linea.txt");
  EXPECT_EQ(path_of_uri(uri_of_path("/x/100%,#?.txt")), "/x/100%,#?.txt");
  EXPECT_EQ(path_of_uri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(path_of_uri("file://server/share/a.txt"), std::nullopt);
  EXPECT_EQ(path_of_uri("file:///a%2"), "/a%2");  // a broken escape stays as it is
  // A Windows drive, as editors spell it.
  EXPECT_EQ(path_of_uri("file:///c%3A/Scenari/Val_linea.txt"), "c:/Scenari/Val_linea.txt");
  EXPECT_EQ(uri_of_path("c:/Scenari/Val_linea.txt"), "file:///c%3A/Scenari/Val_linea.txt");
}

TEST(Files, PairsAreReadOffTheNamesOfTheFolder) {
  struct Case {
    std::string path;
    std::vector<std::string> names;
    std::optional<Pair> expected;
  };
  const std::vector<std::string> brevanto = {"Brevanto_L47100-.txt", "Brevanto_L47100_note.txt",
                                             "Brevanto_linea.txt"};
  const Case cases[] = {
      {"/s/Brevanto_linea.txt", brevanto, Pair{"/s", "Brevanto", "L47100"}},
      {"/s/Brevanto_L47100-.txt", brevanto, Pair{"/s", "Brevanto", "L47100"}},
      // No service description yet: the line description stands alone.
      {"/s/Brevanto_linea.txt", {"Brevanto_linea.txt"}, Pair{"/s", "Brevanto", ""}},
      // A NAME with "_": the line description next to it settles the split.
      {"/s/Val_Bre_X1-.txt", {"Val_Bre_X1-.txt", "Val_Bre_linea.txt"}, Pair{"/s", "Val_Bre", "X1"}},
      {"/s/Val_Bre_X1-.txt", {"Val_Bre_X1-.txt", "Val_linea.txt"}, Pair{"/s", "Val", "Bre_X1"}},
      {"/s/Val_Bre_X1-.txt", {"Val_Bre_X1-.txt"}, Pair{"/s", "Val_Bre", "X1"}},
      {"/s/Brevanto_L47100_note.txt", brevanto, std::nullopt},
      {"/s/_linea.txt", {}, std::nullopt},
      {"/s/readme-.txt", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pair_of(c.path, c.names), c.expected) << c.path;
  EXPECT_EQ(Pair({"/s", "B", "C"}).service_path(), "/s/B_C-.txt");
  EXPECT_EQ(Pair({"/s", "B", "C"}).line_path(), "/s/B_linea.txt");
}

}  // namespace
}  // namespace brevanto::lsp
