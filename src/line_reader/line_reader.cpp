#include "line_reader/line_reader.h"

namespace brevanto {

bool read_line_description(Build&, FileSystem&) {
  return false;
}  // stub

}  // namespace brevanto
