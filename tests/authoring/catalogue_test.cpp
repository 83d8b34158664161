// The catalogue holds to the real readers: every entry, written with its
// example values, is recognised and takes exactly the values it lists.
#include "authoring/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "finish/build.h"
#include "model/rounding.h"
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

// An entry that sets something easy to see: written right after the entry
// under test, it takes effect only when that entry left it standing as a
// keyword field.
struct Sentinel {
  std::string text;
  bool (*set)(const Build&);
};

Sentinel sentinel_for(const EntrySpec& entry) {
  const bool first =
      entry.keyword != "sfondo due" && entry.keyword != "montagna" && entry.keyword != "sabbia";
  switch (entry.section) {
    case Section::kGeneral:
      if (first)
        return {"sfondo due, 77", [](const Build& b) { return b.slots[85].valore3 == 77; }};
      return {"sfondo tre, 77", [](const Build& b) { return b.slots[85].valore2 == 77; }};
    case Section::kBody:
      if (first) {
        return {"montagna, 2000, 2100, 5",
                [](const Build& b) { return b.track[40].montagna == 5; }};
      }
      return {"cartello_indicatore, 2200, SENT",
              [](const Build& b) { return b.slots[80].testo == "SENT"; }};
    case Section::kService:
      break;
  }
  if (first) return {"sabbia, 77", [](const Build& b) { return b.slots[86].intero1 == 77; }};
  return {"vetture, 77", [](const Build& b) { return b.slots[84].valore3 == 77; }};
}

// The entry followed by its first `count` example values and the sentinel,
// in the place the entry belongs.
struct Probe {
  std::string line, service;
};

Probe probe(const EntrySpec& entry, size_t count, const Sentinel& sentinel) {
  std::string text(entry.keyword);
  for (size_t k = 0; k < count; ++k) text += ", " + std::string(entry.values[k].example);
  text += "\r\n" + sentinel.text + "\r\n";
  const std::string length = "lunghezza percorso, 3000\r\n";
  switch (entry.section) {
    case Section::kGeneral:
      return {"[generale]\r\n" + (entry.keyword == "lunghezza percorso" ? "" : length) + text +
                  "[curve]\r\n[fine]\r\n",
              "[generale]\r\n[fine]\r\n"};
    case Section::kBody:
      return {"[generale]\r\n" + length + "[curve]\r\n" + text + "[fine]\r\n",
              "[generale]\r\n[fine]\r\n"};
    case Section::kService:
      break;
  }
  return {"[generale]\r\n" + length + "[curve]\r\n[fine]\r\n",
          "[generale]\r\n" + text + "[fine]\r\n"};
}

Build built(const Probe& p) {
  Build b;
  b.identity = {"Prova", "P1"};
  b.paths = scenario_paths("s", b.identity);
  build_in_memory(b, SourcePair{p.line, p.service}, 1);
  return b;
}

TEST(CatalogueTest, EveryEntryTakesExactlyTheValuesItLists) {
  for (const EntrySpec& entry : entry_catalogue()) {
    SCOPED_TRACE(std::string(entry.keyword));
    ASSERT_FALSE(entry.values.empty());
    EXPECT_EQ(find_entry(entry.section, entry.keyword), &entry) << "its keyword names another";
    const Sentinel sentinel = sentinel_for(entry);
    const Build whole = built(probe(entry, entry.values.size(), sentinel));
    EXPECT_EQ(whole.status.code, 0);
    EXPECT_TRUE(whole.warnings.empty()) << whole.warnings.front().message;
    EXPECT_TRUE(sentinel.set(whole)) << "takes fewer values than it lists";
    // One value short: the sentinel's keyword is taken as the last value.
    const Build short_one = built(probe(entry, entry.values.size() - 1, sentinel));
    EXPECT_FALSE(sentinel.set(short_one)) << "takes more values than it lists";
  }
}

// The line (from 1) on which `text` begins in `file`.
int32_t line_of(const std::string& file, const std::string& text) {
  const size_t at = file.find(text);
  int32_t line = 1;
  for (size_t k = 0; k < at; ++k) line += file[k] == '\n' ? 1 : 0;
  return line;
}

TEST(CatalogueTest, EveryEntryLaysItsObjectsWhereItsCellRuleSays) {
  for (const EntrySpec& entry : entry_catalogue()) {
    SCOPED_TRACE(std::string(entry.keyword));
    const Probe p = probe(entry, entry.values.size(), sentinel_for(entry));
    const std::string& file = entry.source == Source::kLineDescription ? p.line : p.service;
    const int32_t line = line_of(file, std::string(entry.keyword) + ",");
    const Build b = built(p);
    std::vector<int64_t> cells;
    for (const PlacedObject& o : b.placed) {
      if (o.entry.source == entry.source && o.entry.line == line) cells.push_back(o.cell);
    }
    if (entry.cell == CellRule::kNone) {
      EXPECT_TRUE(cells.empty());
      EXPECT_TRUE(entry.section == Section::kGeneral || entry.values[0].unit != "m" ||
                  entry.word == "curva");
      continue;
    }
    EXPECT_EQ(entry.values[0].unit, "m");
    const int64_t x = std::stoll(std::string(entry.values[0].example));
    const int64_t cell = entry.cell == CellRule::kObject ? object_cell(x) : rnd(x / 50.0);
    EXPECT_EQ(std::find(cells.begin(), cells.end(), cell) != cells.end(), entry.lays_object)
        << "cell " << cell;
  }
}

TEST(CatalogueTest, NumberTypesGiveTheirRanges) {
  EXPECT_EQ(type_high(ValueType::kUint8), 255);
  EXPECT_EQ(type_low(ValueType::kInt16), -32768);
  EXPECT_EQ(example_line(*find_entry(Section::kService, "orologio")), "orologio, 7, 0, 45");
  // Each section's entries stand together, so that a section is one span.
  size_t total = 0;
  for (Section s : {Section::kGeneral, Section::kBody, Section::kService}) {
    for (const EntrySpec& entry : section_entries(s)) EXPECT_EQ(entry.section, s);
    total += section_entries(s).size();
  }
  EXPECT_EQ(total, entry_catalogue().size());
}

}  // namespace
}  // namespace brevanto
