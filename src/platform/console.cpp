/*
 * Prints the waiting label or an error line, flushing each; errors then end the run by throwing
 * ProgramEnd.
 */
#include "platform/console.h"

namespace brevanto {

void show_waiting(Console& console) {
  console.out << "Attendere\n" << std::flush;
}

void errore(Console& console, const std::string& a) {
  const std::string text = " Errore n. " + a;
  console.err << text << '\n' << std::flush;
  throw ProgramEnd{text, 1, a};
}

}  // namespace brevanto
