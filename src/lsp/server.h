#pragma once
// The language server's state and its answer to every message: documents
// the editor holds open, the pairs they belong to, the last build of each
// pair and the diagnostics published for it. No input or output here: the
// caller feeds message bodies in and sends out what comes back.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/files.h"
#include "lsp/pair_build.h"
#include "lsp/protocol.h"
#include "lsp/source_tokens.h"

namespace brevanto::lsp {

struct OpenDocument {
  std::string path;
  int64_t version = 0;
  std::string text;  // UTF-8, as the editor holds it
  Pair pair;
};

// What the server knows of one pair after its last build.
struct PairState {
  std::map<std::string, std::vector<SourceDiagnostic>> published;  // by URI
  std::shared_ptr<const PairBuild> last;                           // for what a cell holds after it
};

class Server {
 public:
  explicit Server(Disk disk) : disk_(std::move(disk)) {}

  // Answers one message body: the responses and notifications to send.
  std::vector<Json> handle(std::string_view body);
  // Answers a message whose framing was broken.
  std::vector<Json> frame_error(const std::string& what);
  // Builds every pair changed since the last call and returns the
  // diagnostics to publish; changes in between are coalesced, the latest
  // text wins.
  std::vector<Json> flush();

  bool has_pending() const { return !pending_.empty(); }
  bool exited() const { return exited_; }
  // After `exit`: 0 when `shutdown` came first, else 1, as the protocol says.
  int exit_status() const { return shutdown_ ? 0 : 1; }

  // For tests and the benchmark: the documents and pairs held.
  size_t document_count() const { return documents_.size(); }
  size_t pair_count() const { return pairs_.size(); }

 private:
  Json dispatch(const std::string& method, const Json& params, std::vector<Json>& out);
  Json initialize(const Json& params);
  void did_open(const Json& params);
  void did_change(const Json& params);
  void did_close(const Json& params, std::vector<Json>& out);
  Json document_symbol(const Json& params);
  Json code_action(const Json& params);
  Json hover(const Json& params);
  Json completion(const Json& params);
  // A document's bytes in the code page and their fields as the reading takes them.
  struct Tokens {
    std::string bytes;
    std::vector<SourceToken> tokens;
  };
  Tokens tokens_of(const OpenDocument& doc) const;

  OpenDocument& document(const Json& params);  // by params.textDocument.uri
  void find_pairs();                           // the pair of every open document
  std::string uri_of(const Pair& pair, Role role) const;
  // The pair's two sources, from the editor or the disk; characters the code
  // page lacks are added to `found`.
  PairTexts texts_of(const Pair& pair, std::vector<SourceDiagnostic>& found) const;
  void build(const Pair& pair, std::vector<Json>& out);
  // Publishes why a file of the pair cannot be read, instead of a build.
  void refuse(const Pair& pair, std::vector<SourceDiagnostic>& found, std::vector<Json>& out);
  void publish(const Pair& pair, std::map<std::string, std::vector<SourceDiagnostic>> now,
               std::vector<Json>& out);

  Disk disk_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  bool snippets_ = false;                          // the editor takes completions as snippets
  std::map<std::string, OpenDocument> documents_;  // by URI
  std::map<Pair, PairState> pairs_;
  std::set<Pair> pending_;
};

}  // namespace brevanto::lsp
