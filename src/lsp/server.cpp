/*
 * Keeps the language server's state and answers each decoded message. handle checks the JSON-RPC
 * envelope and the initialize and shutdown order, then dispatch routes the method. Document
 * notifications only edit the held text and mark the document's pair pending; flush later builds
 * each pending pair and turns the result into per-URI diagnostics through build or refuse, then
 * publish. find_pairs works out the pairs again on every open and close, from the folder listing
 * on the disk plus the open documents. Hover and code actions flush first, so they read the latest
 * build.
 */
#include "lsp/server.h"

#include <algorithm>

#include "lsp/entry_help.h"
#include "lsp/outline.h"
#include "lsp/pair_build.h"
#include "lsp/value_names.h"
#include "platform/file_system.h"

namespace brevanto::lsp {
namespace {

// A request that cannot be answered with a result.
struct RpcError {
  int code;
  std::string message;
};

// Ranges count as closed: two ranges that only touch still overlap. Example: a ends at (3,5) and b
// starts at (3,5); neither `before` test holds, so the result is true, and a code action asked at
// an empty range on a diagnostic's edge still finds it.
bool overlaps(const Range& a, const Range& b) {
  auto before = [](const Position& x, const Position& y) {
    return x.line < y.line || (x.line == y.line && x.character < y.character);
  };
  return !before(a.end, b.start) && !before(b.end, a.start);
}

// The diagnostic of a pair whose other file exists neither in the editor
// nor on the disk, shown at the top of the file that is there.
SourceDiagnostic missing_partner(const Pair& pair, Role present) {
  SourceDiagnostic d;
  d.place = {present, {}};
  d.severity = Severity::kError;
  d.code = "missing-partner";
  if (present == Role::kLine) {
    // Without a code, the service file name is spelled with the literal CODE in its place.
    d.message = "no service description " + pair.name + "_" +
                (pair.code.empty() ? std::string("CODE") : pair.code) +
                "-.txt next to this line description: a scenario is built from both";
  } else {
    d.message = "no line description " + pair.name +
                "_linea.txt next to this service description: a scenario is built from both";
  }
  return d;
}

constexpr const char* kUnreadable = "unreadable-file";

// A file of the pair that is there but cannot be read (no regular file, or
// larger than a text source may be), said at its top; `what` is the reason.
SourceDiagnostic unreadable(Role role, const std::string& what) {
  SourceDiagnostic d;
  d.place = {role, {}};
  d.severity = Severity::kError;
  d.code = kUnreadable;
  d.message = what;
  return d;
}

// Unreadable-file diagnostics are told apart by their string code; build uses this to refuse a
// pair, and refuse to choose which diagnostics to echo to the other file.
bool is_unreadable(const SourceDiagnostic& d) {
  return std::holds_alternative<std::string>(d.code) &&
         std::get<std::string>(d.code) == kUnreadable;
}

Json log_message(const std::string& text) {
  // Type 1 is the protocol's error level; failures of notifications, which cannot be answered, are
  // logged this way.
  return notification("window/logMessage", {{"type", 1}, {"message", text}});
}

Json server_capabilities() {
  // Change kind 2 is incremental sync, matching the range replacement in did_change; save asks for
  // the text, so didSave can refresh the held copy.
  return {
      {"positionEncoding", "utf-16"},  // the protocol's default, and the only one served
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", true}}}}},
      {"documentSymbolProvider", true},
      {"hoverProvider", true},
      {"completionProvider", {{"resolveProvider", false}}},
      {"inlayHintProvider", true},
      {"semanticTokensProvider",
       {{"legend", {{"tokenTypes", token_types()}, {"tokenModifiers", Json::array()}}},
        {"full", true}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
  };
}

}  // namespace

std::vector<Json> Server::frame_error(const std::string& what) {
  // The id is null because a broken header leaves no body to take an id from.
  return {error_response(nullptr, kParseError, "broken message header: " + what)};
}

std::vector<Json> Server::handle(std::string_view body) {
  // Parsing with exceptions turned off yields a discarded value on bad JSON instead of throwing.
  const Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded())
    return {error_response(nullptr, kParseError, "the message is not JSON")};
  if (!message.is_object()) {
    return {error_response(nullptr, kInvalidRequest, "a message must be a JSON object")};
  }
  // A message with an id is a request and gets a response; one without is a notification, which
  // gets none, even on error, apart from the logged failures below.
  const bool is_request = message.contains("id");
  const Json id = is_request ? message["id"] : Json(nullptr);
  if (!id.is_null() && !id.is_number_integer() && !id.is_string()) {
    return {error_response(nullptr, kInvalidRequest, "an id must be a number or a string")};
  }
  if (!message.contains("method")) {
    // A response to a request of ours (there are none) needs no answer.
    if (message.contains("result") || message.contains("error")) return {};
    return {error_response(id, kInvalidRequest, "a request must name its method")};
  }
  if (!message["method"].is_string()) {
    return {error_response(id, kInvalidRequest, "the method must be a string")};
  }
  const std::string method = message["method"];
  const Json params = message.value("params", Json::object());
  // `exit` is honoured in every state, before initialize and after shutdown alike, and is never
  // answered.
  if (method == "exit") {
    exited_ = true;
    return {};
  }
  // Before initialize, requests are refused with -32002 and notifications are dropped silently.
  if (!initialized_ && method != "initialize") {
    if (!is_request) return {};
    return {error_response(id, kServerNotInitialized, "the server is not initialized yet")};
  }
  if (shutdown_) {
    if (!is_request) return {};
    return {error_response(id, kInvalidRequest, "the server is shut down; only 'exit' is left")};
  }
  std::vector<Json> out;
  // Notifications that dispatch adds to `out`, such as published diagnostics, come before the
  // response. An RpcError from a notification, such as an unknown method, is dropped, while JSON
  // shape errors and other failures of a notification are logged.
  try {
    Json result = dispatch(method, params, out);
    if (is_request) out.push_back(response(id, std::move(result)));
  } catch (const RpcError& e) {
    if (is_request) out.push_back(error_response(id, e.code, e.message));
  } catch (const Json::exception& e) {
    const std::string text = "invalid parameters of '" + method + "': " + e.what();
    out.push_back(is_request ? error_response(id, kInvalidParams, text) : log_message(text));
  } catch (const std::exception& e) {
    const std::string text = "'" + method + "' failed: " + e.what();
    out.push_back(is_request ? error_response(id, kInternalError, text) : log_message(text));
  }
  return out;
}

Json Server::dispatch(const std::string& method, const Json& params, std::vector<Json>& out) {
  if (method == "initialize") return initialize(params);
  // Requests without a result here, such as shutdown, are answered with JSON null.
  if (method == "initialized") return nullptr;
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/didOpen") {
    did_open(params);
  } else if (method == "textDocument/didChange") {
    did_change(params);
  } else if (method == "textDocument/didSave") {
    OpenDocument& doc = document(params);
    // A save without text keeps the held copy; either way the pair is built again at the next
    // flush.
    if (params.contains("text")) doc.text = params["text"].get<std::string>();
    pending_.insert(doc.pair);
  } else if (method == "textDocument/didClose") {
    did_close(params, out);
  } else if (method == "textDocument/documentSymbol") {
    return document_symbol(params);
  } else if (method == "textDocument/codeAction" || method == "textDocument/hover") {
    // Answered from the latest text's build, not from one a change made stale.
    for (Json& published : flush()) out.push_back(std::move(published));
    return method == "textDocument/hover" ? hover(params) : code_action(params);
  } else if (method == "textDocument/completion") {
    return completion(params);
  } else if (method == "textDocument/inlayHint") {
    const OpenDocument& doc = document(params);
    // A file whose name gives no role gets no hints.
    const std::optional<Role> role = role_of(name_of(doc.path));
    if (!role) return Json::array();
    // The hints are worked out on the Windows-1252 bytes, as the build reads them, within the
    // asked range.
    return inlay_hints(map_of(*role, to_code_page(doc.text).bytes), range_from(params.at("range")));
  } else if (method == "textDocument/semanticTokens/full") {
    const Tokens t = tokens_of(document(params));
    return semantic_tokens(t.tokens, t.bytes);
  } else {
    // A notification the server does not know ("$/cancelRequest" among them)
    // is dropped by the caller; a request gets this answer.
    throw RpcError{kMethodNotFound, "unknown method '" + method + "'"};
  }
  return nullptr;
}

Json Server::initialize(const Json& params) {
  // A second initialize is an invalid request; the first one sets the flag that lets every other
  // method through.
  if (initialized_) throw RpcError{kInvalidRequest, "the server is already initialized"};
  initialized_ = true;
  const Json item = params.value(
      "/capabilities/textDocument/completion/completionItem"_json_pointer, Json::object());
  // snippetSupport is read only when completionItem is an object; any other shape means plain-text
  // completions.
  snippets_ = item.is_object() && item.value("snippetSupport", false);
  return {{"capabilities", server_capabilities()},
          {"serverInfo", {{"name", "scenario-tool"}, {"version", "1"}}}};
}

OpenDocument& Server::document(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto it = documents_.find(uri);
  // A request about a document that is not open is an invalid-params error.
  if (it == documents_.end()) throw RpcError{kInvalidParams, "'" + uri + "' is not open"};
  return it->second;
}

void Server::did_open(const Json& params) {
  const Json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  OpenDocument doc;
  // A URI that path_of_uri cannot turn into a path is kept as the path itself, so the document is
  // still held.
  doc.path = path_of_uri(uri).value_or(uri);
  doc.version = item.value("version", int64_t{0});
  doc.text = item.at("text").get<std::string>();
  // Reopening a URI replaces the held document; find_pairs then gives it its pair and marks the
  // pair pending when it is new or has changed.
  documents_[uri] = std::move(doc);
  find_pairs();
}

void Server::did_change(const Json& params) {
  OpenDocument& doc = document(params);
  // A change without a version counts one up from the held version.
  doc.version = params.at("textDocument").value("version", doc.version + 1);
  // Changes apply in order, each against the text the previous one left; a change without a range
  // replaces the whole text.
  for (const Json& change : params.at("contentChanges")) {
    std::string text = change.at("text").get<std::string>();
    if (change.contains("range")) {
      replace_range(doc.text, range_from(change["range"]), text);
    } else {
      doc.text = std::move(text);
    }
  }
  // The change only marks the pair; flush builds it, and flush builds only pairs held in pairs_.
  pending_.insert(doc.pair);
}

void Server::did_close(const Json& params, std::vector<Json>& out) {
  documents_.erase(params.at("textDocument").at("uri").get<std::string>());
  find_pairs();
  // A pair with no file left open is forgotten, its diagnostics cleared.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    // A pair that still has an open file is built again, since its closed file is now read from
    // the disk instead of the editor's text.
    const bool open = std::any_of(documents_.begin(), documents_.end(),
                                  [&](const auto& d) { return d.second.pair == it->first; });
    if (open) {
      pending_.insert(it->first);
      ++it;
      continue;
    }
    // Publishing an empty map sends an empty list to every URI published before, which clears them
    // in the editor, before the pair is dropped.
    publish(it->first, {}, out);
    pending_.erase(it->first);
    it = pairs_.erase(it);
  }
}

void Server::find_pairs() {
  std::map<std::string, std::vector<std::string>> folders;
  // Each folder of an open document is listed once.
  for (auto& [uri, doc] : documents_) folders[folder_of(doc.path)];
  for (auto& [folder, names] : folders) {
    names = disk_.list(folder);
    for (auto& [uri, doc] : documents_) {
      // Open documents are added to the listing, so a file not yet on the disk still pairs; sort
      // and unique drop names found both ways.
      if (folder_of(doc.path) == folder) names.push_back(name_of(doc.path));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
  }
  for (auto& [uri, doc] : documents_) {
    std::optional<Pair> pair = pair_of(doc.path, folders[folder_of(doc.path)]);
    if (!pair) continue;
    // A document that moved to another pair, or a pair seen for the first time, is marked for
    // building; an unchanged pair already held is not.
    if (pair != doc.pair || !pairs_.count(*pair)) pending_.insert(*pair);
    doc.pair = *pair;
    // operator[] creates an empty state for a new pair and leaves a known one untouched.
    pairs_[*pair];
  }
}

std::string Server::uri_of(const Pair& pair, Role role) const {
  const std::string path = role == Role::kLine ? pair.line_path() : pair.service_path();
  for (const auto& [uri, doc] : documents_) {
    if (doc.path == path) return uri;  // the editor's own spelling of it
  }
  // A file that is not open is named by the URI made from its path.
  return uri_of_path(path);
}

std::vector<Json> Server::flush() {
  std::vector<Json> out;
  for (const Pair& pair : pending_) {
    // Pairs forgotten since they were marked, because their files were closed, are skipped.
    if (pairs_.count(pair)) build(pair, out);
  }
  pending_.clear();
  return out;
}

PairTexts Server::texts_of(const Pair& pair, std::vector<SourceDiagnostic>& found) const {
  PairTexts texts{pair.folder, pair.name, pair.code, std::nullopt, std::nullopt};
  for (const Role role : {Role::kLine, Role::kService}) {
    // A pair with no code has no service file to look for, so texts.service stays empty.
    if (role == Role::kService && pair.code.empty()) continue;
    const std::string path = role == Role::kLine ? pair.line_path() : pair.service_path();
    std::optional<std::string>& bytes = role == Role::kLine ? texts.line : texts.service;
    auto open = std::find_if(documents_.begin(), documents_.end(),
                             [&](const auto& d) { return d.second.path == path; });
    // A file open in the editor is taken from its text, saved or not; otherwise it is read from
    // the disk, where a FileError becomes an unreadable diagnostic.
    if (open == documents_.end()) {
      try {
        bytes = disk_.read(path);
      } catch (const FileError& e) {
        found.push_back(unreadable(role, e.what()));
      }
      continue;
    }
    // Characters that Windows-1252 cannot hold are reported as diagnostics, and the converted
    // bytes are still built.
    CodePageText text = to_code_page(open->second.text);
    for (SourceDiagnostic& d : unwritable_characters(role, text)) found.push_back(std::move(d));
    bytes = std::move(text.bytes);
  }
  return texts;
}

void Server::build(const Pair& pair, std::vector<Json>& out) {
  std::vector<SourceDiagnostic> found;
  const PairTexts texts = texts_of(pair, found);
  // One unreadable file stops the whole build, and the pair's last build stays as it was.
  if (std::any_of(found.begin(), found.end(), is_unreadable)) return refuse(pair, found, out);
  auto result = std::make_shared<const PairBuild>(build_pair(texts));
  // The shared build is kept so that hover can read it later.
  pairs_[pair].last = result;
  for (SourceDiagnostic& d : diagnostics_of(*result, texts.line ? &*texts.line : nullptr,
                                            texts.service ? &*texts.service : nullptr)) {
    found.push_back(std::move(d));
  }
  // Every file of the pair that exists gets its list, empty or not. What the
  // build says of a missing file is said once, in the words of the pair.
  std::map<std::string, std::vector<SourceDiagnostic>> now;
  const bool line_exists = texts.line.has_value();
  const bool service_exists = texts.service.has_value();
  // An entry is made for each existing file, so it gets a list even when that list is empty, which
  // replaces its old diagnostics.
  if (line_exists) now[uri_of(pair, Role::kLine)];
  if (service_exists) now[uri_of(pair, Role::kService)];
  // With one file missing, only what is said of the present file is kept, led by the
  // missing-partner error. Example: a line file alone keeps its own diagnostics plus that error,
  // and whatever the build said of the absent service file is dropped.
  if (line_exists != service_exists) {
    const Role present = line_exists ? Role::kLine : Role::kService;
    std::erase_if(found, [&](const SourceDiagnostic& d) { return d.place.file != present; });
    found.insert(found.begin(), missing_partner(pair, present));
  }
  for (SourceDiagnostic& d : found) {
    // When neither file exists, every diagnostic is dropped; now stays empty, and publish clears
    // whatever was shown before.
    if (line_exists || service_exists) now[uri_of(pair, d.place.file)].push_back(std::move(d));
  }
  publish(pair, std::move(now), out);
}

void Server::refuse(const Pair& pair, std::vector<SourceDiagnostic>& found,
                    std::vector<Json>& out) {
  // Not built: the other file, open in the editor, says why.
  std::map<std::string, std::vector<SourceDiagnostic>> now;
  // Every file of the pair gets an entry, so earlier build diagnostics vanish and only the refusal
  // is shown.
  for (const Role role : {Role::kLine, Role::kService}) {
    if (role == Role::kService && pair.code.empty()) continue;
    now[uri_of(pair, role)];
  }
  for (SourceDiagnostic& d : found) {
    if (!is_unreadable(d)) continue;
    // Each unreadable file gets its own reason, and its partner gets a note naming it; when both
    // fail, each file gets both.
    const Role other = d.place.file == Role::kLine ? Role::kService : Role::kLine;
    const std::string path = d.place.file == Role::kLine ? pair.line_path() : pair.service_path();
    now[uri_of(pair, other)].push_back(
        unreadable(other, "not built: " + name_of(path) + " beside it cannot be read"));
    now[uri_of(pair, d.place.file)].push_back(std::move(d));
  }
  publish(pair, std::move(now), out);
}

void Server::publish(const Pair& pair, std::map<std::string, std::vector<SourceDiagnostic>> now,
                     std::vector<Json>& out) {
  PairState& state = pairs_[pair];
  // URIs published before but absent now get an empty list, so diagnostics do not linger on a file
  // the pair no longer names.
  for (const auto& [uri, old] : state.published) {
    if (!now.count(uri)) {
      out.push_back(notification("textDocument/publishDiagnostics",
                                 {{"uri", uri}, {"diagnostics", Json::array()}}));
    }
  }
  for (const auto& [uri, list] : now) {
    Json diagnostics = Json::array();
    for (const SourceDiagnostic& d : list) {
      diagnostics.push_back(to_json(d, [&](Role role) { return uri_of(pair, role); }));
    }
    Json params = {{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    auto open = documents_.find(uri);
    // The version is sent only for open documents, and it is their current version.
    if (open != documents_.end()) params["version"] = open->second.version;
    out.push_back(notification("textDocument/publishDiagnostics", std::move(params)));
  }
  // Stored so that code_action can find the fixes of what was last shown, and the next publish
  // knows what to clear.
  state.published = std::move(now);
}

Json Server::document_symbol(const Json& params) {
  const OpenDocument& doc = document(params);
  Json symbols = Json::array();
  const std::optional<Role> role = role_of(name_of(doc.path));
  if (!role) return symbols;
  // The outline is read from the Windows-1252 bytes of the editor's text.
  for (const Symbol& s : outline(*role, to_code_page(doc.text).bytes)) {
    symbols.push_back(to_json(s));
  }
  return symbols;
}

Json Server::code_action(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const Range asked = range_from(params.at("range"));
  const OpenDocument& doc = document(params);
  Json actions = Json::array();
  auto state = pairs_.find(doc.pair);
  // A document with no held pair, or with no list published for its URI, has no actions.
  if (state == pairs_.end()) return actions;
  auto list = state->second.published.find(uri);
  if (list == state->second.published.end()) return actions;
  for (const SourceDiagnostic& d : list->second) {
    // Each fix of each overlapping diagnostic becomes its own quick fix, which edits only this
    // document.
    if (!overlaps(d.place.range, asked)) continue;
    for (const Fix& fix : d.fixes) {
      Json edits = Json::array();
      edits.push_back({{"range", to_json(fix.range)}, {"newText", fix.new_text}});
      Json changes = Json::object();
      changes[uri] = std::move(edits);
      Json fixed = Json::array();
      fixed.push_back(to_json(d, [&](Role role) { return uri_of(doc.pair, role); }));
      actions.push_back({{"title", fix.title},
                         {"kind", "quickfix"},
                         {"isPreferred", true},
                         {"diagnostics", std::move(fixed)},
                         {"edit", {{"changes", std::move(changes)}}}});
    }
  }
  return actions;
}

Server::Tokens Server::tokens_of(const OpenDocument& doc) const {
  Tokens t;
  const std::optional<Role> role = role_of(name_of(doc.path));
  if (!role) return t;
  t.bytes = to_code_page(doc.text).bytes;
  t.tokens = source_tokens(*role, t.bytes);
  return t;
}

Json Server::hover(const Json& params) {
  const OpenDocument& doc = document(params);
  const std::optional<Role> role = role_of(name_of(doc.path));
  if (!role) return nullptr;
  auto state = pairs_.find(doc.pair);
  // Hover also works without a build, and is then given a null build; after a refused build it
  // still sees the last successful one.
  const Build* built =
      (state != pairs_.end() && state->second.last) ? &state->second.last->build : nullptr;
  const std::optional<Hover> found =
      hover_at(*role, to_code_page(doc.text).bytes, position_from(params.at("position")), built);
  if (!found) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", found->markdown}}},
          {"range", to_json(found->range)}};
}

Json Server::completion(const Json& params) {
  const OpenDocument& doc = document(params);
  Json items = Json::array();
  const std::optional<Role> role = role_of(name_of(doc.path));
  if (!role) return items;
  for (const Completion& c :
       completions_at(*role, to_code_page(doc.text).bytes, position_from(params.at("position")))) {
    Json item = {{"label", c.label},
                 {"kind", 14},  // a keyword
                 {"detail", c.detail},
                 {"documentation", {{"kind", "markdown"}, {"value", c.documentation}}},
                 {"filterText", c.label}};
    // Format 2 is a snippet and 1 is plain text, chosen by what the editor announced at
    // initialize.
    item["insertTextFormat"] = snippets_ ? 2 : 1;
    // The edit replaces c.replace with the snippet or the plain form, to match the format.
    item["textEdit"] = {{"range", to_json(c.replace)},
                        {"newText", snippets_ ? c.snippet : c.plain}};
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace brevanto::lsp
