#pragma once
// Runs the installer's start on a whole executable, headers included, wholly
// in memory: whatever its ELF or PE headers say, it is read within its bytes,
// installed, or refused with nothing written.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_build.h"
#include "package/image_end.h"
#include "package/package_mark.h"
#include "package/package_reader.h"
#include "startup/startup.h"

namespace brevanto::fuzz {

inline void run_image_input(std::string_view input) {
  const std::string bytes(input);
  const ReadPart read = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  };
  // The same headers from a file that shrinks while it is read.
  const ReadPart shrinking = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length / 2);
  };
  executable_image_end(bytes.size(), shrinking);
  const ImageEnd image = executable_image_end(bytes.size(), read);
  require(!image.fault.empty() || image.end != 0, "an executable's image holds its headers");

  // The mark as `package` finds it in the image; none, or one it cannot
  // read, is an empty one.
  std::string mark = encode_mark(PackageMark{});
  const std::optional<size_t> mark_at = find_mark(
      std::string_view(bytes).substr(0, std::min<uint64_t>(image.end, bytes.size())), image.loaded);
  if (image.fault.empty() && mark_at && decode_mark(bytes.substr(*mark_at, kMarkSize))) {
    mark = bytes.substr(*mark_at, kMarkSize);
  }

  MemoryFileSystem fs;
  const std::string executable = "/s/installer";
  fs.files()[executable] = bytes;
  std::ostringstream out, err;
  Console console{out, err};
  const int status = start_installer(fs, console, bytes.size(), read, mark, "/s");
  const PackageReading reading = read_package(bytes.size(), read, *decode_mark(mark));
  if (reading.kind == PackageReading::Kind::kDamaged) {
    require(status == 3, "a damaged executable ends with status 3");
    require(fs.files().size() == 1, "a damaged executable writes nothing");
    return;
  }
  require(image.fault.empty() && image.end <= bytes.size(), "an installer's image is whole");
  require((reading.kind == PackageReading::Kind::kScenario) == decode_mark(mark)->follows,
          "a scenario is installed exactly when the mark says one follows");
  require(status >= 0 && status <= 3, "the install ends with a documented status");
}

}  // namespace brevanto::fuzz
