/*
 * Writes JSON to a stream one token at a time, with a stack holding one frame per open container.
 * Before each value, `before_value` writes the comma, space or newline and indentation it needs.
 * `key` sets a flag so that the value after it follows the ": " directly. Integers are printed by
 * the stream, and strings and doubles are spelled by nlohmann::json. Callers must pair each begin
 * with its end and put a key before each member value.
 */
#include "inspect/json.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace brevanto {

namespace {
// Every scalar is spelled by the JSON library: escapes, and doubles in the
// shortest text that reads back to the same value.
std::string scalar(const nlohmann::json& value) {
  // An indent of -1 gives compact output, and `replace` puts U+FFFD in place of invalid UTF-8
  // instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string json_quote(std::string_view utf8) {
  return scalar(nlohmann::json(std::string(utf8)));
}

std::string shortest_double(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // `to_chars` with no format gives the shortest text that reads back to the same value; if the
  // conversion fails, "0" is returned.
  if (ec != std::errc{}) return "0";
  return std::string(buf, end);
}

void JsonWriter::before_value() {
  // A value after a key stays on the key's line with no comma, and the frame's `first` flag is
  // left untouched.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (stack_.empty()) return;
  Frame& f = stack_.back();
  if (!f.first) out_ << ',';
  if (f.inline_members) {
    if (!f.first) out_ << ' ';
  } else {
    // Each open container adds two spaces of indentation.
    out_ << '\n' << std::string(2 * stack_.size(), ' ');
  }
  f.first = false;
}

void JsonWriter::open(char bracket) {
  before_value();
  out_ << bracket;
  // A container opened at depth two or more writes its members inline. In a track dump, the top
  // object and its "objects" array are laid out one member a line, and each record inside the
  // array stays on one line.
  stack_.push_back(Frame{true, stack_.size() >= 2});
}

void JsonWriter::close(char bracket) {
  const Frame f = stack_.back();
  stack_.pop_back();
  // An empty container, or an inline one, closes right after its last token, so an empty array
  // prints "[]".
  if (!f.inline_members && !f.first) out_ << '\n' << std::string(2 * stack_.size(), ' ');
  out_ << bracket;
  if (stack_.empty()) out_ << '\n';
}

void JsonWriter::begin_object() {
  open('{');
}
void JsonWriter::end_object() {
  close('}');
}
void JsonWriter::begin_array() {
  open('[');
}
void JsonWriter::end_array() {
  close(']');
}

void JsonWriter::key(std::string_view name) {
  before_value();
  out_ << json_quote(name) << ": ";
  after_key_ = true;
}

void JsonWriter::integer(int64_t v) {
  before_value();
  out_ << v;
}

void JsonWriter::value(double v) {
  before_value();
  out_ << scalar(nlohmann::json(v));  // null when not finite
}

void JsonWriter::value(std::string_view utf8) {
  before_value();
  out_ << json_quote(utf8);
}

void JsonWriter::null() {
  before_value();
  out_ << "null";
}

}  // namespace brevanto
