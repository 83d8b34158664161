/*
 * Splits a byte buffer into fields separated by commas or line ends. It tracks the read position,
 * the current line, and where the last field read began and ended, so that diagnostics can point
 * at it. `text` and `number` each skip blanks, mark the field start, read the field and consume
 * one separator. `i32`, `i16` and `u8` narrow the value from `number` to their width and throw
 * ReadFailure when it does not fit.
 */
#include "line_reader/field_stream.h"

#include <limits>

#include "model/build.h"

namespace brevanto {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}
bool is_separator(char c) {
  return c == ',' || is_line_end(c);
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Far outside every width, yet safe to add to and negate.
constexpr int64_t kSaturated = int64_t{1} << 40;

// Digits, then "." and digits, rounded half to even; `s` starts at a digit.
int64_t parse_magnitude(std::string_view s) {
  // The value saturates at 2^40 so that `whole * 10` cannot overflow on a long run of digits.
  int64_t whole = 0;
  size_t i = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    whole = whole * 10 + (s[i] - '0');
    if (whole > kSaturated) whole = kSaturated;
  }
  // Only the first fraction digit, and whether any later digit is non-zero, decide the rounding;
  // "5." with no digit after the point reads 5.
  if (i + 1 >= s.size() || s[i] != '.' || !is_digit(s[i + 1])) return whole;
  const char first = s[i + 1];
  bool rest_nonzero = false;
  for (size_t k = i + 2; k < s.size() && is_digit(s[k]); ++k) rest_nonzero |= s[k] != '0';
  // Half to even: "2.5" reads 2, "3.5" reads 4 and "2.51" reads 3.
  const bool up = first > '5' || (first == '5' && (rest_nonzero || whole % 2 == 1));
  return whole + (up ? 1 : 0);
}

int64_t parse_number(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  // A bare sign, an empty token or a leading non-digit such as "x12" all read 0.
  if (token.empty() || !is_digit(token[0])) return 0;
  const int64_t magnitude = parse_magnitude(token);
  return negative ? -magnitude : magnitude;
}

template <typename T>
T fit(int64_t value, const FieldStream& in) {
  // For example, reading 300 with `u8` throws kNumberTooWide with the range 0 to 255 and the
  // field's line, column and width.
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw ReadFailure({FailureKind::kNumberTooWide, value, std::numeric_limits<T>::min(),
                       std::numeric_limits<T>::max(), in.line(), in.column(), in.width()});
  }
  return static_cast<T>(value);
}

}  // namespace

void FieldStream::advance_to(size_t end) {
  for (; pos_ < end; ++pos_) {
    const char c = bytes_[pos_];
    // CR LF counts once: at its LF.
    if (c == '\n' || (c == '\r' && (pos_ + 1 >= bytes_.size() || bytes_[pos_ + 1] != '\n'))) {
      ++line_;
      line_start_ = pos_ + 1;
    }
  }
}

void FieldStream::start_field() {
  field_line_ = line_;
  field_line_start_ = line_start_;
  field_start_ = pos_;
}

void FieldStream::end_field(size_t end) {
  field_end_ = end;
  field_end_line_ = line_;
  field_end_line_start_ = line_start_;
}

void FieldStream::skip_blanks() {
  while (pos_ < bytes_.size() && is_blank(bytes_[pos_])) ++pos_;
}

void FieldStream::consume_separator() {
  if (pos_ >= bytes_.size()) return;
  const char c = bytes_[pos_];
  if (c == ',') {
    ++pos_;
  } else if (c == '\r') {
    // CR LF is consumed as a single separator.
    advance_to(pos_ + (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n' ? 2 : 1));
  } else if (c == '\n') {
    advance_to(pos_ + 1);
  }
}

std::string_view FieldStream::quoted() {
  const size_t start = pos_ + 1;
  // With no closing quote, the field runs to the end of the file.
  size_t close = bytes_.find('"', start);
  if (close == std::string_view::npos) close = bytes_.size();
  const std::string_view value = bytes_.substr(start, close - start);
  advance_to(close < bytes_.size() ? close + 1 : close);
  // The field end is set after the closing quote, so `width` counts both quotes.
  end_field(pos_);
  size_t end = pos_;
  while (end < bytes_.size() && !is_separator(bytes_[end])) ++end;
  pos_ = end;  // the discarded tail holds no line end
  consume_separator();
  return value;
}

std::string_view FieldStream::text() {
  // Only the end of the file throws, so a remainder of nothing but blanks still reads as an empty
  // field.
  if (exhausted()) throw ReadFailure({FailureKind::kEndOfFile});
  skip_blanks();
  start_field();
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') return quoted();
  const size_t start = pos_;
  while (pos_ < bytes_.size() && !is_separator(bytes_[pos_])) ++pos_;
  size_t end = pos_;
  while (end > start && is_blank(bytes_[end - 1])) --end;
  end_field(end);
  consume_separator();
  return bytes_.substr(start, end - start);
}

int64_t FieldStream::number() {
  if (exhausted()) throw ReadFailure({FailureKind::kEndOfFile});
  skip_blanks();
  start_field();
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    quoted();
    return 0;
  }
  const size_t start = pos_;
  while (pos_ < bytes_.size() && !is_separator(bytes_[pos_]) && !is_blank(bytes_[pos_])) ++pos_;
  end_field(pos_);
  const int64_t value = parse_number(bytes_.substr(start, pos_ - start));
  skip_blanks();
  if (pos_ < bytes_.size() && is_separator(bytes_[pos_])) consume_separator();
  return value;
}

std::string_view FieldStream::written_line() const {
  // The line runs from the start of the last field's first line to the next CR or LF, or to the
  // end of the file.
  const size_t end = bytes_.find_first_of("\r\n", field_line_start_);
  return bytes_.substr(field_line_start_, end == std::string_view::npos ? std::string_view::npos
                                                                        : end - field_line_start_);
}

int32_t FieldStream::i32() {
  return fit<int32_t>(number(), *this);
}
int16_t FieldStream::i16() {
  return fit<int16_t>(number(), *this);
}
uint8_t FieldStream::u8() {
  return fit<uint8_t>(number(), *this);
}

}  // namespace brevanto
