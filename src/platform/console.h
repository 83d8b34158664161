#pragma once
// Stand-ins for the window system: the waiting window becomes a line on
// standard output, the message box of `errore` a line on standard error.
#include <ostream>
#include <string>

namespace brevanto {

struct Console {
  std::ostream& out;
  std::ostream& err;
  std::string program = "brevanto";  // the name its messages begin with
};

// The waiting window: its label text and a newline.
void show_waiting(Console& console);

// Thrown by `errore` to end the program; caught once, where the program ends.
struct ProgramEnd {
  std::string message;  // what `errore` showed
  int exit_status = 1;
  std::string number;  // what followed " Errore n. ": "1250"
};

// Shows " Errore n. " followed directly by `a` and ends the program with exit
// status 1; it never returns.
[[noreturn]] void errore(Console& console, const std::string& a);

// The running executable's file and the folder that holds it, found through
// the operating system rather than the working directory.
std::string executable_path();
std::string executable_folder();

}  // namespace brevanto
