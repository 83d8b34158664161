// The compiler form: headline, source line with a caret under the field, notes.
#include <gtest/gtest.h>

#include "authoring/render_text.h"

namespace brevanto {
namespace {

TEST(RenderTextTest, CaretUnderTheFieldAndNotesWithTheirOwnLines) {
  const SourceTexts sources{{"P_linea.txt", "[generale]\r\nlunghezza percorso,\t3000\r\n"},
                            {"P_P1-.txt", "[generale]\r\nsegnale, 1600\n"}};
  Diagnostic d{Severity::kError, {"P_P1-.txt", 2, 1, 8}, "code-16", "signal (code 16)", {}};
  d.notes.push_back(Note{{"P_linea.txt", 2, 21, 25}, "laid here"});
  EXPECT_EQ(render_text(d, sources),
            "P_P1-.txt:2:1: error: signal (code 16)\n"
            " 2 | segnale, 1600\n"
            "   | ^~~~~~~\n"
            "P_linea.txt:2:21: note: laid here\n"
            " 2 | lunghezza percorso, 3000\n"
            "   |                     ^~~~\n");
}

TEST(RenderTextTest, UnknownPlacesNameTheFileOnlyAndWarningsNameTheirRule) {
  const Diagnostic file_only{Severity::kError, {"T.dat", 0, 0, 0}, "code-13", "no room", {}};
  EXPECT_EQ(render_text(file_only, {}), "T.dat: error: no room\n");
  // Bytes not at hand: the place is still given in full, without an excerpt.
  const Diagnostic warning{Severity::kWarning, {"L.txt", 3, 5, 9}, "near-keyword", "typo", {}};
  EXPECT_EQ(render_text(warning, {}), "L.txt:3:5: warning: typo [near-keyword]\n");
  // A Windows-1252 line is shown in UTF-8; the caret counts characters.
  const SourceTexts sources{{"L.txt", "\n\n\xE8 x, 5"}};
  EXPECT_EQ(render_text(warning, sources),
            "L.txt:3:5: warning: typo [near-keyword]\n"
            " 3 | \xC3\xA8 x, 5\n"
            "   |     ^~~~\n");
}

}  // namespace
}  // namespace brevanto
