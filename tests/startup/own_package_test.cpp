// An installer built from a scenario folder of its own installs that scenario:
// its documents byte for byte, and the same compiled files that
// scenario-tool makes of the same sources.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "finish/decoders.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

const fsys::path kScenario = fsys::path(BREVANTO_FIXTURES) / "second_scenario";

std::string slurp(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fsys::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scenario text as written on disk: Windows-1252, each line ended by CR LF.
std::string written(const std::string& fixture) {
  const std::string utf8 = slurp(kScenario / fixture);
  std::string out;
  size_t start = 0;
  for (size_t end; (end = utf8.find('\n', start)) != std::string::npos; start = end + 1) {
    out += *utf8_to_cp1252(utf8.substr(start, end - start)) + "\r\n";
  }
  return out;
}

int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(OwnPackageTest, InstallsTheScenarioOfItsOwnFolder) {
  char pattern[] = "/tmp/brevanto-own-XXXXXX";
  const fsys::path root = ::mkdtemp(pattern);
  const fsys::path installed = root / "installed", compiled = root / "compiled";
  fsys::create_directory(installed);
  fsys::create_directory(compiled);
  fsys::copy_file(fsys::path(BREVANTO_TEST_BIN_DIR) / "second_installer", installed / "collina");
  EXPECT_EQ(run("cd / && '" + (installed / "collina").string() + "' >'" + (root / "out").string() +
                "' 2>&1"),
            0);
  EXPECT_EQ(slurp(root / "out"), "Attendere\n");

  // The same sources compiled by the authoring tool.
  spit(compiled / "Collina_linea.txt", written("linea.txt"));
  spit(compiled / "Collina_R2024-.txt", written("treno.txt"));
  EXPECT_EQ(run("'" + std::string(BREVANTO_BIN_DIR) + "/scenario-tool' build --dir '" +
                compiled.string() + "' --name Collina --code R2024 >/dev/null"),
            0);

  std::map<std::string, std::string> files;
  for (const auto& entry : fsys::directory_iterator(installed)) {
    if (entry.path().filename() != "collina") files[entry.path().filename()] = slurp(entry.path());
  }
  const std::map<std::string, std::string> expected_documents{
      {"Collina_R2024_scheda_treno.txt", written("scheda.txt")},
      {"Collina_R2024_rallentamenti.txt", written("rallentamenti.txt")},
      {"Collina_R2024_note.txt", written("note.txt")},
  };
  for (const auto& [name, bytes] : expected_documents) EXPECT_EQ(files[name], bytes) << name;
  for (const char* name : {"Collina_linea.dat", "Collina_R2024.sim", "Collina_R2024.dat"}) {
    EXPECT_EQ(files[name], slurp(compiled / name)) << name;
  }
  EXPECT_EQ(files.size(), 6u);

  const auto slots = decode_slot_file(files["Collina_R2024.sim"]);
  ASSERT_TRUE(slots);
  EXPECT_EQ((*slots)[85].testo, "Collina");
  EXPECT_EQ((*slots)[86].testo, "R2024");
  EXPECT_EQ((*slots)[1].testo, "Collina - Citt\xE0");
  EXPECT_EQ((*slots)[2].testo, "Valle");
  EXPECT_EQ((*slots)[80].testo, "(Stazione)(Collina)(a 250M  )");
  fsys::remove_all(root);
}

}  // namespace
}  // namespace brevanto
