/*
 * Drives the installer: chooses the scenario texts the executable carries (an appended package, or
 * the embedded texts), refuses a damaged or unreadable package before anything is written, and
 * otherwise runs the data steps and the route build on the given file system. run_installer
 * commits the file system even after a ProgramEnd, and only then reports a rejection or returns
 * the status.
 */
#include "startup/startup.h"

#include <algorithm>

#include "finish/build.h"
#include "platform/file_checks.h"
#include "platform/paths.h"
#include "sources/text_writer.h"
#include "startup/report.h"

namespace brevanto {

ScenarioPaths installer_paths(const std::string& folder, const ScenarioIdentity& identity) {
  return scenario_paths(folder, {file_name_text(identity.name), file_name_text(identity.code)});
}

int run_installer(FileSystem& fs, Console& console, const std::string& folder,
                  const ScenarioTexts& texts) {
  try {
    Build b;
    int status = kExitOk;
    try {
      // Any step from here can throw ProgramEnd; its status is kept, the remaining steps are
      // skipped, and the commit below still runs.
      b.identity = identity_of(texts);
      b.paths = installer_paths(folder, b.identity);
      show_waiting(console);
      dati_linea(fs, b.paths, texts);
      dati_treno(fs, b.paths, texts);
      dati_note(fs, b.paths, texts);
      dati_rallentamenti(fs, b.paths, texts);
      dati_scheda(fs, b.paths, texts);
      // Passed as 1 here; the tool passes 0 for --no-geometry.
      int32_t flag = 1;
      memorizza_percorso(b, fs, console, flag);
    } catch (const ProgramEnd& end) {
      status = end.exit_status;
    }
    // The outcome is told only once the files are in place.
    fs.commit();
    // A recorded rejection is reported only when no ProgramEnd set another status; an ended run's
    // status is returned as it is.
    if (status == kExitOk && b.status.code != kNoRejection) {
      console.err << describe_rejection(b.status) << '\n';
      return kExitRejected;
    }
    return status;
  } catch (const FileError& e) {
    console.err << console.program << ": " << e.what() << '\n';
    return kExitFileError;
  }
}

int run_installer(FileSystem& fs, Console& console, const std::string& folder) {
  return run_installer(fs, console, folder, embedded_texts());
}

ScenarioTexts OwnScenario::texts() const {
  return package.kind == PackageReading::Kind::kScenario ? package.texts() : embedded_texts();
}

OwnScenario own_scenario(uint64_t size, const ReadPart& read, std::string_view own_mark,
                         Console& console) {
  OwnScenario own;
  const std::optional<PackageMark> mark = decode_mark(own_mark);
  try {
    // Without a decodable mark nothing is read, and the default PackageReading is marked damaged
    // below.
    own.package = mark ? read_package(size, read, *mark) : PackageReading{};
  } catch (const FileError& e) {
    console.err << console.program << ": " << e.what() << '\n';
    own.refused = kExitFileError;
    return own;
  }
  if (!mark) {
    own.package.kind = PackageReading::Kind::kDamaged;
    own.package.damage = "its package mark is unreadable";
  }
  if (own.package.kind == PackageReading::Kind::kDamaged) {
    console.err << console.program << ": this scenario package is damaged (" << own.package.damage
                << "); nothing was installed: download it again\n";
    own.refused = kExitFileError;
  }
  return own;
}

OwnScenario own_scenario(const std::string& path, std::string_view own_mark, Console& console) {
  try {
    InputFile file(path);
    return own_scenario(
        file.size(),
        [&](uint64_t offset, uint64_t length) {
          // A read past the end gives an empty string; one near the end is clipped to the bytes
          // left, and the string shrinks to the count read_at returns.
          if (offset >= file.size()) return std::string();
          std::string bytes(std::min(length, file.size() - offset), '\0');
          bytes.resize(file.read_at(offset, bytes.data(), bytes.size()));
          return bytes;
        },
        own_mark, console);
  } catch (const FileError& e) {
    console.err << console.program << ": " << e.what() << '\n';
    OwnScenario own;
    own.refused = kExitFileError;
    return own;
  }
}

int start_installer(FileSystem& fs, Console& console, uint64_t size, const ReadPart& read,
                    std::string_view own_mark, const std::string& folder) {
  // own_scenario has already printed any refusal, so only its status is passed on.
  const OwnScenario own = own_scenario(size, read, own_mark, console);
  if (own.refused) return *own.refused;
  return run_installer(fs, console, folder, own.texts());
}

}  // namespace brevanto
