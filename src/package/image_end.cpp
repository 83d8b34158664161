#include "package/image_end.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace brevanto {
namespace {

// Header tables larger than this are no executable's.
constexpr uint64_t kMaxTable = 16u << 20;

uint64_t get(std::string_view bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Offsets, counts and sizes come from the file: their sums and products
// must not wrap. Both stop at the largest value, which no file reaches.
constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max();

uint64_t add(uint64_t a, uint64_t b) {
  return b > kHuge - a ? kHuge : a + b;
}

uint64_t multiply(uint64_t a, uint64_t b) {
  return a != 0 && b > kHuge / a ? kHuge : a * b;
}

// `length` bytes at `offset`, or nothing when the file gives fewer (it
// changed while it was read).
std::optional<std::string> read_exactly(const ReadPart& read, uint64_t offset, uint64_t length) {
  std::string bytes = read(offset, length);
  if (bytes.size() != length) return std::nullopt;
  return bytes;
}

// Reads a table of `count` entries of `size` bytes at `offset`. A table past
// the end of the file widens the image beyond it; an absurd one is a fault.
struct Table {
  std::string bytes;
  bool readable = false;
};

Table read_table(ImageEnd& image, uint64_t file_size, const ReadPart& read, uint64_t offset,
                 uint64_t count, uint64_t size) {
  if (count == 0) return {"", true};
  const uint64_t length = multiply(count, size);
  if (length > kMaxTable) {
    image.fault = "its header tables are too large";
    return {};
  }
  const uint64_t end = add(offset, length);
  image.end = std::max(image.end, end);
  if (end > file_size) return {};
  std::optional<std::string> bytes = read_exactly(read, offset, length);
  if (!bytes) return {};
  return {std::move(*bytes), true};
}

// Field offsets of the ELF header and its tables, by class.
struct ElfLayout {
  size_t header, phoff, shoff, phentsize;        // within the file header
  size_t ph_entry, p_offset, p_filesz;           // a program header
  size_t sh_entry, sh_type, sh_offset, sh_size;  // a section header
  int word;                                      // bytes of an offset
};
constexpr ElfLayout kElf32{52, 28, 32, 42, 32, 4, 16, 40, 4, 16, 20, 4};
constexpr ElfLayout kElf64{64, 32, 40, 54, 56, 8, 32, 64, 4, 24, 32, 8};
constexpr uint64_t kNoBits = 8;  // a section that takes no room in the file
constexpr uint64_t kLoad = 1;    // a segment loaded into memory

ImageEnd elf_end(uint64_t file_size, const ReadPart& read, std::string_view head) {
  ImageEnd image;
  if (head.size() < 6 || (head[4] != 1 && head[4] != 2) || head[5] != 1) {
    image.fault = "it is not a little-endian ELF executable";
    return image;
  }
  const ElfLayout& l = head[4] == 2 ? kElf64 : kElf32;
  image.end = l.header;
  if (head.size() < l.header) return image;  // cut within its header
  const uint64_t phoff = get(head, l.phoff, l.word), shoff = get(head, l.shoff, l.word);
  const uint64_t phentsize = get(head, l.phentsize, 2), phnum = get(head, l.phentsize + 2, 2);
  const uint64_t shentsize = get(head, l.phentsize + 4, 2);
  uint64_t shnum = get(head, l.phentsize + 6, 2);
  if ((phnum != 0 && phentsize < l.ph_entry) || (shoff != 0 && shentsize < l.sh_entry)) {
    image.fault = "its header tables have entries too small";
    return image;
  }
  const Table ph = read_table(image, file_size, read, phoff, phnum, phentsize);
  for (uint64_t i = 0; ph.readable && i < phnum; ++i) {
    const size_t at = i * phentsize;
    const uint64_t begin = get(ph.bytes, at + l.p_offset, l.word);
    const uint64_t end = add(begin, get(ph.bytes, at + l.p_filesz, l.word));
    image.end = std::max(image.end, end);
    if (get(ph.bytes, at, 4) == kLoad) image.loaded.emplace_back(begin, end);
  }
  if (shoff == 0) return image;
  // More sections than 16 bits hold: the first section header gives the count.
  if (shnum == 0) {
    const Table first = read_table(image, file_size, read, shoff, 1, shentsize);
    if (!first.readable) return image;
    shnum = get(first.bytes, l.sh_size, l.word);
  }
  const Table sh = read_table(image, file_size, read, shoff, shnum, shentsize);
  for (uint64_t i = 0; sh.readable && i < shnum; ++i) {
    const size_t at = i * shentsize;
    if (get(sh.bytes, at + l.sh_type, 4) == kNoBits) continue;
    image.end = std::max(image.end, add(get(sh.bytes, at + l.sh_offset, l.word),
                                        get(sh.bytes, at + l.sh_size, l.word)));
  }
  return image;
}

constexpr uint64_t kCoffSize = 24;             // "PE\0\0" and the file header
constexpr uint64_t kSectionSize = 40;          // one entry of the section table
constexpr uint64_t kSymbolSize = 18;           // one entry of the COFF symbol table
constexpr uint64_t kDiscardable = 0x02000000;  // a section not kept in memory

// The COFF symbol table and the string table after it (mingw keeps them in
// an unstripped executable); the string table starts with its own size.
void add_symbols(ImageEnd& image, uint64_t file_size, const ReadPart& read, std::string_view coff) {
  const uint64_t symbols = get(coff, 12, 4), count = get(coff, 16, 4);
  if (symbols == 0) return;
  const uint64_t strings = add(symbols, multiply(count, kSymbolSize));
  image.end = std::max(image.end, add(strings, 4));
  if (add(strings, 4) > file_size) return;
  const std::optional<std::string> size = read_exactly(read, strings, 4);
  if (size) image.end = std::max(image.end, add(strings, get(*size, 0, 4)));
}

ImageEnd pe_end(uint64_t file_size, const ReadPart& read, std::string_view head) {
  ImageEnd image;
  image.end = 0x40;
  if (head.size() < 0x40) return image;
  const uint64_t pe = get(head, 0x3C, 4);
  image.end = add(pe, kCoffSize);
  if (image.end > file_size) return image;
  const std::string coff = read_exactly(read, pe, kCoffSize).value_or("");
  if (coff.size() != kCoffSize || coff.compare(0, 4, std::string_view("PE\0\0", 4)) != 0) {
    image.fault = "it is not a PE executable";
    return image;
  }
  const uint64_t sections = get(coff, 6, 2), optional_size = get(coff, 20, 2);
  const Table optional = read_table(image, file_size, read, add(pe, kCoffSize), 1, optional_size);
  if (!optional.readable) return image;
  const std::string_view opt = optional.bytes;
  const uint64_t magic = opt.size() >= 2 ? get(opt, 0, 2) : 0;
  const size_t directories = magic == 0x20b ? 112 : 96;  // PE32+ or PE32
  if ((magic != 0x10b && magic != 0x20b) || opt.size() < directories) {
    image.fault = "its optional header is not a PE32 or PE32+ one";
    return image;
  }
  image.end = std::max(image.end, get(opt, 60, 4));  // SizeOfHeaders
  // The signature: the certificate table, directory 4, at a file offset.
  if (get(opt, directories - 4, 4) > 4 && opt.size() >= directories + 40) {
    image.signature = get(opt, directories + 32, 4);
    image.signature_end = add(image.signature, get(opt, directories + 36, 4));
  }
  const Table table = read_table(image, file_size, read, add(add(pe, kCoffSize), optional_size),
                                 sections, kSectionSize);
  for (uint64_t i = 0; table.readable && i < sections; ++i) {
    const uint64_t raw_size = get(table.bytes, i * kSectionSize + 16, 4);
    const uint64_t raw_at = get(table.bytes, i * kSectionSize + 20, 4);
    if (raw_size == 0) continue;
    image.end = std::max(image.end, add(raw_at, raw_size));
    if ((get(table.bytes, i * kSectionSize + 36, 4) & kDiscardable) == 0)
      image.loaded.emplace_back(raw_at, add(raw_at, raw_size));
  }
  add_symbols(image, file_size, read, coff);
  if (image.signature_end != 0 &&
      (image.signature_end != file_size || image.signature < image.end)) {
    image.end = std::max(image.end, image.signature_end);
    image.signature = image.signature_end = 0;
  }
  return image;
}

}  // namespace

ImageEnd executable_image_end(uint64_t file_size, const ReadPart& read) {
  const std::string head = read(0, 64);
  if (head.size() >= 4 && head.compare(0, 4,
                                       "\x7F"
                                       "ELF") == 0) {
    return elf_end(file_size, read, head);
  }
  if (head.size() >= 2 && head.compare(0, 2, "MZ") == 0) return pe_end(file_size, read, head);
  ImageEnd image;
  image.fault = "it is neither an ELF nor a PE executable";
  return image;
}

}  // namespace brevanto
