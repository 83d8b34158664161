// scenario-tool: compiles a scenario's text sources and reports what is wrong.
#include <iostream>
#include <vector>

#include "platform/paths.h"
#include "tool/tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = brevanto::start_program(argc, argv);
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  return brevanto::tool_main(static_cast<int>(args.size()), pointers.data(), std::cout, std::cerr);
}
