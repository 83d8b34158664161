// Where an executable's own image ends, from its ELF or PE headers.
#include "package/image_end.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "package/images.h"
#include "package/package_mark.h"

namespace brevanto {
namespace {

using test::Extent;

ImageEnd end_of(const std::string& bytes) {
  return executable_image_end(bytes.size(), [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  });
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageEndTest, EndsWhereTheFurthestHeaderTableSegmentOrSectionEnds) {
  const struct Case {
    const char* what;
    std::string image;
    uint64_t end;
  } cases[] = {
      {"section headers last, as a linker writes them",
       test::elf64(2000, {{1, 0, 1000}}, 1000, {{1, 200, 700}, {1, 900, 100}}), 1000 + 2 * 64},
      {"a segment past the section headers", test::elf64(3000, {{1, 0, 2500}}, 1000, {{1, 64, 10}}),
       2500},
      {"a section's data past the table", test::elf64(3000, {}, 1000, {{1, 1064, 900}}), 1964},
      {"a section that takes no room (.bss) adds nothing",
       test::elf64(2000, {}, 1000, {{8, 1064, 5000}}), 1064},
      {"no section headers (a stripped table)", test::elf64(600, {{1, 0, 600}}, 0, {}), 600},
      {"PE: headers and sections", test::pe32plus(3000, {{{1, 0x400, 0x200}, {1, 0x600, 0x400}}}),
       0xA00},
      {"PE: a section without raw data adds nothing",
       test::pe32plus(3000, {{{1, 0x400, 0x200}, {1, 0x5000, 0}}}), 0x600},
      {"PE: the symbol table and its string table (unstripped mingw)",
       test::pe32plus(5000, {{{1, 0x400, 0x200}}, 0x600, 10, 100}), 0x600 + 180 + 100},
      {"PE: a signature inside the file is part of the image",
       test::pe32plus(5000, {{{1, 0x400, 0x200}}, 0, 0, 0, 0x800, 0x100}), 0x900},
      {"PE: a signature ending the file is not",
       test::pe32plus(0x900, {{{1, 0x400, 0x200}}, 0, 0, 0, 0x800, 0x100}), 0x600},
  };
  for (const Case& c : cases) {
    const ImageEnd image = end_of(c.image);
    EXPECT_EQ(image.fault, "") << c.what;
    EXPECT_EQ(image.end, c.end) << c.what;
  }
}

// A file cut short still reports the end its headers promise, past the
// file's end, so that a cut package is never taken for a stock installer.
TEST(ImageEndTest, ACutImageEndsPastTheFile) {
  const std::string elf = test::elf64(2000, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
  const std::string pe = test::pe32plus(5000, {{{1, 0x400, 0x200}}, 0x600, 10, 100});
  for (const std::string& image : {elf, pe}) {
    const uint64_t whole = end_of(image).end;
    for (uint64_t cut : {uint64_t{10}, whole / 2, whole - 1}) {
      const ImageEnd image_cut = end_of(image.substr(0, cut));
      EXPECT_EQ(image_cut.fault, "") << cut;
      EXPECT_GT(image_cut.end, cut) << cut;
    }
  }
}

TEST(ImageEndTest, HeadersOfNoExecutableAreAFault) {
  std::string big_endian = test::elf64(2000, {}, 1000, {{1, 64, 10}});
  big_endian[5] = 2;
  std::string not_pe = test::pe32plus(2000, {});
  not_pe[0x41] = 'X';
  std::string small_entries = test::elf64(2000, {}, 1000, {{1, 64, 10}});
  test::put(small_entries, 58, 8, 2);
  std::string huge_table = test::elf64(2000, {}, 1000, {{1, 64, 10}});
  test::put(huge_table, 60, 0xFFFF, 2);
  test::put(huge_table, 58, 0xFFFF, 2);
  // No count in the file header: the first section header's size gives it,
  // and 2^58 entries of 64 bytes wrap to 0 bytes in 64 bits.
  std::string wrapping = test::elf64(2000, {}, 1000, {{1, 64, 10}});
  test::put(wrapping, 60, 0, 2);
  test::put(wrapping, 1000 + 32, uint64_t{1} << 58, 8);
  std::string wrapping_to_one = wrapping;
  test::put(wrapping_to_one, 1000 + 32, (uint64_t{1} << 58) + 1, 8);
  const struct Case {
    const char* what;
    std::string image;
    const char* fault;
  } cases[] = {
      {"text", "#!/bin/sh\necho\n", "it is neither an ELF nor a PE executable"},
      {"empty", "", "it is neither an ELF nor a PE executable"},
      {"big-endian ELF", big_endian, "it is not a little-endian ELF executable"},
      {"MZ without PE", not_pe, "it is not a PE executable"},
      {"section entries of 8 bytes", small_entries, "its header tables have entries too small"},
      {"a table of 4 GiB", huge_table, "its header tables are too large"},
      {"2^58 sections from the first section header", wrapping, "its header tables are too large"},
      {"2^58 + 1 sections, 64 bytes once wrapped", wrapping_to_one,
       "its header tables are too large"},
  };
  for (const Case& c : cases) EXPECT_EQ(end_of(c.image).fault, c.fault) << c.what;
}

// A file that gives fewer bytes than asked (it shrank while it was read) is
// never read past what it gave: its tables count as unreadable.
TEST(ImageEndTest, AFileThatShrinksWhileReadIsNeverReadPastItsBytes) {
  const std::string elf = test::elf64(2000, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
  const std::string pe = test::pe32plus(5000, {{{1, 0x400, 0x200}}, 0x600, 10, 100});
  for (const std::string& bytes : {elf, pe}) {
    for (uint64_t kept : {uint64_t{0}, uint64_t{3}, uint64_t{64}, uint64_t{100}}) {
      const ImageEnd image =
          executable_image_end(bytes.size(), [&](uint64_t offset, uint64_t length) {
            const uint64_t given = offset == 0 ? length : std::min(length, kept);
            return offset >= bytes.size() ? std::string() : bytes.substr(offset, given);
          });
      EXPECT_LE(image.end, bytes.size()) << kept;
    }
  }
}

// Real executables end where their files end: the installer built here, and
// a small Windows program from the cross compiler.
TEST(ImageEndTest, RealExecutablesEndAtTheirLastByte) {
#ifdef _WIN32
  const std::string installer = "/brevanto.exe";
#else
  const std::string installer = "/brevanto";
#endif
  for (const std::string& path :
       {std::string(BREVANTO_BIN_DIR) + installer,
        std::string(BREVANTO_FIXTURES) + "/executables/tiny_stripped.exe"}) {
    const std::string bytes = slurp(path);
    ASSERT_FALSE(bytes.empty()) << path;
    const ImageEnd image = end_of(bytes);
    EXPECT_EQ(image.fault, "") << path;
    EXPECT_EQ(image.end, bytes.size()) << path;
  }
  // The installer's mark lies once in its loaded parts, whatever copies its
  // debugging information holds.
  const std::string bytes = slurp(std::string(BREVANTO_BIN_DIR) + installer);
  EXPECT_TRUE(find_mark(bytes, end_of(bytes).loaded));
}

}  // namespace
}  // namespace brevanto
