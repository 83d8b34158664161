#include "lsp/pair_build.h"

#include "finish/build.h"
#include "lsp/text.h"

namespace brevanto::lsp {

PairBuild build_pair(const PairTexts& texts) {
  PairBuild result;
  Build& b = result.build;
  // The slots and identification codes see Windows-1252, as the file names would.
  b.identity = {to_code_page(texts.name).bytes, to_code_page(texts.code).bytes};
  b.paths = scenario_paths(texts.folder, ScenarioIdentity{texts.name, texts.code});
  const MemoryBuildEnd end = build_in_memory(b, SourcePair{texts.line, texts.service}, 1);
  if (end.integrity_failure) {
    result.integrity_failure = end.integrity_failure->message;
    result.integrity_number = end.integrity_failure->number;
  }
  return result;
}

}  // namespace brevanto::lsp
