// Run when an installer is configured: the identity of the scenario it will
// carry (identity.txt: the name, then the code) must name the scenario's files
// on every system it installs on, with the authoring tool's own rules.
#include <fstream>
#include <iostream>
#include <string>

#include "model/identity.h"
#include "platform/temporary_name.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string name, code;
  if (!std::getline(in, name) || !std::getline(in, code)) {
    std::cout << "identity.txt needs the name on line 1 and the code on line 2\n";
    return 1;
  }
  // The longest name every usual file system takes.
  constexpr size_t kNameLimit = 255;
  if (auto problem =
          brevanto::identity_problem({name, code}, true, kNameLimit, brevanto::kTemporaryNameMax)) {
    std::cout << *problem << '\n';
    return 1;
  }
  return 0;
}
