#include "package/package_reader.h"

#include <algorithm>
#include <optional>

#include "model/identity.h"
#include "platform/temporary_name.h"
#include "sources/text_writer.h"

namespace brevanto {
namespace {

PackageReading damaged(PackageReading reading, std::string why) {
  reading.kind = PackageReading::Kind::kDamaged;
  reading.damage = std::move(why);
  return reading;
}

// What is wrong with the lengths, against the bytes appended to the image.
std::optional<std::string> lengths_fault(const Trailer& trailer, uint64_t appended) {
  uint64_t total = 0;
  for (uint32_t length : trailer.text_lengths) {
    if (length > kMaxPackageText) return "a text in it is larger than an installer reads";
    total += length;
  }
  if (total + kTrailerSize > appended) return "it claims more bytes than the file holds";
  if (total + kTrailerSize < appended) return "it holds bytes that its end does not account for";
  return std::nullopt;
}

// What keeps the texts from being installed as they stand.
std::optional<std::string> texts_fault(const ScenarioTexts& texts) {
  if (std::optional<TextFault> fault = first_text_fault(texts)) {
    std::string where = "its " + std::string(fault->file_name);
    if (fault->line != 0) where += ", line " + std::to_string(fault->line);
    return where + ": " + fault->what;
  }
  if (auto problem = package_identity_problem(identity_of(texts)))
    return "its identity: " + *problem;
  return std::nullopt;
}

// Where the bytes appended to the image end: the file's end, or the start of
// a signature added after packaging, less the zero bytes a signing tool puts
// before it (the signature starts at a multiple of 8; a trailer ends in the
// magic, never in a zero byte).
uint64_t appended_end(uint64_t file_size, const ImageEnd& image, const ReadPart& read) {
  if (image.signature_end == 0) return file_size;
  uint64_t end = image.signature;
  const uint64_t padding = std::min<uint64_t>(7, end - image.end);
  const std::string before = read(end - padding, padding);
  for (size_t i = before.size(); i > 0 && before[i - 1] == '\0'; --i) --end;
  return end;
}

}  // namespace

std::optional<std::string> package_identity_problem(const ScenarioIdentity& id) {
  // The longest name every usual file system takes.
  constexpr size_t kNameLimit = 255;
  return identity_problem(id, true, kNameLimit, kTemporaryNameMax);
}

PackageReading read_package(uint64_t file_size, const ReadPart& read, const PackageMark& mark) {
  const ImageEnd image = executable_image_end(file_size, read);
  if (!image.fault.empty()) return damaged({}, image.fault);
  if (image.end > file_size)
    return damaged({}, "the file is shorter than its own program: it was cut");
  PackageReading reading;
  reading.image_end = image.end;
  reading.is_signed = image.signature_end != 0;
  const uint64_t end = appended_end(file_size, image, read);
  if (image.end == end) {
    if (!mark.follows) return reading;
    return damaged(std::move(reading),
                   "its scenario is missing: the file was cut where its program ends, or stripped");
  }
  const uint64_t appended = end - image.end;
  Trailer& trailer = reading.trailer;
  if (appended < kTrailerSize || !decode_trailer(read(end - kTrailerSize, kTrailerSize), trailer)) {
    return damaged(std::move(reading), "its end is missing: the file was cut or changed");
  }
  if (trailer.version != kPackageVersion) {
    std::string why =
        "its format version " + std::to_string(trailer.version) + " is unknown to this installer";
    return damaged(std::move(reading), std::move(why));
  }
  if (auto fault = lengths_fault(trailer, appended)) return damaged(std::move(reading), *fault);
  reading.payload = read(image.end, appended - kTrailerSize);
  if (reading.payload.size() != appended - kTrailerSize ||
      package_checksum(reading.payload, trailer) != trailer.checksum) {
    return damaged(std::move(reading), "its checksum does not match its content");
  }
  if (!mark.follows) {
    return damaged(std::move(reading), "its program was not packaged with the scenario after it");
  }
  if (mark.appended != appended || mark.checksum != trailer.checksum) {
    return damaged(std::move(reading), "its scenario is not the one its program was packaged with");
  }
  if (reading.payload.empty()) return damaged(std::move(reading), "it carries no scenario");
  if (auto fault = texts_fault(reading.texts())) return damaged(std::move(reading), *fault);
  reading.kind = PackageReading::Kind::kScenario;
  return reading;
}

}  // namespace brevanto
