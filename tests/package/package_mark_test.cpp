// The mark a package's image carries: its bytes, read back, and found once.
#include "package/package_mark.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "package/payload.h"

namespace brevanto {
namespace {

// empty_mark() must be constexpr to build this at compile time; kEmpty copies its bytes into a
// string for substr comparisons.
constexpr MarkBytes kEmptyBytes = empty_mark();
const std::string kEmpty(kEmptyBytes.begin(), kEmptyBytes.end());

// The mark's bytes, field by field: what every installer of this format
// reads, so they may never move.
TEST(PackageMarkTest, Layout) {
  // The first 16 bytes are a fixed signature, the same in empty and filled marks; the other 24 of
  // the 40 bytes are zero when empty.
  EXPECT_EQ(kEmpty.substr(0, 16), std::string("<BRVNT-MARK>\x3C\xE7\xA5\x5A"));
  EXPECT_EQ(kEmpty.substr(16), std::string(24, '\0'));
  EXPECT_EQ(encode_mark(PackageMark{}), kEmpty);
  const std::string filled = encode_mark({true, 0x0102030405, 0xAABBCCDD});
  EXPECT_EQ(filled.substr(0, 16), kEmpty.substr(0, 16));
  // Byte 16 holds state 1 as a 4-byte little-endian word. Bytes 20 to 27 hold the appended length
  // in little-endian order, so 0x0102030405 becomes 05 04 03 02 01 00 00 00. Bytes 28 to 31 hold
  // the checksum, and bytes 32 to 39 stay zero.
  EXPECT_EQ(filled.substr(16), std::string("\x01\0\0\0"
                                           "\x05\x04\x03\x02\x01\0\0\0"
                                           "\xDD\xCC\xBB\xAA",
                                           16) +
                                   std::string(8, '\0'));
}

TEST(PackageMarkTest, ReadsBackWhatItWroteAndNothingElse) {
  const std::string tail = encode_package_tail({"Prova\nP1\n", "linea\n", "", "", "", ""});
  const PackageMark mark = mark_of_tail(tail);
  EXPECT_TRUE(mark.follows);
  // The mark records the tail's whole length, payload and trailer together.
  EXPECT_EQ(mark.appended, tail.size());
  const std::optional<PackageMark> read = decode_mark(encode_mark(mark));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->follows);
  EXPECT_EQ(read->appended, mark.appended);
  EXPECT_EQ(read->checksum, mark.checksum);
  EXPECT_FALSE(decode_mark(kEmpty)->follows);

  // Each copy breaks one rule. State 2 is unknown, byte 39 lies in the zeroed reserve, and an
  // empty state carries a length byte. The 39-byte substr is one byte short of a mark.
  std::string unknown_state = kEmpty, reserved = kEmpty, empty_with_size = kEmpty;
  unknown_state[16] = 2;
  reserved[39] = 1;
  empty_with_size[20] = 1;
  for (const std::string& bytes : {unknown_state, reserved, empty_with_size, kEmpty.substr(1)}) {
    EXPECT_FALSE(decode_mark(bytes));
  }
}

// Only the parts of the file that are loaded count: a debug build's
// debugging information holds a copy of the empty mark, never loaded.
TEST(PackageMarkTest, FoundOnlyWhenTheLoadedPartsHoldExactlyOne) {
  const std::string before(100, 'x'), after(50, 'y');
  const std::string one = before + kEmpty + after;
  using Parts = std::vector<std::pair<uint64_t, uint64_t>>;
  // This part runs past the 190-byte file, so parts may reach beyond the file's end.
  const Parts whole{{0, 1000}};
  const struct Case {
    const char* what;
    std::string file;
    Parts loaded;
    std::optional<size_t> at;
  } cases[] = {
      {"one empty mark", one, whole, before.size()},
      {"one filled mark", before + encode_mark({true, 7, 9}) + after, whole, before.size()},
      {"parts that overlap: one mark", one, {{0, 150}, {120, 190}, {0, 190}}, before.size()},
      {"none", before + after, whole, std::nullopt},
      {"two", before + kEmpty + kEmpty, whole, std::nullopt},
      {"a mark cut by the file's end", before + kEmpty.substr(0, 30), whole, std::nullopt},
      {"a mark cut by its part's end", one, {{0, 120}}, std::nullopt},
      {"a mark outside the loaded parts", one, {{0, 100}, {140, 190}}, std::nullopt},
      {"a second copy outside the loaded parts", one + kEmpty, {{0, one.size()}}, before.size()},
  };
  // find_mark returns the offset only when exactly one whole mark lies inside the loaded parts.
  // Overlapping parts count a mark once, and a copy beyond every part is ignored.
  for (const Case& c : cases) EXPECT_EQ(find_mark(c.file, c.loaded), c.at) << c.what;
}

}  // namespace
}  // namespace brevanto
