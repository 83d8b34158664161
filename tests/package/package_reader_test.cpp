// A package's payload and trailer, written and read back; every kind of
// damage refused with its reason.
#include "package/package_reader.h"

#include <gtest/gtest.h>

#include "package/images.h"

namespace brevanto {
namespace {

// The image ends at 1064: the loaded segment covers 0 to 1000, and one 64-byte section header sits
// at 1000. So no byte of this file lies past its image.
const std::string kImage = test::elf64(1064, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
// The first text holds NAME and CODE on separate lines; the fourth carries a two-byte UTF-8
// letter, so it is 8 bytes long.
constexpr ScenarioTexts kTexts{"Prova\nP1\n",     "linea\n",         "treno\n",
                               "note \xC3\xA0\n", "rallentamenti\n", "scheda\n"};

// Read as an image carrying `mark`; by default the mark of the bytes after
// kImage, as `package` writes it.
PackageReading read_bytes(const std::string& bytes, std::optional<PackageMark> mark = {}) {
  // With no mark given, the bytes past kImage are taken as the tail, and an image with nothing
  // after it gets the empty mark of a stock installer.
  if (!mark) {
    mark = bytes.size() > kImage.size()
               ? mark_of_tail(std::string_view(bytes).substr(kImage.size()))
               : PackageMark{};
  }
  return read_package(
      bytes.size(),
      [&](uint64_t offset, uint64_t length) {
        // A read at or past the end returns nothing, and substr cuts short a read that crosses the
        // end.
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
      },
      *mark);
}

// kImage carries no mark of its own; read_bytes hands one to read_package instead.
std::string package_of(const ScenarioTexts& texts) {
  return kImage + encode_package_tail(texts);
}

TEST(PackageReaderTest, ReadsBackTheTextsItCarries) {
  const std::string package = package_of(kTexts);
  const PackageReading reading = read_bytes(package);
  ASSERT_EQ(reading.kind, PackageReading::Kind::kScenario) << reading.damage;
  // image_end is 1064, where the image's headers say it ends.
  EXPECT_EQ(reading.image_end, kImage.size());
  // Each kind reaches its member of ScenarioTexts through a member pointer, so every listed text
  // is compared.
  for (const ScenarioTextKind& kind : kScenarioTextKinds) {
    EXPECT_EQ(reading.texts().*kind.text, kTexts.*kind.text) << kind.file_name;
  }
  EXPECT_EQ(read_bytes(kImage, PackageMark{}).kind, PackageReading::Kind::kStock);
}

// A signing tool appends the signature after the payload, at a multiple of
// 8 after zero padding; the package stays one, the stock installer stock.
TEST(PackageReaderTest, ASignatureAddedAfterwardsHidesNothing) {
  // Headers of 0x400 bytes plus one 0x200-byte section at 0x400 end the image at 0x600, the file's
  // size.
  const std::string image = test::pe32plus(0x600, {{{1, 0x400, 0x200}}});
  const auto signed_file = [](std::string bytes) {
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    // The certificate table's directory entry is set to start at the padded end and run 0x100
    // bytes, which is the signature appended next.
    test::put(bytes, 0x58 + 112 + 32, bytes.size(), 4);
    test::put(bytes, 0x58 + 112 + 36, 0x100, 4);
    return bytes + std::string(0x100, 'S');
  };
  const PackageReading stock = read_bytes(signed_file(image), PackageMark{});
  EXPECT_EQ(stock.kind, PackageReading::Kind::kStock);
  EXPECT_TRUE(stock.is_signed);
  const std::string tail = encode_package_tail(kTexts);
  const PackageReading package = read_bytes(signed_file(image + tail), mark_of_tail(tail));
  ASSERT_EQ(package.kind, PackageReading::Kind::kScenario) << package.damage;
  EXPECT_EQ(package.texts().note, kTexts.note);
  std::string flipped = signed_file(image + tail);
  // Byte 0x600 + 2 lies in the first text of the payload, so only the checksum can catch the
  // change.
  flipped[0x600 + 2] ^= 1;
  EXPECT_EQ(read_bytes(flipped, mark_of_tail(tail)).damage,
            "its checksum does not match its content");
  // A signing tool that drops the scenario: the mark still expects it.
  EXPECT_EQ(read_bytes(signed_file(image), mark_of_tail(tail)).damage,
            "its scenario is missing: the file was cut where its program ends, or stripped");
}

// The trailer's bytes, field by field: what every installer of this format
// reads, so they may never move.
TEST(PackageReaderTest, TrailerLayout) {
  const std::string tail = encode_package_tail(kTexts);
  // Six texts of 9, 6, 6, 8, 14 and 7 bytes, then a 40-byte trailer.
  ASSERT_EQ(tail.size(), 9 + 6 + 6 + 8 + 14 + 7 + 40u);
  const std::string trailer = tail.substr(tail.size() - 40);
  EXPECT_EQ(trailer.substr(0, 4), std::string("\x01\0\0\0", 4));
  // Bytes 4 to 27 hold the six text lengths, each as a 4-byte little-endian word in the texts'
  // order. Bytes 28 to 31, the checksum, are not compared here.
  EXPECT_EQ(trailer.substr(4, 24), std::string("\x09\0\0\0\x06\0\0\0\x06\0\0\0\x08\0\0\0"
                                               "\x0E\0\0\0\x07\0\0\0",
                                               24));
  // A fixed 8-byte tag closes the trailer.
  EXPECT_EQ(trailer.substr(32), "BRVNTPKG");
  EXPECT_EQ(tail.substr(0, 9), "Prova\nP1\n");
}

// Cut at any byte from the image's end to the last: never the stock
// installer, never a scenario.
TEST(PackageReaderTest, APackageCutAnywhereAfterItsImageIsDamaged) {
  const std::string sound = package_of(kTexts);
  const PackageMark mark = mark_of_tail(std::string_view(sound).substr(kImage.size()));
  // The mark expects the whole tail, so every length from the image's end to one byte short reads
  // as damaged. The cut at exactly 1064 is also the "scenario is missing" case below.
  for (size_t cut = kImage.size(); cut < sound.size(); ++cut) {
    EXPECT_EQ(read_bytes(sound.substr(0, cut), mark).kind, PackageReading::Kind::kDamaged) << cut;
  }
}

TEST(PackageReaderTest, RefusesEveryKindOfDamage) {
  const std::string sound = package_of(kTexts);
  const PackageMark sound_mark = mark_of_tail(std::string_view(sound).substr(kImage.size()));
  std::string flipped = sound;
  // Flipping bit 0x20 of byte 3 turns the 'v' of "Prova" into 'V', a change only the payload
  // checksum can detect.
  flipped[kImage.size() + 3] ^= 0x20;
  ScenarioTexts escaping = kTexts, clashing = kTexts, not_1252 = kTexts, no_code = kTexts;
  escaping.identity = "../x\nP1\n";
  clashing.identity = "Prova\nLinea\n";
  not_1252.note =
      "ok\n\xE2\x82\xAC \xE2\x88\x9E\n";  // the euro sign is in Windows-1252, infinity not
  no_code.identity = "Prova\n";
  // with_trailer gives each package a checksum that fits its changed fields, so the reported
  // damage is the change itself. The identity and text cases are whole packages whose checksum
  // fits, so they are refused for their content.
  const struct Case {
    const char* what;
    std::string package;
    const char* damage;
    std::optional<PackageMark> mark = std::nullopt;  // else the mark of the bytes after the image
  } cases[] = {
      {"a flipped payload byte", flipped, "its checksum does not match its content", sound_mark},
      {"the last byte cut", sound.substr(0, sound.size() - 1),
       "its end is missing: the file was cut or changed", sound_mark},
      {"cut within the payload", sound.substr(0, kImage.size() + 20),
       "its end is missing: the file was cut or changed", sound_mark},
      {"cut where the image ends", kImage,
       "its scenario is missing: the file was cut where its program ends, or stripped", sound_mark},
      {"cut within the image", sound.substr(0, kImage.size() - 100),
       "the file is shorter than its own program: it was cut", sound_mark},
      {"bytes appended to the stock installer", kImage + "downloaded twice",
       "its end is missing: the file was cut or changed", PackageMark{}},
      {"a scenario after a stock installer", sound,
       "its program was not packaged with the scenario after it", PackageMark{}},
      {"another package's scenario", package_of(not_1252),
       "its scenario is not the one its program was packaged with", sound_mark},
      {"a trailer claiming more than the file holds",
       test::with_trailer(sound, kImage.size(), [](Trailer& t) { t.text_lengths[2] += 1000; }),
       "it claims more bytes than the file holds"},
      {"bytes between image and payload", kImage + "xx" + encode_package_tail(kTexts),
       "it holds bytes that its end does not account for"},
      {"a text beyond the limit",
       test::with_trailer(sound, kImage.size(), [](Trailer& t) { t.text_lengths[1] = ~0u; }),
       "a text in it is larger than an installer reads"},
      {"an unknown version",
       test::with_trailer(sound, kImage.size(), [](Trailer& t) { t.version = 2; }),
       "its format version 2 is unknown to this installer"},
      {"an empty payload", package_of(ScenarioTexts{}), "it carries no scenario"},
      {"a name that leaves the folder", package_of(escaping),
       "its identity: NAME '../x' holds '/', which a file name may not hold (not / \\ : * ? \" < > "
       "|)"},
      {"a code that gives two files one name", package_of(clashing),
       "its identity: NAME and CODE give the geometry file 'Prova_linea.dat' and the track file "
       "'Prova_Linea.dat', names that differ only in letter case, which Windows takes for one"},
      {"an identity without a code", package_of(no_code),
       "its identity.txt: the identity needs a name and a code"},
      {"a text that Windows-1252 cannot write", package_of(not_1252),
       "its note.txt, line 2: not Windows-1252 text"},
  };
  for (const Case& c : cases) {
    const PackageReading reading = read_bytes(c.package, c.mark);
    // Each reason is compared exactly, so every row must be refused by its own rule and not by one
    // checked before it.
    EXPECT_EQ(reading.kind, PackageReading::Kind::kDamaged) << c.what;
    EXPECT_EQ(reading.damage, c.damage) << c.what;
  }
}

}  // namespace
}  // namespace brevanto
