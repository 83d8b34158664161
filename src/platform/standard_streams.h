#pragma once
// Standard input and output as byte streams: a protocol that counts bytes
// (the language server's Content-Length) must see every CR and LF as sent.

namespace brevanto {

// Switches standard input and output to binary mode where the system
// translates line ends (Windows); elsewhere nothing is needed.
void binary_standard_streams();

}  // namespace brevanto
