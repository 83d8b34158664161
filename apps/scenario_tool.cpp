// scenario-tool: compiles a scenario's text sources and reports what is wrong.
#include <iostream>

#include "tool/tool.h"

int main(int argc, char** argv) {
  return brevanto::tool_main(argc, argv, std::cout, std::cerr);
}
