#include "platform/standard_streams.h"

namespace brevanto {

// Linux passes every byte through as it is.
void binary_standard_streams() {}

}  // namespace brevanto
