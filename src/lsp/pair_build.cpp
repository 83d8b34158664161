#include "lsp/pair_build.h"

#include <map>
#include <sstream>

#include "finish/build.h"
#include "lsp/text.h"
#include "platform/console.h"

namespace brevanto::lsp {
namespace {

// Receives a compiled file's bytes and keeps none of them.
class Discard : public OutputFile {
 public:
  void write(std::string_view) override {}
  void write_at(uint64_t, std::string_view) override {}
};

// Serves the two sources; the build deletes them here and its writes are
// dropped (the compiled files are not shown, and the geometry file of a long
// line is 20 MB).
class SourcesOnly : public FileSystem {
 public:
  explicit SourcesOnly(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  bool exists(const std::string& path) override { return files_.count(path) != 0; }
  std::string read(const std::string& path) override {
    auto it = files_.find(path);
    if (it == files_.end()) throw FileError("read", path, "No such file or directory");
    return it->second;
  }
  void write(const std::string&, const std::function<void(OutputFile&)>& fill) override {
    Discard sink;
    fill(sink);
  }
  void remove(const std::string& path) override { files_.erase(path); }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace

PairBuild build_pair(const PairTexts& texts) {
  PairBuild result;
  Build& b = result.build;
  // The slots and identification codes see Windows-1252, as the file names would.
  b.identity = {to_code_page(texts.name).bytes, to_code_page(texts.code).bytes};
  b.paths = scenario_paths(texts.folder, ScenarioIdentity{texts.name, texts.code});
  std::map<std::string, std::string> files;
  if (texts.line) files[b.paths.line_description] = *texts.line;
  if (texts.service) files[b.paths.service_description] = *texts.service;
  SourcesOnly fs(std::move(files));
  std::ostringstream out;
  std::ostringstream err;
  Console console{out, err};
  try {
    memorizza_percorso(b, fs, console, 1);
  } catch (const ProgramEnd& end) {
    result.integrity_failure = end.message;
    result.integrity_number = end.number;
  }
  return result;
}

}  // namespace brevanto::lsp
