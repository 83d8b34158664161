#pragma once
// A minimal SVG writer: elements are appended as text, attributes escaped,
// coordinates rounded to a tenth of a pixel.
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

struct Point {
  double x = 0;
  double y = 0;
};

// Text escaped for an XML attribute or element content.
std::string xml_escape(std::string_view utf8);

// A coordinate or length with at most one decimal.
std::string svg_number(double v);

// Roughly how wide a text is drawn, in pixels, at the given font size.
double text_width(std::string_view utf8, double font_size);

class Svg {
 public:
  // Styles are given as a `style` attribute value, e.g. "stroke:#000;fill:none".
  void line(Point a, Point b, std::string_view style);
  void polyline(const std::vector<Point>& points, std::string_view style);
  void polygon(const std::vector<Point>& points, std::string_view style);
  void rect(double x, double y, double w, double h, std::string_view style);
  void circle(Point c, double r, std::string_view style);
  // `anchor` is start, middle or end.
  void text(Point at, std::string_view utf8, double size, std::string_view anchor,
            std::string_view style = "fill:#000");
  // A <g> with a <title>, for viewers' tooltips and assistive technology;
  // `attributes` are written as given (already escaped), e.g. class="object".
  void begin_group(std::string_view title, std::string_view attributes = {});
  void end_group();

  // The document with everything drawn so far, on a white page of that size.
  std::string finish(double width, double height) const;

 private:
  std::string body_;
};

}  // namespace brevanto
