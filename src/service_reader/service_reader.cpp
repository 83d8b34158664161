#include "service_reader/service_reader.h"

namespace brevanto {

void read_service_description(Build&, FileSystem&) {}  // stub

}  // namespace brevanto
