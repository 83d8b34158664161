// `lsp`: the language server on standard input and output.
#include <iostream>

#include "lsp/serve.h"
#include "platform/standard_streams.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {

int lsp_command(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parse_options(args, {}, {"--stdio"});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  // The loop asks the input's buffer whether more is waiting, which only a
  // stream not tied to C's stdio can tell.
  std::ios::sync_with_stdio(false);
  binary_standard_streams();
  return lsp::serve(std::cin, out, lsp::real_disk());
}

}  // namespace brevanto
