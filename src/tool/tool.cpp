#include "tool/tool.h"

namespace brevanto {

int tool_main(int, char**, std::ostream&, std::ostream&) {
  return 0;
}  // stub

}  // namespace brevanto
