// The streaming JSON writer: its layout of nested containers, the escapes of
// its strings and doubles that read back to the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "inspect/json.h"

namespace brevanto {
namespace {

// Each case writes through a fresh writer, must match its text exactly and must also parse as
// JSON. The expected texts show the layout: a container at the top level or directly inside it
// puts each member on its own line, indented two spaces a level. Any deeper container stays on one
// line with ", " between members. A top-level container ends with a newline, but a scalar written
// alone does not.
TEST(JsonWriter, TopTwoLevelsOneMemberALineDeeperOnesOnOneLine) {
  struct Case {
    const char* what;
    // A plain function pointer, which each captureless lambda below converts to.
    void (*write)(JsonWriter&);
    const char* text;
  } cases[] = {
      {"empty object", [](JsonWriter& w) { w.begin_object(), w.end_object(); }, "{}\n"},
      {"empty array", [](JsonWriter& w) { w.begin_array(), w.end_array(); }, "[]\n"},
      {"a scalar alone", [](JsonWriter& w) { w.value(7); }, "7"},
      {"members",
       [](JsonWriter& w) {
         w.begin_object();
         w.member("a", 1);
         w.member("b", "x");
         // A key followed by a separate value call gives the same "c": null line that a member
         // call would.
         w.key("c");
         w.null();
         w.end_object();
       },
       "{\n  \"a\": 1,\n  \"b\": \"x\",\n  \"c\": null\n}\n"},
      {"records of a list, one a line",
       [](JsonWriter& w) {
         w.begin_object();
         w.key("cells");
         w.begin_array();
         for (int i = 0; i < 2; ++i) {
           w.begin_object();
           w.member("cell", i);
           w.key("marks");
           w.begin_array();
           w.value(i);
           // The expected text shows this true as 1, not as the JSON literal.
           w.value(true);
           w.end_array();
           w.end_object();
         }
         w.end_array();
         w.key("none");
         // An empty array stays [] on its key's line, even at the second level.
         w.begin_array();
         w.end_array();
         w.end_object();
       },
       "{\n  \"cells\": [\n    {\"cell\": 0, \"marks\": [0, 1]},\n    {\"cell\": 1, \"marks\": [1, "
       "1]}\n  ],\n  \"none\": []\n}\n"},
      {"integers at their bounds",
       [](JsonWriter& w) {
         w.begin_array();
         // The expected digits are exact at every bound, the int64 minimum included; a double
         // could not hold these 19-digit values.
         w.value(std::numeric_limits<int64_t>::min());
         w.value(std::numeric_limits<int64_t>::max());
         w.value(uint32_t{4294967295u});
         w.value(int16_t{-32768});
         w.end_array();
       },
       "[\n  -9223372036854775808,\n  9223372036854775807,\n  4294967295,\n  -32768\n]\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    JsonWriter w(out);
    c.write(w);
    EXPECT_EQ(out.str(), c.text) << c.what;
    // accept checks only that the text is JSON; the exact layout is checked the line before.
    EXPECT_TRUE(nlohmann::json::accept(out.str())) << c.what;
  }
}

TEST(JsonWriter, StringsAreEscapedAndBadUtf8Replaced) {
  struct Case {
    std::string_view utf8;
    const char* quoted;
  } cases[] = {
      {"", R"("")"},
      {"Citt\xC3\xA0 \"alta\"", "\"Citt\xC3\xA0 \\\"alta\\\"\""},
      {"a\\b/c", R"("a\\b/c")"},
      {"tab\there\r\nnew", R"("tab\there\r\nnew")"},
      {std::string_view("\x01\x1F\x00", 3), R"("\u0001\u001f\u0000")"},
      {"\x7F", "\"\x7F\""},
      {"\xF0\x9F\x9A\x86", "\"\xF0\x9F\x9A\x86\""},    // beyond the Basic Multilingual Plane
      {"bad \xE0 byte", "\"bad \xEF\xBF\xBD byte\""},  // a lone Windows-1252 byte
  };
  for (const Case& c : cases) {
    const std::string quoted = json_quote(c.utf8);
    EXPECT_EQ(quoted, c.quoted);
    std::ostringstream out;
    JsonWriter w(out);
    w.value(c.utf8);
    EXPECT_EQ(out.str(), quoted);
    // Where a byte was replaced the original is gone, so only the other cases are parsed back and
    // compared.
    if (quoted.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), c.utf8);
    }
  }
}

TEST(JsonWriter, DoublesReadBackToTheSameBits) {
  const double cases[] = {0.0,
                          -0.0,
                          0.1,
                          1.0 / 3.0,
                          -1234.5678,
                          123456789.12345679,
                          1e-300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          std::nextafter(1.0, 2.0)};
  for (const double v : cases) {
    std::ostringstream out;
    JsonWriter w(out);
    w.value(v);
    const double back = nlohmann::json::parse(out.str()).get<double>();
    // Comparing bit patterns keeps -0.0 from passing as 0.0, which == would accept.
    EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(v)) << out.str();
    EXPECT_EQ(std::strtod(shortest_double(v).c_str(), nullptr), v) << shortest_double(v);
    EXPECT_LE(shortest_double(v).size(), 24u);
  }
  // JSON has no literal for NaN or the infinities; each is written as null.
  for (const double v :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    std::ostringstream out;
    JsonWriter w(out);
    w.value(v);
    EXPECT_EQ(out.str(), "null");
  }
}

}  // namespace
}  // namespace brevanto
