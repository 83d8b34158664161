/*
 * Writes SVG as text. Each Svg method appends one element to a body string, and finish wraps that
 * body in an XML header, the root svg element and a white background. Every coordinate passes
 * through svg_number, and every style, anchor, title and text passes through xml_escape. Callers
 * must pair begin_group with end_group; nothing checks the nesting.
 */
#include "plan/svg.h"

#include <charconv>
#include <cmath>

namespace brevanto {
namespace {

// Gives "x,y x,y ..." with one space between pairs.
std::string points_attribute(const std::vector<Point>& points) {
  std::string s;
  for (const Point& p : points) {
    if (!s.empty()) s += ' ';
    s += svg_number(p.x) + ',' + svg_number(p.y);
  }
  return s;
}

}  // namespace

std::string xml_escape(std::string_view utf8) {
  std::string s;
  // Works byte by byte; bytes of 0x80 and up pass through unchanged, so UTF-8 sequences stay
  // whole.
  for (char c : utf8) {
    switch (c) {
      case '&':
        s += "&amp;";
        break;
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '"':
        s += "&quot;";
        break;
      case '\'':
        s += "&apos;";
        break;
      default:
        // Control characters other than tab and line ends are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          s += ' ';
        } else {
          s += c;
        }
    }
  }
  return s;
}

std::string svg_number(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[32];
  // One decimal in fixed notation, then a trailing ".0" is dropped: 12.34 gives "12.3", 5.0 gives
  // "5", and -0.04 becomes "-0.0", then "-0", then "0". A value too long for the 32-byte buffer
  // also gives "0".
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  std::string s = error == std::errc{} ? std::string(buf, end) : "0";
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  if (s == "-0") s = "0";
  return s;
}

// An estimate, not a measurement: each code point counts as 0.6 of the font size, so "tunnel" at
// 11 px is 6 × 6.6 = 39.6 px. Continuation bytes (10xxxxxx) are not counted.
double text_width(std::string_view utf8, double font_size) {
  double chars = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) chars += 1;  // count code points
  }
  return chars * font_size * 0.6;
}

void Svg::line(Point a, Point b, std::string_view style) {
  body_ += "<line x1=\"" + svg_number(a.x) + "\" y1=\"" + svg_number(a.y) + "\" x2=\"" +
           svg_number(b.x) + "\" y2=\"" + svg_number(b.y) + "\" style=\"" + xml_escape(style) +
           "\"/>\n";
}

void Svg::polyline(const std::vector<Point>& points, std::string_view style) {
  // Fewer than two points write nothing; draw_steps relies on this when it ends empty runs.
  if (points.size() < 2) return;
  body_ += "<polyline points=\"" + points_attribute(points) + "\" style=\"" + xml_escape(style) +
           "\"/>\n";
}

void Svg::polygon(const std::vector<Point>& points, std::string_view style) {
  body_ += "<polygon points=\"" + points_attribute(points) + "\" style=\"" + xml_escape(style) +
           "\"/>\n";
}

void Svg::rect(double x, double y, double w, double h, std::string_view style) {
  body_ += "<rect x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" width=\"" +
           svg_number(w) + "\" height=\"" + svg_number(h) + "\" style=\"" + xml_escape(style) +
           "\"/>\n";
}

void Svg::circle(Point c, double r, std::string_view style) {
  body_ += "<circle cx=\"" + svg_number(c.x) + "\" cy=\"" + svg_number(c.y) + "\" r=\"" +
           svg_number(r) + "\" style=\"" + xml_escape(style) + "\"/>\n";
}

void Svg::text(Point at, std::string_view utf8, double size, std::string_view anchor,
               std::string_view style) {
  body_ += "<text x=\"" + svg_number(at.x) + "\" y=\"" + svg_number(at.y) + "\" font-size=\"" +
           svg_number(size) + "\" text-anchor=\"" + xml_escape(anchor) + "\" style=\"" +
           xml_escape(style) + "\">" + xml_escape(utf8) + "</text>\n";
}

void Svg::begin_group(std::string_view title, std::string_view attributes) {
  // attributes are written as given, without escaping, so callers must pass them already formed as
  // XML.
  body_ += attributes.empty() ? "<g>" : "<g " + std::string(attributes) + ">";
  body_ += "<title>" + xml_escape(title) + "</title>\n";
}

void Svg::end_group() {
  body_ += "</g>\n";
}

std::string Svg::finish(double width, double height) const {
  const std::string w = svg_number(width), h = svg_number(height);
  // The viewBox equals the size, so one unit is one pixel; the background rect comes first, so
  // everything else paints over it.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n<rect width=\"" + w +
         "\" height=\"" + h + "\" style=\"fill:#fff\"/>\n" + body_ + "</svg>\n";
}

}  // namespace brevanto
