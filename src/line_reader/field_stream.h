#pragma once
// The field stream: how both text sources are read, one field at a time.
//
// Grammar (bytes, Windows-1252):
//   blank      = space | tab
//   line end   = CR LF | LF | CR          (each counts as one separator)
//   separator  = "," | line end
//   A field starts after blanks. An unquoted field runs to the next separator
//   (or the end of the file); its trailing blanks are dropped. A field that
//   starts with a double quote runs to the next double quote (or the end of
//   the file), quotes excluded; what follows the closing quote up to the next
//   separator is discarded. The separator that ends a field is consumed, so
//   ",  ," and an empty line each hold an empty field.
//   A number is read from a token that ends at the next blank, comma or line
//   end: an optional sign, digits, optionally "." and digits, rounded half to
//   even; other characters of the token are ignored, and a token that does
//   not start with a digit (or a sign and a digit) reads 0, as does a quoted
//   field. Blanks after the token, and one separator after them, are consumed.
// Reading when no byte remains, and a number outside the width it is read
// into, are run-time failures of the reading (ReadFailure).
#include <cstdint>
#include <string_view>

namespace brevanto {

class FieldStream {
 public:
  explicit FieldStream(std::string_view bytes) : bytes_(bytes) {}

  // No byte remains.
  bool exhausted() const { return pos_ >= bytes_.size(); }

  // The next field as text; a view into the source bytes.
  std::string_view text();
  // The next field as a number of the given width.
  int32_t i32();
  int16_t i16();
  uint8_t u8();

  // The line (from 1) on which the last field read begins, the column (from
  // 1, in bytes) of its first byte and its width in bytes as written (quotes
  // included, blanks around it excluded): where a diagnostic points.
  int32_t line() const { return field_line_; }
  int32_t column() const { return static_cast<int32_t>(field_start_ - field_line_start_) + 1; }
  int32_t width() const { return static_cast<int32_t>(field_end_ - field_start_); }
  // Where the last field read ends (the column after its last byte): a
  // quoted field may run over line ends.
  int32_t end_line() const { return field_end_line_; }
  int32_t end_column() const {
    return static_cast<int32_t>(field_end_ - field_end_line_start_) + 1;
  }
  // The last field read, as written, and the whole line it begins on.
  std::string_view written() const {
    return bytes_.substr(field_start_, field_end_ - field_start_);
  }
  std::string_view written_line() const;

 private:
  int64_t number();  // the rounded value, saturated far outside 32 bits
  void skip_blanks();
  void consume_separator();
  std::string_view quoted();
  void advance_to(size_t end);  // moves to `end`, counting the line ends passed
  void start_field();           // the field begins at the current byte
  void end_field(size_t end);   // the field ends before `end`, on the current line

  std::string_view bytes_;
  size_t pos_ = 0;
  int32_t line_ = 1;
  int32_t field_line_ = 1;
  size_t line_start_ = 0;  // first byte of the current line
  size_t field_line_start_ = 0;
  size_t field_start_ = 0;
  size_t field_end_ = 0;
  int32_t field_end_line_ = 1;
  size_t field_end_line_start_ = 0;
};

}  // namespace brevanto
