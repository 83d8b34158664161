/*
 * Turns --dir, --name and --code into a checked ScenarioOptions and throws UsageError at the first
 * broken rule. The names are checked by identity_problem against the folder's file-name limit and
 * the temporary-name limit. They are then converted to Windows-1252, and only after that are the
 * scenario's paths derived from them.
 */
#include "tool/scenario_options.h"

#include "model/identity.h"
#include "platform/cp1252.h"
#include "platform/file_checks.h"
#include "platform/temporary_name.h"

namespace brevanto {
namespace {

std::string windows_1252(const std::string& utf8, const std::string& what) {
  std::optional<std::string> bytes = utf8_to_cp1252(utf8);
  // The error names which value failed through `what` and quotes it.
  if (!bytes)
    throw UsageError{what + " " + quoted_value(utf8) + " cannot be written in Windows-1252"};
  return *bytes;
}

}  // namespace

ScenarioOptions scenario_options(const Options& options) {
  ScenarioOptions s;
  s.folder = options.value("--dir").value_or(".");
  // An empty DIR would put the files at the root of the file system.
  if (s.folder.empty()) throw UsageError{"--dir is empty (use '.' for the working directory)"};
  s.names = {options.required("--name"), options.required("--code")};
  // identity_problem gives a text only when a rule is broken; that text becomes the usage error.
  if (std::optional<std::string> problem =
          identity_problem(s.names, false, file_name_limit(s.folder), kTemporaryNameMax)) {
    throw UsageError{*problem};
  }
  // NAME is converted first, so when both fail, the error names NAME.
  s.windows_1252 = {windows_1252(s.names.name, "NAME"), windows_1252(s.names.code, "CODE")};
  s.paths = scenario_paths(s.folder, s.names);
  return s;
}

}  // namespace brevanto
