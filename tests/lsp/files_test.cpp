#include "lsp/files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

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

// A folder named by a file URI as editors spell it (on Windows a drive:
// "file:///c%3A/Users/..."), with a name beyond ASCII: the real disk reads and
// lists it, and the pair is found.
TEST(Files, TheRealDiskReadsTheFolderAFileUriNames) {
  namespace fs = std::filesystem;
  const std::string random = std::to_string(std::random_device()());
  const fs::path folder = fs::temp_directory_path() / (u8"brevanto-uri-Val\u00e8-" +
                                                       std::u8string(random.begin(), random.end()));
  fs::create_directories(folder);
  const auto write = [&](const std::u8string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  write(u8"Val\u00e8_linea.txt", "[generale]\r\n");
  write(u8"Val\u00e8_P1-.txt", "[generale]\r\n[fine]\r\n");
  const std::u8string generic = folder.generic_u8string();
  std::string path(generic.begin(), generic.end());
  if (path.size() > 1 && path[1] == ':') path[0] = static_cast<char>(std::tolower(path[0]));
  const std::string uri = uri_of_path(path + "/Val\xC3\xA8_P1-.txt");
  // A drive letter's colon is escaped, as VS Code writes it.
  if (!path.starts_with("/")) {
    EXPECT_EQ(uri.substr(0, 13), "file:///" + path.substr(0, 1) + "%3A/");
  }

  const std::optional<std::string> opened = path_of_uri(uri);
  ASSERT_TRUE(opened);
  const Disk disk = real_disk();
  EXPECT_EQ(disk.read(*opened), "[generale]\r\n[fine]\r\n");
  const std::vector<std::string> names = disk.list(folder_of(*opened));
  EXPECT_EQ(names, (std::vector<std::string>{"Val\xC3\xA8_P1-.txt", "Val\xC3\xA8_linea.txt"}));
  const std::optional<Pair> pair = pair_of(*opened, names);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->name, "Val\xC3\xA8");
  EXPECT_EQ(pair->code, "P1");
  EXPECT_EQ(disk.read(pair->line_path()), "[generale]\r\n");
  fs::remove_all(folder);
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
