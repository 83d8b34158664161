#pragma once
// Runs the installer's start on an executable with arbitrary bytes appended
// to its image, wholly in memory, and checks what must hold after any input.
#include <string>
#include <string_view>

#include "fuzz/fuzz_build.h"
#include "package/package_reader.h"
#include "platform/paths.h"
#include "startup/startup.h"
#include "tests/package/images.h"

namespace brevanto::fuzz {

// The first input byte chooses; the rest is appended to a small ELF image.
// With the lowest bit set, a trailer at the end gets the checksum of what it
// covers, so that inputs reach past the checksum to the lengths and texts.
// With the next bit set, the image's mark says that these bytes follow, as
// `package` writes it; else it is empty, as in the stock installer.
inline void run_package_input(std::string_view input) {
  if (input.empty()) return;
  const bool fix_checksum = (input[0] & 1) != 0;
  const bool marked = (input[0] & 2) != 0;
  std::string appended(input.substr(1));
  static const std::string image = test::elf64(1064, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
  Trailer trailer;
  if (fix_checksum && appended.size() >= kTrailerSize &&
      decode_trailer(std::string_view(appended).substr(appended.size() - kTrailerSize), trailer)) {
    const std::string_view payload =
        std::string_view(appended).substr(0, appended.size() - kTrailerSize);
    test::put(appended, appended.size() - 12, package_checksum(payload, trailer), 4);
  }

  MemoryFileSystem fs;
  const std::string executable = "/s/installer";
  const std::string bytes = image + appended;
  fs.files()[executable] = bytes;
  const ReadPart read = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  };
  std::ostringstream out, err;
  Console console{out, err};
  const PackageMark mark = marked ? mark_of_tail(appended) : PackageMark{};
  const int status = start_installer(fs, console, bytes.size(), read, encode_mark(mark), "/s");

  const PackageReading reading = read_package(bytes.size(), read, mark);
  if (reading.kind == PackageReading::Kind::kDamaged) {
    require(status == 3, "a damaged package ends with status 3");
    require(fs.files().size() == 1, "a damaged package writes nothing");
    require(err.str().find("damaged (" + reading.damage + ")") != std::string::npos,
            "a damaged package says why");
    return;
  }
  require(reading.kind == PackageReading::Kind::kScenario || appended.empty(),
          "bytes past the image are a package, sound or damaged");
  require(reading.kind == PackageReading::Kind::kStock || marked,
          "only an image whose mark says so carries a scenario");
  if (reading.kind == PackageReading::Kind::kScenario) {
    require(encode_package_tail(reading.texts()) == appended,
            "a sound package is exactly the payload and trailer of its texts");
  }
  const std::string folder = join_path("/s", "");
  for (const auto& [path, bytes] : fs.files()) {
    require(path == executable || (path.rfind(folder, 0) == 0 &&
                                   path.find_first_of("/\\", folder.size()) == std::string::npos),
            "every file is written into the installer's folder");
  }
  require(status >= 0 && status <= 3, "the install ends with a documented status");
}

}  // namespace brevanto::fuzz
