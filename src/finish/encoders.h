#pragma once
// The byte layouts of the three compiled files. Every field is written on its
// own, little-endian; nothing is a memory dump of a struct.
//
// Track file: N + 1 records of 15 bytes, cell 0 first:
//   oggetto u8 | dato1 i16 | dato2 i16 | dato3 i16 | dato4 i16 |
//   tempo u8 | preavviso u8 | montagna u8 | velocita u8 | pendenza u8 | aderenza u8
// Slot file: 87 records, slot 0 first, each 34 + n bytes:
//   tipo u8 | valore1 i32 | valore2 i32 | valore3 i32 | opzione u8 |
//   n u16 | testo n bytes | intero1..intero5 i16 | segno1..segno4 u8 | valore4 i32
// Geometry file: element (m, 0) for m = 0..T, then element (m, 1) for m = 0..T,
//   each a u16 tag and its value: 0 = empty (nothing follows),
//   2 = i16, 5 = IEEE 754 double (8 bytes).
#include <string>

#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

void encode_track_file(const Build& b, OutputFile& out);
void encode_slot_file(const Build& b, OutputFile& out);
void encode_geometry_file(const Build& b, OutputFile& out);

// The same, as byte strings (for tests and the authoring tool).
std::string track_file_bytes(const Build& b);
std::string slot_file_bytes(const Build& b);
std::string geometry_file_bytes(const Build& b);

}  // namespace brevanto
