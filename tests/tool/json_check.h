/*
 * Decides whether a text is one JSON value by a recursive-descent walk over a string_view with a
 * single shared cursor. value looks at the first non-space character and hands off to the object,
 * array, string, literal or number reader, and the two container readers call value again for each
 * member. Every reader moves the cursor forward as it reads, and any false result ends the whole
 * walk. document also rejects anything but whitespace after the value.
 */
#pragma once
// A strict little JSON recogniser for the tests: true when the text is one
// well-formed JSON value and nothing else.
#include <cctype>
#include <cstring>
#include <string_view>

namespace brevanto::testing_json {

class Recogniser {
 public:
  explicit Recogniser(std::string_view s) : s_(s) {}
  bool document() {
    if (!value()) return false;
    space();
    return i_ == s_.size();
  }

 private:
  void space() {
    while (i_ < s_.size() && std::strchr(" \t\r\n", s_[i_]) != nullptr) ++i_;
  }
  bool eat(char c) {
    space();
    // eat skips whitespace itself, so a token may be preceded by any amount of space.
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool digits() {
    const size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ > start;
  }
  bool number() {
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (!digits()) return false;
    // A dot must be followed by at least one digit: the comma operator steps past the dot before
    // digits runs, so '1.' fails.
    if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return false;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      // After an exponent marker at least one digit is required, so '1e' and '1e+' both fail.
      return digits();
    }
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      // Raw control characters below 0x20 are refused inside a string; they count only when
      // escaped.
      if (c < 0x20) return false;
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        const char e = s_[i_++];
        if (e == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++])))
              return false;
          }
        } else if (std::strchr("\"\\/bfnrt", e) == nullptr) {
          return false;
        }
      }
    }
    // Reaching the end of the text without a closing quote fails.
    return false;
  }
  template <typename Member>
  bool sequence(char close, Member member) {
    // An immediate close accepts an empty container; a trailing comma fails because the next
    // member then starts on the close character.
    if (eat(close)) return true;
    do {
      if (!member()) return false;
    } while (eat(','));
    return eat(close);
  }
  bool value() {
    space();
    if (i_ >= s_.size()) return false;
    switch (s_[i_]) {
      case '{':
        ++i_;
        return sequence('}', [&] { return string() && eat(':') && value(); });
      case '[':
        ++i_;
        return sequence(']', [&] { return value(); });
      case '"':
        return string();
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

inline bool is_json(std::string_view text) {
  return Recogniser(text).document();
}

}  // namespace brevanto::testing_json
