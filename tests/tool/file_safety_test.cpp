// Whatever goes wrong, scenario-tool leaves the author's sources as they
// were, writes nothing outside DIR (or -o), and says what went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/memory_file_system.h"
#include "tool/commands.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// Reads the whole file as bytes. A missing or unreadable file yields an empty string, which the
// lock test relies on while it polls for its 'done' file.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch root holding the scenario folder "dir" and a folder "outside"
// beside it, with a snapshot of every file under the root.
class FileSafetyTest : public ::testing::Test {
 protected:
  // The decoy 'outside/Evil_linea.txt' is what the '../outside/Evil' NAME would reach and what a
  // link named like a temporary points at. Since every snapshot includes it, any change to it
  // shows.
  void SetUp() override {
    fsys::create_directory(dir_);
    fsys::create_directory(root_ + "/outside");
    put("outside/Evil_linea.txt", "not the author's");
  }
  // Paths are relative to root_, so 'dir/…' lands in the scenario folder and 'outside/…' beside
  // it.
  void put(const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
  }
  // Every entry under the root: its path, and its bytes or its kind.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    // Symbolic links are recorded by the path they hold and are never followed, so a link replaced
    // by a file no longer compares equal. FIFOs and devices are recorded only by kind, because
    // reading a FIFO would block.
    for (const auto& entry : fsys::recursive_directory_iterator(root_)) {
      const std::string path = entry.path();
      if (entry.is_symlink()) {
        files[path] = "link to " + fsys::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        files[path] = slurp(path);
      } else {
        files[path] = entry.is_directory() ? "folder" : "special";
      }
    }
    return files;
  }
  // A small accepted scenario, built, its sources kept.
  void build_scenario() {
    // The build keeps the sources, so later steps find P_linea.txt beside P_C1.sim, P_C1.dat and
    // P_linea.dat.
    ASSERT_EQ(tool({"generate", "--dir", dir_, "--name", "P", "--code", "C1", "--length", "20000"})
                  .status,
              0);
    const ToolRun built = tool({"build", "--dir", dir_, "--name", "P", "--code", "C1"});
    ASSERT_EQ(built.status, 0) << built.err;
  }

  TempFolder folder_;
  const std::string root_ = folder_.path();
  // Members are initialized in declaration order: folder_ first, then root_ from it, then dir_
  // from root_. Reordering these members would read strings not yet initialized.
  const std::string dir_ = root_ + "/dir";
};

// These minimal sources are accepted by build, as ALongNameWhoseFilesFitBuildsAndKeepsItsSources
// shows, so any refusal below comes from the NAME, the CODE or the files themselves.
constexpr const char* kLine = "[generale]\r\nlunghezza percorso, 3000\r\n[fine]\r\n";
constexpr const char* kService = "[generale]\r\nsabbia, 10\r\n[fine]\r\n";

// Each bad NAME or CODE must be refused by build, check, plan and generate, with status 64 and its
// message. One snapshot compared at the end covers all 28 runs. The 250-byte NAME fails because
// 250 plus the ten bytes of '_linea.txt' makes 260.
TEST_F(FileSafetyTest, ANameOrCodeThatBreaksARuleIsAUsageErrorAndTouchesNothing) {
  put("dir/Prova_linea.txt", kLine);
  put("dir/Prova_P1-.txt", kService);
  struct Case {
    std::string name, code;
    const char* message;
  } cases[] = {
      {"../outside/Evil", "P1", "NAME '../outside/Evil' holds '/'"},
      {"Prova", "linea", "give the geometry file and the track file one name, 'Prova_linea.dat'"},
      {"Prova", "", "CODE is empty"},
      {"Prova", "P\n1", "CODE 'P\\x0A1' holds a control character"},
      {"Prova", "P?", "CODE 'P?' holds '?'"},
      {"..", "P1", "NAME '..' is not a name"},
      {std::string(250, 'N'), "P1", "260 bytes long; the file system takes at most"},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    for (const char* command : {"build", "check", "plan", "generate"}) {
      std::vector<std::string> args = {command, "--dir", dir_, "--name", c.name, "--code", c.code};
      // plan also needs -o. The picture is aimed inside dir_, so a run that wrote it would show up
      // in the snapshot.
      if (std::string(command) == "plan") args.insert(args.end(), {"-o", dir_ + "/p.svg"});
      const ToolRun run = tool(args);
      EXPECT_EQ(run.status, 64) << command << ' ' << c.code;
      EXPECT_EQ(run.err.rfind("scenario-tool: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << command << ": " << run.err;
    }
  }
  // An empty --dir is refused as a usage error too, rather than resolved to some folder.
  const ToolRun root = tool({"build", "--dir", "", "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(root.status, 64);
  EXPECT_NE(root.err.find("--dir is empty"), std::string::npos) << root.err;
  EXPECT_EQ(snapshot(), before);
}

// A NAME of 240 bytes plus the ten of '_linea.txt' or '_linea.dat' makes 250, which the file
// system takes, so the build must succeed.
TEST_F(FileSafetyTest, ALongNameWhoseFilesFitBuildsAndKeepsItsSources) {
  // The old temporary names added the name to itself and did not fit.
  const std::string name(240, 'N');
  put("dir/" + name + "_linea.txt", kLine);
  put("dir/" + name + "_P1-.txt", kService);
  const auto before = snapshot();
  const ToolRun run = tool({"build", "--dir", dir_, "--name", name, "--code", "P1"});
  EXPECT_EQ(run.status, 0) << run.err;
  auto after = snapshot();
  // erase returns 1 only when that exact path is in the snapshot, so each compiled file must
  // exist. What remains must then equal the snapshot taken before the build.
  for (const char* compiled : {"_linea.dat", "_P1.sim", "_P1.dat"}) {
    EXPECT_EQ(after.erase(dir_ + "/" + name + compiled), 1u) << compiled;
  }
  EXPECT_EQ(after, before);  // sources byte for byte, no temporary left, nothing else
}

// build on a disk in memory, with its sources in "/s".
struct MemoryBuild {
  // Each MemoryBuild gets a fresh disk, so the files and faults of one case never reach the next.
  MemoryFileSystem disk;
  // Calls build_command_on directly, passing only the arguments after the command name: '--dir /s
  // --name Prova --code P1' first, then any extra options. The ToolRun holds the status, standard
  // output and standard error, in that order.
  ToolRun run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--dir", "/s", "--name", "Prova", "--code", "P1"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    const int status = build_command_on(disk, args, out, err);
    return {status, out.str(), err.str()};
  }
};

// Three faults are each tried with and without --delete-sources: too little space to write the
// geometry file, a service description that cannot be read, and a slot file that cannot be
// written. Each ends with status 3 and exactly one line naming the path and the system's reason.
TEST(FileSafetyMemory, AFailureWhileBuildingLeavesTheSourcesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> fault;
    const char* message;
  } cases[] = {
      {"full disk", [](MemoryFileSystem& d) { d.set_space(1000); },
       "scenario-tool: cannot write '/s/Prova_linea.dat': No space left on device\n"},
      {"unreadable service description",
       [](MemoryFileSystem& d) {
         // The hook receives each operation with its path. It returns error text to make that
         // operation fail, or nullopt to let it through; here only reads of the service
         // description fail.
         d.set_fault([](const std::string& op, const std::string& path) {
           return op == "read" && path == "/s/Prova_P1-.txt"
                      ? std::optional<std::string>("Permission denied")
                      : std::nullopt;
         });
       },
       "scenario-tool: cannot read '/s/Prova_P1-.txt': Permission denied\n"},
      {"slot file refused",
       [](MemoryFileSystem& d) {
         d.set_fault([](const std::string& op, const std::string& path) {
           return op == "write" && path == "/s/Prova_P1.sim"
                      ? std::optional<std::string>("Read-only file system")
                      : std::nullopt;
         });
       },
       "scenario-tool: cannot write '/s/Prova_P1.sim': Read-only file system\n"},
  };
  for (const Case& c : cases) {
    for (bool delete_sources : {false, true}) {
      MemoryBuild build;
      build.disk.files() = {{"/s/Prova_linea.txt", kLine}, {"/s/Prova_P1-.txt", kService}};
      // This copy is taken before the fault is set; the unreadable case is compared with it.
      const auto sources = build.disk.files();
      c.fault(build.disk);
      const ToolRun run = build.run(delete_sources ? std::vector<std::string>{"--delete-sources"}
                                                   : std::vector<std::string>{});
      EXPECT_EQ(run.status, 3) << c.what;
      EXPECT_EQ(run.err, c.message) << c.what;
      // Without --delete-sources both sources must survive every fault byte for byte. With it,
      // only the unreadable case below checks them.
      if (!delete_sources) {
        EXPECT_EQ(build.disk.files().at("/s/Prova_linea.txt"), kLine) << c.what;
        EXPECT_EQ(build.disk.files().at("/s/Prova_P1-.txt"), kService) << c.what;
      }
      // A source that cannot be read is a file error before anything is deleted or written.
      if (std::string(c.what) == "unreadable service description") {
        // Equality of the whole map also shows that no compiled file or temporary was written.
        EXPECT_EQ(build.disk.files(), sources);
      }
    }
  }
}

// FIFOs take the places of the service description and the geometry file. Opening a FIFO for
// reading waits for a writer, so the tool must refuse it without waiting on it, or this run would
// hang. Both build and check report the service description and change nothing.
TEST_F(FileSafetyTest, InputsThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  put("dir/Prova_linea.txt", kLine);
  ASSERT_EQ(::mkfifo((dir_ + "/Prova_P1-.txt").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir_ + "/Prova_linea.dat").c_str(), 0644), 0);
  const auto before = snapshot();
  for (const char* command : {"build", "check"}) {
    const ToolRun run = tool({command, "--dir", dir_, "--name", "Prova", "--code", "P1"});
    EXPECT_EQ(run.status, 3) << command;
    EXPECT_EQ(run.err, "scenario-tool: cannot open '" + dir_ +
                           "/Prova_P1-.txt': it is a FIFO, not a regular file\n");
  }
  EXPECT_EQ(snapshot(), before);
  struct Case {
    std::string path;
    const char* kind;
  } inputs[] = {{dir_ + "/Prova_linea.dat", "a FIFO"},
                {"/dev/zero", "a character device"},
                {dir_, "a folder"}};
  // dump gives the same message, with status 3, for a FIFO, a character device and a folder.
  for (const Case& c : inputs) {
    const ToolRun run = tool({"dump", c.path});
    EXPECT_EQ(run.status, 3) << c.path;
    EXPECT_EQ(run.err, "scenario-tool: cannot open '" + c.path + "': it is " + c.kind +
                           ", not a regular file\n");
  }
}

TEST_F(FileSafetyTest, OversizedInputsAreRefusedUnread) {
  put("dir/Prova_P1-.txt", kService);
  put("dir/Prova_linea.txt", "");
  // 64 << 20 is 67108864 bytes, the limit in the message, so one byte more is refused. truncate
  // makes a sparse file, so no data is written.
  ASSERT_EQ(::truncate((dir_ + "/Prova_linea.txt").c_str(), (64 << 20) + 1), 0);
  ToolRun run = tool({"build", "--dir", dir_, "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "scenario-tool: cannot read '" + dir_ +
                         "/Prova_linea.txt': it is larger than 67108864 bytes, more than it "
                         "may hold\n");
  // A sparse gigabyte named like a geometry file: judged by its size alone.
  put("dir/Big_linea.dat", "");
  // 1 << 30 is 1073741824. dump judges this file by its size alone and rejects it as no geometry
  // file, with status 2 rather than 3.
  ASSERT_EQ(::truncate((dir_ + "/Big_linea.dat").c_str(), int64_t{1} << 30), 0);
  run = tool({"dump", dir_ + "/Big_linea.dat"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "scenario-tool: " + dir_ +
                         "/Big_linea.dat: not a geometry file: its size, 1073741824 bytes, is "
                         "outside the 28004 to 20139964 a build writes\n");
}

// plan may not replace the scenario's own files, even when reached through '../dir', where the
// message gives the resolved path. Nor may it replace a device, a FIFO or a folder. Each refusal
// gives status 3 and leaves the tree as it was.
TEST_F(FileSafetyTest, PlanWritesOnlyToARegularFileOrANewName) {
  build_scenario();
  ASSERT_EQ(::mkfifo((root_ + "/outside/fifo").c_str(), 0644), 0);
  put("outside/kept.svg", "kept");
  fsys::create_symlink(root_ + "/outside/kept.svg", root_ + "/outside/link.svg");
  const auto before = snapshot();
  const auto plan = [&](const std::string& output) {
    return tool({"plan", "--dir", dir_, "--name", "P", "--code", "C1", "-o", output});
  };
  struct Case {
    std::string output;
    std::string reason;
  } refused[] = {
      {dir_ + "/P_C1.dat", "it is the scenario's own file " + dir_ + "/P_C1.dat"},
      {dir_ + "/P_linea.dat", "it is the scenario's own file " + dir_ + "/P_linea.dat"},
      {dir_ + "/../dir/P_C1.sim", "it is the scenario's own file " + dir_ + "/P_C1.sim"},
      {dir_ + "/P_linea.txt", "it is the scenario's own file " + dir_ + "/P_linea.txt"},
      {"/dev/null", "it is a character device, not a regular file"},
      {root_ + "/outside/fifo", "it is a FIFO, not a regular file"},
      {root_ + "/outside", "it is a folder, not a regular file"},
  };
  for (const Case& c : refused) {
    const ToolRun run = plan(c.output);
    EXPECT_EQ(run.status, 3) << c.output;
    EXPECT_EQ(run.err, "scenario-tool: cannot replace '" + c.output + "': " + c.reason + "\n");
  }
  EXPECT_EQ(snapshot(), before);
  // A symbolic link is replaced by the picture; what it pointed at stays.
  EXPECT_EQ(plan(root_ + "/outside/link.svg").status, 0);
  EXPECT_TRUE(fsys::is_regular_file(fsys::symlink_status(root_ + "/outside/link.svg")));
  EXPECT_EQ(slurp(root_ + "/outside/kept.svg"), "kept");
  // "-" is standard output, not a file named "-".
  const ToolRun out = plan("-");
  EXPECT_EQ(out.status, 0) << out.err;
  // The picture written to '-' must equal the one just written through the link. The absence of a
  // file named '-' is checked in the current folder.
  EXPECT_EQ(out.out, slurp(root_ + "/outside/link.svg"));
  EXPECT_FALSE(fsys::exists("-"));
}

// The commands that take -o, each writing to `output`.
std::vector<std::vector<std::string>> commands_writing_to(const std::string& dir,
                                                          const std::string& output) {
  // plan and package are the two commands that take -o. package reads the fixture scenario and the
  // installer from the build's bin folder.
  return {{"plan", "--dir", dir, "--name", "P", "--code", "C1", "-o", output},
          {"package", std::string(BREVANTO_FIXTURES) + "/second_scenario", "-o", output,
           "--installer", std::string(BREVANTO_BIN_DIR) + "/brevanto"}};
}

// A link to a device, a FIFO, a folder or a process's open file is refused even through a chain of
// links: to-link leads to to-null. '/proc/self/fd/2' is also refused when named directly. Both
// commands answer with status 3, print nothing, and never rename over the link.
TEST_F(FileSafetyTest, AnOutputLinkedToNoRegularFileIsNeverRenamedOver) {
  build_scenario();
  const std::string outside = root_ + "/outside";
  ASSERT_EQ(::mkfifo((outside + "/fifo").c_str(), 0644), 0);
  put("outside/kept.svg", "kept");
  struct Case {
    std::string output;
    std::string target;  // where the link leads; none for a name given as it is
    std::string reason;
  } refused[] = {
      {outside + "/to-null", "/dev/null", "it is a link to a character device"},
      {outside + "/to-fifo", outside + "/fifo", "it is a link to a FIFO"},
      {outside + "/to-folder", outside, "it is a link to a folder"},
      {outside + "/to-fd", "/proc/self/fd/1", "it is a link to a process's open file"},
      {outside + "/to-stdout", "/dev/stdout", "it is a link to a process's open file"},
      {outside + "/to-link", outside + "/to-null", "it is a link to a character device"},
      {"/proc/self/fd/2", "", "it is a link to a process's open file"},
  };
  for (const Case& c : refused) {
    // The links are made before the snapshot, so they belong to the state that must survive. The
    // case with no target names '/proc/self/fd/2' as it is.
    if (!c.target.empty()) fsys::create_symlink(c.target, c.output);
  }
  const auto before = snapshot();
  for (const Case& c : refused) {
    for (const std::vector<std::string>& args : commands_writing_to(dir_, c.output)) {
      const ToolRun run = tool(args);
      EXPECT_EQ(run.status, 3) << args[0] << ' ' << c.output << ": " << run.err;
      EXPECT_EQ(run.err, "scenario-tool: cannot replace '" + c.output + "': " + c.reason +
                             ", not a regular file\n");
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(snapshot(), before);
  // /dev/stdout and /dev/stderr are the streams, as "-" is standard output.
  for (const std::vector<std::string>& args : commands_writing_to(dir_, "-")) {
    const ToolRun to_dash = tool(args);
    ASSERT_EQ(to_dash.status, 0) << to_dash.err;
    // The check for more than 1000 bytes ensures that real output is compared, not an empty
    // stream.
    EXPECT_GT(to_dash.out.size(), 1000u) << args[0];
    std::vector<std::string> to_name = args;
    // std::replace swaps only elements equal to "-", so options such as '--dir' are left alone.
    std::replace(to_name.begin(), to_name.end(), std::string("-"), std::string("/dev/stdout"));
    EXPECT_EQ(tool(to_name).out, to_dash.out) << args[0];
    std::replace(to_name.begin(), to_name.end(), std::string("/dev/stdout"),
                 std::string("/dev/stderr"));
    const ToolRun to_err = tool(to_name);
    EXPECT_EQ(to_err.status, 0);
    // Naming /dev/stderr sends the same bytes to standard error and nothing to standard output.
    EXPECT_EQ(to_err.err, to_dash.out) << args[0];
    EXPECT_EQ(to_err.out, "");
  }
  EXPECT_EQ(snapshot(), before);
  // A link to a regular file, or to nothing yet, is replaced; its target stays.
  fsys::create_symlink(outside + "/kept.svg", outside + "/to-kept");
  // to-to-kept leads to to-kept, which leads to kept.svg; to-missing leads to a name that does not
  // exist.
  fsys::create_symlink(outside + "/to-kept", outside + "/to-to-kept");
  fsys::create_symlink(outside + "/missing", outside + "/to-missing");
  for (const char* name : {"/to-to-kept", "/to-missing"}) {
    // Index 0 is the plan command. After it runs, the name is a regular file, kept.svg keeps its
    // bytes and the missing target is never created.
    EXPECT_EQ(tool(commands_writing_to(dir_, outside + name)[0]).status, 0) << name;
    EXPECT_TRUE(fsys::is_regular_file(fsys::symlink_status(outside + name))) << name;
  }
  EXPECT_EQ(slurp(outside + "/kept.svg"), "kept");
  EXPECT_FALSE(fsys::exists(outside + "/missing"));
}

// Every command that writes: its arguments, with the folder it writes into.
std::vector<std::vector<std::string>> writing_commands(const std::string& dir) {
  // package writes into dir_/package and the others write straight into dir_, so all five run
  // under the folder's lock and its cleanup of temporaries.
  const std::string scenario = std::string(BREVANTO_FIXTURES) + "/second_scenario";
  return {
      {"build", "--dir", dir, "--name", "P", "--code", "C1"},
      {"plan", "--dir", dir, "--name", "P", "--code", "C1", "-o", dir + "/p.svg"},
      {"generate", "--dir", dir, "--name", "G", "--code", "C1", "--length", "20000"},
      {"new", "--dir", dir, "--name", "N", "--code", "C1"},
      {"package", scenario, "-o", dir + "/package", "--installer",
       std::string(BREVANTO_BIN_DIR) + "/brevanto"},
  };
}

// A regular file named like a temporary is put back before each command, because the previous
// command removed it. Each writing command must remove it while leaving the folder, the FIFO and
// the link of the same pattern, and the file the link points at.
TEST_F(FileSafetyTest, OnlyRegularFilesNamedLikeATemporaryAreCleanedUp) {
  build_scenario();
  // A folder, a FIFO and a link of the temporaries' pattern belong to someone else.
  fsys::create_directory(dir_ + "/.brevanto-1-2.tmp");
  put("dir/.brevanto-1-2.tmp/inside", "kept");
  ASSERT_EQ(::mkfifo((dir_ + "/.brevanto-1-3.tmp").c_str(), 0644), 0);
  fsys::create_symlink(root_ + "/outside/Evil_linea.txt", dir_ + "/.brevanto-1-4.tmp");
  for (const std::vector<std::string>& args : writing_commands(dir_)) {
    put("dir/.brevanto-99-0.tmp", "left by a killed run");
    const ToolRun run = tool(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    EXPECT_FALSE(fsys::exists(dir_ + "/.brevanto-99-0.tmp")) << args[0];
    EXPECT_EQ(slurp(dir_ + "/.brevanto-1-2.tmp/inside"), "kept");
    EXPECT_TRUE(fsys::is_fifo(dir_ + "/.brevanto-1-3.tmp"));
    EXPECT_TRUE(fsys::is_symlink(dir_ + "/.brevanto-1-4.tmp"));
  }
  EXPECT_EQ(slurp(root_ + "/outside/Evil_linea.txt"), "not the author's");
}

TEST_F(FileSafetyTest, EveryCommandThatWritesWaitsForTheFoldersLock) {
  build_scenario();
  // The exclusive flock is held on the folder itself. The tool runs in another process, so its own
  // lock on dir_ waits until LOCK_UN.
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::vector<std::string>& args : writing_commands(dir_)) {
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::string line = std::string(BREVANTO_BIN_DIR) + "/scenario-tool";
    for (const std::string& arg : args) line += " '" + arg + "'";
    const std::string err = root_ + "/outside/err";
    const std::string done = root_ + "/outside/done";
    // The subshell runs in the background, so system returns at once. The tool's exit status
    // reaches 'done' only when the tool ends, and its standard error goes to 'err'. Each argument
    // is single-quoted for the shell.
    const std::string command = "(" + line + " >/dev/null 2>" + err + "; echo $? >" + done + ") &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // After 600 ms the tool must still be waiting and must have said so on standard error.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(fsys::exists(done)) << args[0] << " did not wait";
    EXPECT_EQ(slurp(err), "scenario-tool: waiting for another run in '" + dir_ + "' to end\n")
        << args[0];
    ASSERT_EQ(::flock(fd, LOCK_UN), 0);
    // Polls up to 600 times at 50 ms each, 30 seconds in all, until the exit status appears; slurp
    // returns empty while 'done' does not exist.
    for (int i = 0; i < 600 && slurp(done).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(slurp(done), "0\n") << args[0] << ": " << slurp(err);
    // Removed so that the next command's 'did not wait' check does not see this command's file.
    fsys::remove(done);
  }
  ::close(fd);
}

// A stream whose every write fails, as standard output does on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  // With no buffer set, every character reaches overflow, which fails with ENOSPC. The stream's
  // bad state and errno then give the 'No space left on device' message.
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST_F(FileSafetyTest, OutputThatCannotBeWrittenIsAFileError) {
  build_scenario();
  FullBuffer full;
  std::ostream out(&full);
  std::ostringstream err;
  const std::vector<std::vector<std::string>> commands = {
      {"dump", dir_ + "/P_linea.dat"},
      {"dump", "--json", "--all", dir_ + "/P_C1.sim"},
      {"plan", "--dir", dir_, "--name", "P", "--code", "C1", "-o", "-"},
  };
  for (std::vector<std::string> args : commands) {
    // clear resets the bad state left by the previous command, so each command starts with a good
    // stream.
    out.clear();
    err.str("");
    // tool_main expects the program name first in argv. argv points into args, which lives through
    // the call.
    args.insert(args.begin(), "scenario-tool");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    EXPECT_EQ(tool_main(static_cast<int>(argv.size()), argv.data(), out, err), 3) << args[1];
    EXPECT_EQ(err.str(),
              "scenario-tool: cannot write 'standard output': No space left on device\n");
  }
}

// Standard output goes to /dev/full, where every write fails with ENOSPC. Every command that
// prints, help and explain included, must exit with 3 and exactly the one message.
TEST_F(FileSafetyTest, EveryCommandReportsAFullStandardOutput) {
  build_scenario();
  const std::string scenario = "--dir " + dir_ + " --name P --code C1";
  const std::string package = std::string(BREVANTO_FIXTURES) + "/second_scenario --installer " +
                              BREVANTO_BIN_DIR + "/brevanto -o " + root_ + "/outside/package";
  // Each prints on standard output when all goes well: "ok", a log, a text.
  const char* const commands[] = {
      "check",     "build", "check --diagnostics-format=json", "build --diagnostics-format=sarif",
      "plan -o -", "dump"};
  std::vector<std::string> lines;
  for (const char* command : commands) lines.push_back(std::string(command) + " " + scenario);
  // dump takes a file rather than scenario options, so the last entry is replaced.
  lines.back() = "dump " + dir_ + "/P_linea.dat";
  for (const char* other : {"explain", "explain 16", "explain near-keyword", "--help", "help"}) {
    lines.push_back(other);
  }
  lines.push_back("package " + package);
  for (const std::string& line : lines) {
    const std::string command = std::string(BREVANTO_BIN_DIR) + "/scenario-tool " + line +
                                " > /dev/full 2>" + root_ + "/err";
    const int status = std::system(command.c_str());
    // system returns a wait status; WIFEXITED and WEXITSTATUS extract the exit code from it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << line << ": " << status;
    EXPECT_EQ(slurp(root_ + "/err"),
              "scenario-tool: cannot write 'standard output': No space left on device\n")
        << line;
  }
}

TEST_F(FileSafetyTest, AFloodOfOneWarningIsCutShort) {
  put("dir/W_linea.txt", kLine);
  std::string service = "[generale]\r\n";
  for (int i = 0; i < 250; ++i) service += "segnal\r\n";
  for (int i = 0; i < 3; ++i) service += "sabbbia\r\n";
  put("dir/W_P1-.txt", service + "[fine]\r\n");
  const ToolRun run = tool({"check", "--dir", dir_, "--name", "W", "--code", "P1", "--werror"});
  EXPECT_EQ(run.status, 2);
  // The first line of each warning, without the source lines under it.
  std::istringstream lines(run.err);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') all.push_back(line);
  }
  ASSERT_EQ(all.size(), 1u + 100 + 1 + 3 + 1);
  EXPECT_NE(all[0].find("[sets-nothing]"), std::string::npos) << all[0];
  EXPECT_EQ(all[100], dir_ +
                          "/W_P1-.txt:101:1: warning: 'segnal' is no keyword and is ignored; "
                          "did you mean 'segnale'? [near-keyword]");
  EXPECT_EQ(all[101], "150 more warnings like this");
  EXPECT_NE(all[102].find(": warning: 'sabbbia' is no keyword"), std::string::npos) << all[102];
  EXPECT_EQ(all[105], "scenario-tool: 254 warning(s) treated as errors");
}

}  // namespace
}  // namespace brevanto
