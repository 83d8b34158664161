/*
 * Switches stdin and stdout to binary mode, so CR and LF pass through untranslated.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace brevanto {

void binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace brevanto
