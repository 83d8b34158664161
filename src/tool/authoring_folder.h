#pragma once
// The texts of a scenario as `package` reads them from a folder, in the form
// a package carries (UTF-8, LF line ends; model/scenario_texts.h). Either the
// author's own folder, as `new`, `check` and `build` know it (the two sources
// and the three documents under the names the installer gives them, all
// Windows-1252 with CR LF or LF line ends), or a folder of the six UTF-8 files
// of a package.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/build.h"
#include "model/scenario_texts.h"
#include "platform/file_system.h"

namespace brevanto {

// The six texts in payload order and the file each came from (none for the
// identity of an author's folder, which NAME and CODE give); or what keeps
// them from being read, as a message for the author and an exit status.
struct FolderReading {
  std::array<std::string, kScenarioTextKinds.size()> texts;
  std::array<std::string, kScenarioTextKinds.size()> files;
  std::string problem;  // empty when the texts were read
  int status = 0;
  ScenarioTexts views() const;
};

// Where a file stops being text of the expected encoding: its first
// offending place (line and column from 1, in characters) and what was
// expected and found there.
struct EncodingFault {
  size_t line = 0;
  size_t column = 0;
  std::string what;
};

// Windows-1252 bytes with CR LF or LF line ends as UTF-8 with LF line ends,
// or the first place where they are not such text.
std::optional<EncodingFault> utf8_of_windows_1252(std::string_view bytes, std::string& utf8);

// UTF-8 bytes with CR LF or LF line ends (a byte order mark first is
// dropped) with LF line ends, or the first place where they are not UTF-8
// text that Windows-1252 can write.
std::optional<EncodingFault> carried_utf8(std::string_view bytes, std::string& utf8);

// The author's folder of `paths`, for the scenario of NAME and CODE (UTF-8);
// a missing document is named with how to make it. Throws FileError when a
// file cannot be read.
FolderReading read_authoring_folder(FileSystem& fs, const ScenarioPaths& paths,
                                    const ScenarioIdentity& names);

// The folder of the six UTF-8 files (identity.txt, linea.txt, ...). Throws
// FileError when a file cannot be read.
FolderReading read_package_folder(FileSystem& fs, const std::string& folder);

}  // namespace brevanto
