// An installer built from a scenario folder of its own installs that scenario:
// its documents byte for byte, and the same compiled files that
// scenario-tool makes of the same sources. A package made by scenario-tool
// from the same folder installs the same files; a damaged one nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "finish/decoders.h"
#include "package/images.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// The fixture scenario; its texts are UTF-8 with LF line ends, and written() turns them into their
// on-disk form.
const fsys::path kScenario = fsys::path(BREVANTO_FIXTURES) / "second_scenario";

std::string slurp(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; for a file that cannot be opened, the range is empty and the
  // result is "".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fsys::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scenario text as written on disk: Windows-1252, each line ended by CR LF.
std::string written(const std::string& fixture) {
  // Splits at each LF and converts each line to Windows-1252, ending it with CR LF. For example,
  // "a\nb\n" gives "a\r\nb\r\n". Bytes after the last LF are dropped, and each line must be one
  // that Windows-1252 can write, because the conversion's result is dereferenced.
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
  // Exit code of the shell command, or -1 if it did not exit normally.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string quoted(const fsys::path& path) {
  // Single quotes keep spaces in the temporary paths from splitting shell words.
  return "'" + path.string() + "'";
}

// The files of a folder but the one named `except`, by name.
std::map<std::string, std::string> files_of(const fsys::path& folder, const std::string& except) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fsys::directory_iterator(folder)) {
    // Every file of the folder except the installer itself, keyed by file name.
    if (entry.path().filename() != except) files[entry.path().filename()] = slurp(entry.path());
  }
  return files;
}

struct Outcome {
  int status = 0;
  std::string out, err;
};

// Runs a command line with its output caught in files of `root`.
Outcome run_caught(const std::string& command, const fsys::path& root) {
  Outcome outcome;
  // Each call overwrites root/out and root/err, so they hold only the last command's output.
  outcome.status = run(command + " >" + quoted(root / "out") + " 2>" + quoted(root / "err"));
  outcome.out = slurp(root / "out");
  outcome.err = slurp(root / "err");
  return outcome;
}

Outcome package(const fsys::path& scenario, const fsys::path& output, const fsys::path& root,
                const std::string& options = "") {
  // Runs "scenario-tool package SCENARIO -o OUTPUT". Callers pass `options` with a leading space.
  return run_caught(quoted(fsys::path(BREVANTO_BIN_DIR) / "scenario-tool") + " package " +
                        quoted(scenario) + " -o " + quoted(output) + options,
                    root);
}

// A scratch folder under /tmp, removed at the end of the test.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brevanto-package-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer and creates a unique folder; TearDown removes it
    // with all it holds.
    root_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fsys::remove_all(root_); }
  fsys::path root_;
};

TEST(OwnPackageTest, InstallsTheScenarioOfItsOwnFolder) {
  char pattern[] = "/tmp/brevanto-own-XXXXXX";
  // This test uses no fixture, so it makes its own folder and removes it at its end.
  const fsys::path root = ::mkdtemp(pattern);
  const fsys::path installed = root / "installed", compiled = root / "compiled";
  fsys::create_directory(installed);
  fsys::create_directory(compiled);
  fsys::copy_file(fsys::path(BREVANTO_TEST_BIN_DIR) / "second_installer", installed / "collina");
  // Both streams go to one file, so an output of exactly "Attendere\n" also means nothing was
  // printed on the error stream.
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
    // operator[] below inserts an empty entry for a missing name, so a missing document fails its
    // comparison.
    if (entry.path().filename() != "collina") files[entry.path().filename()] = slurp(entry.path());
  }
  const std::map<std::string, std::string> expected_documents{
      {"Collina_R2024_scheda_treno.txt", written("scheda.txt")},
      {"Collina_R2024_rallentamenti.txt", written("rallentamenti.txt")},
      {"Collina_R2024_note.txt", written("note.txt")},
  };
  for (const auto& [name, bytes] : expected_documents) EXPECT_EQ(files[name], bytes) << name;
  // Each compiled file must equal, byte for byte, what scenario-tool build made from the same
  // sources.
  for (const char* name : {"Collina_linea.dat", "Collina_R2024.sim", "Collina_R2024.dat"}) {
    EXPECT_EQ(files[name], slurp(compiled / name)) << name;
  }
  // Three documents and three compiled files; no text source and no other file.
  EXPECT_EQ(files.size(), 6u);

  const auto slots = decode_slot_file(files["Collina_R2024.sim"]);
  ASSERT_TRUE(slots);
  EXPECT_EQ((*slots)[85].testo, "Collina");
  EXPECT_EQ((*slots)[86].testo, "R2024");
  // Slot texts hold Windows-1252 bytes, not the fixture's UTF-8.
  EXPECT_EQ((*slots)[1].testo, "Collina - Citt\xE0");
  EXPECT_EQ((*slots)[2].testo, "Valle");
  EXPECT_EQ((*slots)[80].testo, "(Stazione)(Collina)(a 250M  )");
  fsys::remove_all(root);
}

using PackageTest = ScratchTest;

// The fixture's texts in the order of a package's payload.
ScenarioTexts fixture_texts(std::array<std::string, 6>& storage) {
  ScenarioTexts texts;
  // Reads the six fixture files in the order of kScenarioTextKinds and sets, through each kind's
  // pointer to member, the field that kind names. The bytes live in the caller's storage array,
  // which every caller keeps beside the returned texts.
  for (size_t i = 0; i < storage.size(); ++i) {
    storage[i] = slurp(kScenario / std::string(kScenarioTextKinds[i].file_name));
    texts.*kScenarioTextKinds[i].text = storage[i];
  }
  return texts;
}

TEST_F(PackageTest, InstallsWhatAnInstallerConfiguredWithTheFolderInstalls) {
  const fsys::path packaged = root_ / "packaged", configured = root_ / "configured";
  fsys::create_directory(packaged);
  fsys::create_directory(configured);
  const Outcome made = package(kScenario, packaged / "collina", root_);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "ok\n");
  // The package is written with the owner's execute bit set, so it runs as it is.
  EXPECT_TRUE((fsys::status(packaged / "collina").permissions() & fsys::perms::owner_exec) !=
              fsys::perms::none);

  // The stock installer, the payload and the trailer, nothing else.
  std::array<std::string, 6> storage;
  const std::string stock = slurp(fsys::path(BREVANTO_BIN_DIR) / "brevanto");
  // The package must be exactly what test::packaged makes of the stock installer and the encoded
  // tail of the raw fixture texts.
  EXPECT_EQ(slurp(packaged / "collina"),
            test::packaged(stock, encode_package_tail(fixture_texts(storage))));

  fsys::copy_file(fsys::path(BREVANTO_TEST_BIN_DIR) / "second_installer", configured / "collina");
  for (const fsys::path& folder : {packaged, configured}) {
    // Both installers run from "/", so each must find its own folder.
    const Outcome installed = run_caught("cd / && " + quoted(folder / "collina"), root_);
    EXPECT_EQ(installed.status, 0) << folder << installed.err;
    EXPECT_EQ(installed.out, "Attendere\n");
  }
  const auto from_package = files_of(packaged, "collina");
  EXPECT_EQ(from_package.size(), 6u);
  // The packaged installer and the installer configured with the same folder install identical
  // files.
  EXPECT_EQ(from_package, files_of(configured, "collina"));
  EXPECT_EQ(from_package.count("Collina_R2024.sim"), 1u);
}

TEST_F(PackageTest, DamagedPackagesAreRefusedAndNothingIsWritten) {
  ASSERT_EQ(package(kScenario, root_ / "sound", root_).status, 0);
  const std::string stock = slurp(fsys::path(BREVANTO_BIN_DIR) / "brevanto");
  const std::string sound = slurp(root_ / "sound");
  std::string flipped = sound;
  // Flips the lowest bit of one byte 100 bytes past the stock installer's end, inside what
  // packaging appended.
  flipped[stock.size() + 100] ^= 0x01;
  std::array<std::string, 6> storage;
  ScenarioTexts escaping = fixture_texts(storage);
  // NAME "../x" would place files outside the installer's folder.
  escaping.identity = "../x\nR2024\n";
  // strip rewrites the file from its headers and drops what follows them.
  ASSERT_EQ(run("strip -o " + quoted(root_ / "stripped") + " " + quoted(root_ / "sound")), 0);
  const std::string stripped = slurp(root_ / "stripped");
  // Removed, so the listing of root_ below sees only the package, the output files and the folder
  // of the case.
  fsys::remove(root_ / "stripped");
  const struct Case {
    const char* what;
    std::string package;
    const char* damage;
  } cases[] = {
      {"a flipped payload byte", flipped, "its checksum does not match its content"},
      {"a cut file", sound.substr(0, sound.size() - 1000),
       "its end is missing: the file was cut or changed"},
      {"cut where its program ends", sound.substr(0, stock.size()),
       "its scenario is missing: the file was cut where its program ends, or stripped"},
      {"stripped", stripped,
       "its scenario is missing: the file was cut where its program ends, or stripped"},
      {"a trailer claiming more than the file holds",
       test::with_trailer(sound, stock.size(), [](Trailer& t) { ++t.text_lengths[1]; }),
       "it claims more bytes than the file holds"},
      {"an unknown version",
       test::with_trailer(sound, stock.size(), [](Trailer& t) { t.version = 7; }),
       "its format version 7 is unknown to this installer"},
      {"an empty payload", test::packaged(stock, encode_package_tail(ScenarioTexts{})),
       "it carries no scenario"},
      {"a name that leaves the folder", test::packaged(stock, encode_package_tail(escaping)),
       "its identity: NAME '../x' holds '/', which a file name may not hold (not / \\ : * ? \" < > "
       "|)"},
  };
  for (const Case& c : cases) {
    const fsys::path folder = root_ / "damaged";
    fsys::create_directory(folder);
    spit(folder / "collina", c.package);
    // A written copy has no execute bit; owner_all lets the shell run it.
    fsys::permissions(folder / "collina", fsys::perms::owner_all);
    const Outcome installed = run_caught(quoted(folder / "collina"), root_);
    EXPECT_EQ(installed.status, 3) << c.what;
    EXPECT_EQ(installed.out, "") << c.what;
    // The message begins with the installer's own file name, here "collina".
    EXPECT_EQ(installed.err, std::string("collina: this scenario package is damaged (") + c.damage +
                                 "); nothing was installed: download it again\n")
        << c.what;
    // No file appears beside the damaged package.
    EXPECT_EQ(files_of(folder, "collina").size(), 0u) << c.what;
    std::set<std::string> beside;
    for (const auto& entry : fsys::directory_iterator(root_))
      beside.insert(entry.path().filename());
    // Nothing was left outside the folder either: no temporary beside the scratch files.
    EXPECT_EQ(beside, (std::set<std::string>{"damaged", "err", "out", "sound"})) << c.what;
    // Removed, so each case starts from an empty folder.
    fsys::remove_all(folder);
  }
}

// A scenario folder that the check refuses is not packaged: the diagnostic
// (a line of its own, the first of its report), exit status 2, and no file.
TEST_F(PackageTest, RefusesAScenarioThatItsCheckRejects) {
  const struct Case {
    const char* what;
    const char* file;
    std::string from, to;
    const char* options;
    const char* diagnostic;
  } cases[] = {
      {"a rejection", "treno.txt", "segnale, 900,", "segnale, 90000,", "",
       "/treno.txt:17:1: error: position 90000 m lies beyond the end of the track"},
      {"a warning under --werror", "treno.txt", "segnale, 3300,", "segnal, 3300,", " --werror",
       "scenario-tool: 1 warning(s) treated as errors\n"},
      {"a name that leaves the folder", "identity.txt", "Collina", "../x", "",
       "/identity.txt: error: NAME '../x' holds '/', which a file name may not hold (not / \\ : * "
       "? "
       "\" < > |)\n"},
      {"a text that Windows-1252 cannot write", "note.txt", "Note", "Note \xE2\x88\x9E", "",
       "/note.txt:1:6: error: expected a character that Windows-1252 can write, found U+221E\n"},
      {"a Windows-1252 text where UTF-8 is expected", "note.txt", "Note", "Not\xE0", "",
       "/note.txt:1:4: error: expected UTF-8 text, found the byte 0xE0, which starts no UTF-8 "
       "character there\n"},
  };
  for (const Case& c : cases) {
    const fsys::path scenario = root_ / "scenario";
    // fsys::copy into an existing folder would merge, which is why the copy is removed at the end
    // of each case.
    fsys::copy(kScenario, scenario);
    std::string text = slurp(scenario / c.file);
    // Replaces the first occurrence only. `from` must appear in the file, or find gives npos and
    // replace throws std::out_of_range.
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    spit(scenario / c.file, text);
    const Outcome made = package(scenario, root_ / "package", root_, c.options);
    // Every refusal of the check exits with 2 and prints nothing on standard output.
    EXPECT_EQ(made.status, 2) << c.what;
    EXPECT_EQ(made.out, "") << c.what;
    const std::string diagnostic =
        c.diagnostic[0] == '/' ? scenario.string() + c.diagnostic : c.diagnostic;
    const size_t at = made.err.find(diagnostic);
    // The diagnostic must begin a line: either the first line, or after a newline. at == 0 is
    // tested first, so err[at - 1] is never read at position 0.
    EXPECT_TRUE(at == 0 || (at != std::string::npos && made.err[at - 1] == '\n'))
        << c.what << ": " << made.err;
    EXPECT_FALSE(fsys::exists(root_ / "package")) << c.what;
    // Removes any package file, so a later case cannot see this one's file.
    fsys::remove(root_ / "package");
    fsys::remove_all(scenario);
  }
}

std::string tool_path() {
  return quoted(fsys::path(BREVANTO_BIN_DIR) / "scenario-tool");
}

// The author's folder with its sources' and documents' line ends as given.
void author_folder(const fsys::path& dir, bool crlf) {
  fsys::create_directory(dir);
  // An ASSERT here returns from this helper only, not from the calling test.
  ASSERT_EQ(run(tool_path() + " new --dir " + quoted(dir) + " --name Prova --code P1 >/dev/null"),
            0);
  // The note document is replaced by Windows-1252 bytes with CR LF line ends.
  spit(dir / "Prova_P1_note.txt", "NOTE\r\nLa citt\xE0 \x80 vicina.\r\n");
  if (crlf) return;
  for (const auto& entry : fsys::directory_iterator(dir)) {
    std::string text = slurp(entry.path());
    // Erases only the CR of each CR LF, searching again from the start, so every line of every
    // file ends with LF alone.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    spit(entry.path(), text);
  }
}

// A package made from the author's folder installs what `build` makes of
// the folder, and its documents (with CR LF line ends, as every document).
TEST_F(PackageTest, PackagesTheAuthorsOwnFolder) {
  for (const bool crlf : {true, false}) {
    const fsys::path dir = root_ / "author", built = root_ / "built",
                     installed = root_ / "installed";
    author_folder(dir, crlf);
    // The build runs on a copy, and the author's own folder is packaged untouched.
    fsys::copy(dir, built);
    EXPECT_EQ(
        run(tool_path() + " build --dir " + quoted(built) + " --name Prova --code P1 >/dev/null"),
        0);
    fsys::create_directory(installed);
    // The --dir, --name and --code form packages an author's folder rather than a scenario folder.
    const Outcome made = run_caught(tool_path() + " package --dir " + quoted(dir) +
                                        " --name Prova --code P1 -o " + quoted(installed / "prova"),
                                    root_);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "ok\n");
    EXPECT_EQ(run_caught(quoted(installed / "prova"), root_).status, 0) << crlf;
    const auto files = files_of(installed, "prova");
    EXPECT_EQ(files.size(), 6u) << crlf;
    for (const char* name : {"Prova_linea.dat", "Prova_P1.sim", "Prova_P1.dat"}) {
      EXPECT_EQ(files.at(name), slurp(built / name)) << name << crlf;
    }
    // A CR LF folder made fresh as the reference: the installed documents must equal it whichever
    // line ends the author used.
    author_folder(root_ / "crlf", true);
    for (const char* name :
         {"Prova_P1_scheda_treno.txt", "Prova_P1_rallentamenti.txt", "Prova_P1_note.txt"}) {
      EXPECT_EQ(files.at(name), slurp(root_ / "crlf" / name)) << name << crlf;
      if (crlf) {
        // With CR LF input, the documents are installed unchanged.
        EXPECT_EQ(files.at(name), slurp(dir / name)) << name;
      }
    }
    for (const fsys::path& folder : {dir, built, installed, root_ / "crlf"})
      fsys::remove_all(folder);
  }
}

// What keeps an author's folder from being packaged, named at its place.
TEST_F(PackageTest, RefusesAnAuthorsFolderItCannotCarry) {
  const fsys::path dir = root_ / "author";
  const struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // the file's new bytes; empty: the file is removed
    int status;
    std::string message;  // after DIR/
  } cases[] = {
      {"a missing document", "Prova_P1_rallentamenti.txt", "", 3,
       "Prova_P1_rallentamenti.txt' is missing: a package carries it to the player; write it in "
       "Windows-1252 beside the sources (scenario-tool new writes a short one to start from)\n"},
      {"a byte Windows-1252 leaves undefined", "Prova_P1_note.txt", "NOTE\r\nab\x9D\r\n", 2,
       "Prova_P1_note.txt:2:3: error: expected Windows-1252 text, found the byte 0x9D, which "
       "Windows-1252 leaves undefined\n"},
      {"a carriage return alone in a source", "Prova_linea.txt", "[generale]\rx\r\n", 2,
       "Prova_linea.txt:1:11: error: expected a line end of CR LF or LF, found a carriage return "
       "alone\n"},
  };
  for (const Case& c : cases) {
    // A fresh CR LF folder for each case, then one file removed or overwritten.
    author_folder(dir, true);
    if (c.bytes.empty()) {
      fsys::remove(dir / c.file);
    } else {
      spit(dir / c.file, c.bytes);
    }
    const Outcome made = run_caught(tool_path() + " package --dir " + quoted(dir) +
                                        " --name Prova --code P1 -o " + quoted(root_ / "package"),
                                    root_);
    // A missing document exits with 3; a text that cannot be read exits with 2.
    EXPECT_EQ(made.status, c.status) << c.what;
    // (dir / "") ends the folder's path with a separator, so the case's message must follow
    // "<dir>/" exactly.
    EXPECT_NE(made.err.find((dir / "").string() + c.message), std::string::npos)
        << c.what << ": " << made.err;
    EXPECT_FALSE(fsys::exists(root_ / "package")) << c.what;
    fsys::remove_all(dir);
  }
}

// A Windows executable as the stock installer: the package is its bytes and
// the scenario's, and a package given as the stock has its scenario replaced.
TEST_F(PackageTest, PackagesWithAWindowsStockAndReplacesAPackagesScenario) {
  const fsys::path stock = root_ / "stock.exe";
  // A synthetic Windows executable built by the test helpers serves as the stock installer.
  spit(stock, test::with_empty_mark(test::pe32plus(0x800, {{{1, 0x400, 0x400}}}), 0x500));
  ASSERT_EQ(package(kScenario, root_ / "first.exe", root_, " --installer " + quoted(stock)).status,
            0);
  std::array<std::string, 6> storage;
  ScenarioTexts texts = fixture_texts(storage);
  // The package is the stock's bytes followed by the encoded tail of the fixture's texts.
  EXPECT_EQ(slurp(root_ / "first.exe"), test::packaged(slurp(stock), encode_package_tail(texts)));

  const fsys::path other = root_ / "other";
  fsys::copy(kScenario, other);
  // A second scenario that differs only in its identity.
  spit(other / "identity.txt", "Altro\nA1\n");
  ASSERT_EQ(
      package(other, root_ / "second.exe", root_, " --installer " + quoted(root_ / "first.exe"))
          .status,
      0);
  texts.identity = "Altro\nA1\n";
  // The result equals the original stock plus the new tail: the first package's scenario was
  // replaced, not kept alongside the new one.
  EXPECT_EQ(slurp(root_ / "second.exe"), test::packaged(slurp(stock), encode_package_tail(texts)));
}

// Only an installer of this project, known by its mark, is a stock to
// package with; the refusal says what STOCK must be.
TEST_F(PackageTest, RefusesAnExecutableThatIsNoInstallerOfThisProject) {
  const std::string must =
      ": STOCK must be the brevanto (brevanto.exe for Windows) that comes with scenario-tool, or a "
      "package made with it\n";
  // A shell script, the one case that is neither an ELF nor a PE executable.
  spit(root_ / "script", "#!/bin/sh\n");
  const fsys::path tool = fsys::path(BREVANTO_BIN_DIR) / "scenario-tool";
  const struct Case {
    fsys::path stock;
    std::string why;
  } cases[] = {
      {"/bin/ls", ""},
      {tool, ""},
      {fsys::path(BREVANTO_FIXTURES) / "executables" / "tiny_stripped.exe", ""},
      {root_ / "script", " (it is neither an ELF nor a PE executable)"},
  };
  for (const Case& c : cases) {
    const Outcome made =
        package(kScenario, root_ / "package", root_, " --installer " + quoted(c.stock));
    EXPECT_EQ(made.status, 2) << c.stock;
    // Compares everything from the last "scenario-tool:" to the end, so earlier lines of output do
    // not matter.
    EXPECT_EQ(made.err.substr(made.err.rfind("scenario-tool:")),
              "scenario-tool: " + c.stock.string() + " is not an installer of this project" +
                  c.why + must)
        << c.stock;
    // A refused stock leaves no output file.
    EXPECT_FALSE(fsys::exists(root_ / "package")) << c.stock;
  }
}

TEST_F(PackageTest, RefusesASignedStockInstaller) {
  // Built by the same helpers as a stock, but with header values that the tool must read as a
  // signature.
  std::string stock = test::with_empty_mark(
      test::pe32plus(0x700, {{{1, 0x400, 0x200}}, 0, 0, 0, 0x600, 0x100}), 0x500);
  spit(root_ / "signed.exe", stock);
  const Outcome made = package(kScenario, root_ / "package.exe", root_,
                               " --installer " + quoted(root_ / "signed.exe"));
  EXPECT_EQ(made.status, 2);
  EXPECT_EQ(made.err.substr(made.err.rfind("scenario-tool:")),
            "scenario-tool: " + (root_ / "signed.exe").string() +
                " is signed; package with an unsigned installer, then sign the package\n");
  // The refusal leaves no package behind.
  EXPECT_FALSE(fsys::exists(root_ / "package.exe"));
}

// The installer with its section count taken from a first section header
// that claims 2^58 sections: the loader runs it, it reads its own headers
// without wrapping, and refuses itself; `package` refuses it as a stock.
TEST_F(PackageTest, ASectionCountThatWrapsIsRefusedWithoutACrash) {
  std::string crafted = slurp(fsys::path(BREVANTO_BIN_DIR) / "brevanto");
  uint64_t shoff = 0;
  // Reads e_shoff, the 8 little-endian bytes at offset 40 of the ELF64 header, from the most
  // significant byte down. For example, bytes 00 10 00 00 00 00 00 00 give 0x1000.
  for (int i = 7; i >= 0; --i) shoff = shoff << 8 | static_cast<unsigned char>(crafted[40 + i]);
  // Sets e_shnum, at offset 60, to 0; ELF then takes the section count from the sh_size of section
  // header 0.
  test::put(crafted, 60, 0, 2);
  // sh_size lies 32 bytes into the first section header. With 2^58 sections of 64 bytes each, the
  // table's size is 2^64, which wraps to 0 in 64 bits.
  test::put(crafted, shoff + 32, uint64_t{1} << 58, 8);
  const fsys::path folder = root_ / "crafted";
  fsys::create_directory(folder);
  spit(folder / "collina", crafted);
  fsys::permissions(folder / "collina", fsys::perms::owner_all);
  const Outcome installed = run_caught(quoted(folder / "collina"), root_);
  // The crafted installer runs but refuses itself with status 3, like any damaged package.
  EXPECT_EQ(installed.status, 3);
  EXPECT_EQ(installed.err,
            "collina: this scenario package is damaged (its header tables are too large); "
            "nothing was installed: download it again\n");
  // Nothing was written beside it.
  EXPECT_EQ(files_of(folder, "collina").size(), 0u);

  const Outcome made =
      package(kScenario, root_ / "package", root_, " --installer " + quoted(folder / "collina"));
  // The same file given as a stock is refused with status 2, for the same reason.
  EXPECT_EQ(made.status, 2);
  EXPECT_NE(made.err.find(" is not an installer of this project (its header tables are too large)"),
            std::string::npos)
      << made.err;
  EXPECT_FALSE(fsys::exists(root_ / "package"));
}

TEST_F(PackageTest, NeverReplacesAFileItIsMadeOf) {
  const fsys::path scenario = root_ / "scenario";
  fsys::copy(kScenario, scenario);
  const std::string linea = slurp(scenario / "linea.txt");
  // The output path is one of the scenario's own sources.
  const Outcome made = package(scenario, scenario / "linea.txt", root_);
  EXPECT_EQ(made.status, 3);
  EXPECT_EQ(made.err.substr(made.err.rfind("scenario-tool:")),
            "scenario-tool: cannot replace '" + (scenario / "linea.txt").string() +
                "': it is the scenario's own file " + (scenario / "linea.txt").string() + "\n");
  // The refused source keeps its bytes.
  EXPECT_EQ(slurp(scenario / "linea.txt"), linea);
}

}  // namespace
}  // namespace brevanto
