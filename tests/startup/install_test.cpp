// The complete install as a user sees it: the built installer copied into an
// empty folder and run there, its files decoded from their bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "finish/decoders.h"
#include "fnv1a.h"
#include "support/support.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// Exit status of the child process, or -1 if it did not exit normally, with what it printed to
// each stream.
struct InstallRun {
  int status = -1;
  std::string out, err;
};

// Each test copies the built installer into an empty folder under a scratch folder; the installer
// writes its files beside itself.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_ / "scenario";
    fsys::create_directory(folder_);
    fsys::copy_file(fsys::path(BREVANTO_BIN_DIR) / "brevanto", folder_ / "brevanto");
  }
  // Runs the installer from another working directory: it must find its own folder.
  InstallRun run() {
    // Output goes to files in root_, not in folder_, so files() sees only what the installer
    // wrote; "cd /" makes the working directory differ from the installer's folder.
    const std::string command = "cd / && '" + (folder_ / "brevanto").string() + "' >'" +
                                (root_ / "out").string() + "' 2>'" + (root_ / "err").string() + "'";
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS turn it into the exit code, and
    // death by a signal becomes -1.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(root_ / "out"),
            read_file(root_ / "err")};
  }

  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : fsys::directory_iterator(folder_)) {
      // The installer binary itself is left out, so the map holds only what the run produced.
      if (entry.path().filename() != "brevanto")
        out[entry.path().filename()] = read_file(entry.path());
    }
    return out;
  }

  ScratchFolder scratch_;
  fsys::path root_ = scratch_.path(), folder_;
};

TEST_F(InstallTest, InstallsTheEmbeddedScenarioAndASecondRunGivesTheSameFiles) {
  const InstallRun first = run();
  EXPECT_EQ(first.status, 0) << first.err;
  // Exactly one line on standard output, and nothing at all on standard error.
  EXPECT_EQ(first.out, "Attendere\n");
  EXPECT_EQ(first.err, "");
  const std::map<std::string, std::string> installed = files();
  std::map<std::string, size_t> sizes;
  for (const auto& [name, bytes] : installed) sizes[name] = bytes.size();
  // Three documents and three compiled files; no text source is left.
  EXPECT_EQ(sizes.size(), 6u);
  EXPECT_EQ(sizes["Brevanto_L47100_scheda_treno.txt"], 3733u);
  EXPECT_EQ(sizes["Brevanto_L47100_rallentamenti.txt"], 3283u);
  EXPECT_TRUE(sizes.count("Brevanto_L47100_note.txt"));
  // 15 bytes for each of the 521 cells that the decoder finds below, that is 7815 bytes.
  EXPECT_EQ(sizes["Brevanto_L47100.dat"], 15u * 521);
  // 20 × 26000 − 36 = 519964 bytes.
  EXPECT_EQ(sizes["Brevanto_linea.dat"], 20u * 26000 - 36);
  EXPECT_TRUE(sizes.count("Brevanto_L47100.sim"));

  // The compiled files are a contract with the simulator: every byte is pinned,
  // the geometry's reals included (any build, any optimisation level).
  EXPECT_EQ(fnv1a(installed.at("Brevanto_L47100.dat")), 0x4b67c550cedd3ce6u);
  // FNV-1a of the whole file, so any single changed byte changes the hash.
  EXPECT_EQ(fnv1a(installed.at("Brevanto_L47100.sim")), 0xe4806c11afefb143u);
  EXPECT_EQ(fnv1a(installed.at("Brevanto_linea.dat")), 0x0ab562118bfc84a1u);

  // The second run finds every file already present and must replace them with byte-identical
  // ones.
  const InstallRun second = run();
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(files(), installed);
}

TEST_F(InstallTest, CompiledFilesHoldTheEmbeddedScenario) {
  ASSERT_EQ(run().status, 0);
  const auto track = decode_track_file(read_file(folder_ / "Brevanto_L47100.dat"));
  const auto slots = decode_slot_file(read_file(folder_ / "Brevanto_L47100.sim"));
  const auto grid = decode_geometry_file(read_file(folder_ / "Brevanto_linea.dat"));
  // Each decoder yields an empty result for bytes it cannot decode; the assertion stops the test
  // before any dereference.
  ASSERT_TRUE(track && slots && grid);
  const std::vector<TrackCell>& cells = *track;
  ASSERT_EQ(cells.size(), 521u);

  // Integrity fields: markers and the codes of "l47100brevantoaabbccddeef".
  EXPECT_EQ(cells[1].dato1, 5121);
  EXPECT_EQ(cells[1].dato2, 2317);
  EXPECT_EQ((*slots)[85].intero1, 610);
  EXPECT_EQ((*slots)[85].valore4, 32132);

  // Profile layer.
  for (int c = 0; c <= 520; ++c) {
    SCOPED_TRACE(c);
    // Cells 0 to 517 carry the profile; the last three, 518 to 520, are all zero.
    const bool filled = c <= 517;
    EXPECT_EQ(cells[c].pendenza, filled ? 100 : 0);
    EXPECT_EQ(cells[c].aderenza, filled ? 100 : 0);
    // Speed 6 in cells 190 to 209, 18 in the other filled cells, 0 past cell 517.
    EXPECT_EQ(cells[c].velocita, !filled ? 0 : (c >= 190 && c <= 209) ? 6 : 18);
    // Cells 7 to 199 hold 2; every other cell holds 0, the unfilled ones included.
    EXPECT_EQ(cells[c].montagna, (c >= 7 && c <= 199) ? 2 : 0);
  }

  // Objects: boards, a signal with its marks, station stops.
  EXPECT_EQ(cells[6], (TrackCell{.oggetto = 14,
                                 .dato1 = 80,
                                 .montagna = 0,
                                 .velocita = 18,
                                 .pendenza = 100,
                                 .aderenza = 100}));
  EXPECT_EQ(cells[171].oggetto, 6);
  EXPECT_EQ(cells[171].dato1, 600);
  EXPECT_EQ(cells[9].dato1, 1800);
  EXPECT_EQ(cells[29].oggetto, 1);
  EXPECT_EQ(cells[29].dato1, 42);
  EXPECT_EQ(cells[29].dato4, 8);
  EXPECT_EQ(cells[29].tempo, 255);
  EXPECT_EQ(cells[27].preavviso, 81);
  EXPECT_EQ(cells[21].preavviso, 84);
  EXPECT_EQ(cells[271].tempo, 0);
  EXPECT_EQ(cells[4].oggetto, 10);
  EXPECT_EQ(cells[4].dato1, 1);
  EXPECT_EQ(cells[3].preavviso, 81);
  EXPECT_EQ(cells[209].dato1, 6);
  EXPECT_EQ(cells[304].dato1, 7);
  EXPECT_EQ(cells[300].preavviso, 84);
  int objects = 0;
  for (const TrackCell& cell : cells) objects += cell.oggetto != 0;
  // Counts the cells whose object is not zero: 4 + 7 + 11 + 3 = 25.
  EXPECT_EQ(objects, 4 + 7 + 11 + 3);  // speed boards, indication boards, signals, station stops

  // Slots: stations, board texts, settings and identity.
  EXPECT_EQ((*slots)[1].testo, "INIZIO");
  EXPECT_EQ((*slots)[1].valore1, -250);
  EXPECT_EQ((*slots)[1].valore4, 25260);
  EXPECT_EQ((*slots)[6].valore1, 10000);
  EXPECT_EQ((*slots)[7].testo, "Milano - Certosa");
  // Slot 8 equals a default-constructed slot, so every one of its fields is empty or zero.
  EXPECT_EQ((*slots)[8], ScenarioSlot{});
  EXPECT_EQ((*slots)[80].testo, "(INIZIO  )(TRATTA  )(BREVANTO)");
  EXPECT_EQ((*slots)[74].testo, "(FINE    )(TRATTA  )(BREVANTO)");
  EXPECT_EQ((*slots)[84].valore1, 135);
  EXPECT_EQ((*slots)[84].valore2, 19000);
  EXPECT_EQ((*slots)[84].valore3, 6);
  EXPECT_EQ((*slots)[85].testo, "Brevanto");
  EXPECT_EQ((*slots)[85].valore1, 1);
  EXPECT_EQ((*slots)[86].testo, "L47100");
  EXPECT_EQ((*slots)[86].valore1, 10500);
  EXPECT_EQ((*slots)[86].valore2, 19000);
  EXPECT_EQ((*slots)[86].valore3, 4);
  EXPECT_EQ((*slots)[86].intero1, 100);
  EXPECT_EQ((*slots)[86].intero3, 7);
  EXPECT_EQ((*slots)[86].intero5, 45);

  // Geometry: the origin, three telling metres, the two empty last ones.
  ASSERT_EQ(grid->x.size(), 26001u);
  EXPECT_EQ(grid->y[1].kind, GeometryElement::kInteger);
  EXPECT_EQ(grid->y[1].value, 1);
  const struct {
    int metre;
    double x, y;
  } points[] = {
      {3800, -87.649, 3782.316}, {5300, -1017.711, 4917.379}, {25998, -9194.884, 21610.607}};
  for (const auto& p : points) {
    EXPECT_EQ(grid->x[p.metre].kind, GeometryElement::kReal);
    // A tolerance of 0.0005 accepts any value that rounds to the three decimals given.
    EXPECT_NEAR(grid->x[p.metre].value, p.x, 0.0005) << p.metre;
    EXPECT_NEAR(grid->y[p.metre].value, p.y, 0.0005) << p.metre;
  }
  EXPECT_EQ(grid->x[25999].kind, GeometryElement::kEmpty);
  EXPECT_EQ(grid->y[26000].kind, GeometryElement::kEmpty);
}

// Makes the scenario folder unwritable: a read-only tmpfs for root (whom
// permissions do not stop), the permission bits otherwise.
bool make_unwritable(const fsys::path& folder) {
  // Without root the owner's write bit is enough: fsys::permissions replaces the bits by default,
  // leaving only read and search.
  if (::geteuid() != 0) {
    fsys::permissions(folder, fsys::perms::owner_read | fsys::perms::owner_exec);
    return true;
  }
  const std::string f = folder.string();
  // The tmpfs hides the binary that SetUp copied into the folder, so the binary is copied again
  // before the mount is made read-only.
  if (std::system(("mount -t tmpfs -o size=256m tmpfs '" + f + "' 2>/dev/null").c_str()) != 0) {
    return false;
  }
  const std::string fill = "cp '" + std::string(BREVANTO_BIN_DIR) + "/brevanto' '" + f +
                           "/brevanto' && mount -o remount,ro '" + f + "'";
  if (std::system(fill.c_str()) != 0) {
    // Undoes the mount, so a skipped test does not leave the folder mounted.
    std::system(("umount '" + f + "'").c_str());
    return false;
  }
  return true;
}

void make_writable(const fsys::path& folder) {
  if (::geteuid() != 0) {
    fsys::permissions(folder, fsys::perms::owner_all);
  } else {
    // Unmounting also brings back the folder's earlier contents.
    std::system(("umount '" + folder.string() + "'").c_str());
  }
}

TEST_F(InstallTest, AFolderThatCannotBeWrittenStopsAtTheFirstWriterWithStatusThree) {
  if (!make_unwritable(folder_)) GTEST_SKIP() << "cannot make a folder unwritable here";
  const InstallRun result = run();
  // Read before make_writable, because unmounting would hide whatever the run left on the tmpfs.
  const auto left = files();
  make_writable(folder_);
  EXPECT_EQ(result.status, 3);
  // rfind(prefix, 0) == 0 is a starts-with test. Only the prefix is compared because the reason
  // differs between a permission refusal and a read-only mount.
  EXPECT_EQ(result.err.rfind(
                "brevanto: cannot create '" + folder_.string() + "/Brevanto_linea.txt': ", 0),
            0u)
      << result.err;
  EXPECT_EQ(result.out, "Attendere\n");
  // The first writer was refused, so nothing at all is left beside the installer.
  EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace brevanto
