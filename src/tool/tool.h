#pragma once
// scenario-tool, the authoring tool: its subcommands behind one entry point.
#include <ostream>

namespace brevanto {

int tool_main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace brevanto
