#include <algorithm>
#include <cctype>

#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/dump.h"
#include "tool/options.h"

namespace brevanto {
namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::string dump_compiled(std::string_view name, std::string_view bytes, const DumpOptions& options,
                          std::ostream& out) {
  if (ends_with_ignoring_case(name, "_linea.dat") && !bytes.empty()) {
    if (std::optional<GeometryFile> g = decode_geometry_file(bytes)) {
      dump_geometry(*g, options, out);
      return {};
    }
  }
  if (ends_with_ignoring_case(name, ".sim")) {
    std::optional<SlotTable> slots = decode_slot_file(bytes);
    if (!slots) return "not a slot file: the bytes do not make exactly 87 slot records";
    dump_slots(*slots, options, out);
    return {};
  }
  if (ends_with_ignoring_case(name, ".dat")) {
    std::optional<std::vector<TrackCell>> cells = decode_track_file(bytes);
    if (!cells || cells->empty()) {
      return "not a track file (its size, " + std::to_string(bytes.size()) +
             " bytes, is not a non-zero multiple of 15) nor a geometry file";
    }
    dump_track(*cells, options, out);
    return {};
  }
  return "not a compiled file: the name ends neither in .dat nor in .sim";
}

int dump_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parse_options(args, {}, {"--json", "--all"});
  if (options.positional.size() != 1) throw UsageError{"dump needs one FILE"};
  const std::string& path = options.positional[0];
  std::string bytes;
  try {
    bytes = make_real_file_system()->read(path);
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  const DumpOptions dump{options.has("--json"), options.has("--all")};
  const std::string problem = dump_compiled(path, bytes, dump, out);
  if (!problem.empty()) {
    err << "scenario-tool: " << path << ": " << problem << '\n';
    return kExitRejected;
  }
  return kExitOk;
}

}  // namespace brevanto
