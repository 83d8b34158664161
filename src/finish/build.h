#pragma once
// `memorizza_percorso`: the build, from the text sources to the three
// compiled files.
#include "model/build.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Runs the build on the text sources named by b.paths. A non-zero flag also
// builds and writes the geometry file. Data rejections end up in b.status;
// an integrity failure calls `errore` (ProgramEnd); a file-system failure
// while writing throws FileError.
void memorizza_percorso(Build& b, FileSystem& fs, Console& console, int32_t flag);

}  // namespace brevanto
