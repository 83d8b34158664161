#pragma once
// A small streaming JSON writer for the tool's machine-readable output: it
// lays out the containers, one record a line, and leaves every scalar to the
// JSON library, so that even the largest dump streams without a document in
// memory.
// Containers at the top two levels put each member on its own line; deeper
// ones (the records of a list) stay on one line, so a dump reads one record
// a line and is still plain JSON.
#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The name of the next member of the current object.
  void key(std::string_view name);

  template <std::integral T>
  void value(T v) {
    integer(static_cast<int64_t>(v));
  }
  void value(double v);  // shortest text that reads back to the same double; null if not finite
  void value(std::string_view utf8);
  void value(const char* utf8) { value(std::string_view(utf8)); }
  void null();

  // Shorthands for a member with its value.
  template <typename T>
  void member(std::string_view name, const T& v) {
    key(name);
    value(v);
  }

 private:
  struct Frame {
    bool first = true;
    bool inline_members = false;
  };
  void integer(int64_t v);
  void before_value();
  void open(char bracket);
  void close(char bracket);

  std::ostream& out_;
  std::vector<Frame> stack_;
  bool after_key_ = false;
};

// The JSON string literal of a UTF-8 text, quotes included.
std::string json_quote(std::string_view utf8);

// The shortest decimal text that reads back to the same double.
std::string shortest_double(double v);

}  // namespace brevanto
