// The page's files, compiled into the program from src/preview/page/.
#include <optional>
#include <string_view>

#include "preview/server.h"

namespace brevanto::page {
extern const std::string_view index_html, app_js, style_css, favicon_svg;
}  // namespace brevanto::page

namespace brevanto {

// Compares the whole path exactly, so "/" and "/index.html" give the same page, while any other
// spelling, such as "/app.js/" or "/App.js", gives nothing; the content is a view of the
// compiled-in text.
std::optional<PageFile> page_file(std::string_view path) {
  if (path == "/" || path == "/index.html") {
    return PageFile{page::index_html, "text/html; charset=utf-8"};
  }
  if (path == "/app.js") return PageFile{page::app_js, "text/javascript; charset=utf-8"};
  if (path == "/style.css") return PageFile{page::style_css, "text/css; charset=utf-8"};
  if (path == "/favicon.svg") return PageFile{page::favicon_svg, "image/svg+xml"};
  return std::nullopt;
}

}  // namespace brevanto
