/*
 * LspFixture runs a Server over an in-memory disk and sends it the JSON-RPC messages an editor
 * would. `disk` maps paths to file bytes and `unreadable` maps paths to the reason their read
 * fails. server_disk() wraps both maps in a Disk whose lambdas capture `this`, so each read sees
 * the maps as they are at that moment and a test may edit them after construction. Both maps are
 * declared before `server`, so they exist before the Server receives that Disk. The helpers number
 * requests from `next_id`, and published() keeps only the diagnostics that the next flush yields.
 */
#pragma once
// A server over a disk held in memory, and the messages an editor sends it.
#include <map>
#include <string>

#include "crlf.h"
#include "lsp/server.h"
#include "platform/file_system.h"
#include "sources/embedded_scenario.h"

namespace brevanto::lsp {

inline const std::string kFolder = "/scenario";
// The two URIs name the same files as the two keys of `disk`, so a document opened by URI and the
// file read from the disk are the same file.
inline const std::string kLineUri = "file:///scenario/Brevanto_linea.txt";
inline const std::string kServiceUri = "file:///scenario/Brevanto_L47100-.txt";

struct LspFixture {
  // Both files start in CRLF form. A test may overwrite or clear entries before calling
  // initialize().
  std::map<std::string, std::string> disk = {
      {kFolder + "/Brevanto_linea.txt", crlf(embedded::linea)},
      {kFolder + "/Brevanto_L47100-.txt", crlf(embedded::treno)},
  };
  // Files that are there but cannot be read, and why.
  std::map<std::string, std::string> unreadable;
  Disk server_disk() {
    return Disk{[this](const std::string& path) -> std::optional<std::string> {
                  // `unreadable` is checked before `disk`, so a path in both throws. Because
                  // count() has already matched, operator[] never inserts here.
                  if (unreadable.count(path)) throw FileError("read", path, unreadable[path]);
                  auto it = disk.find(path);
                  // A path in neither map reads as absent rather than as an error.
                  if (it == disk.end()) return std::nullopt;
                  return it->second;
                },
                [this](const std::string& folder) {
                  // Only `disk` is listed. A path that is only in `unreadable` is never offered,
                  // while one in both is offered and then throws when it is read.
                  std::vector<std::string> names;
                  for (const auto& [path, bytes] : disk) {
                    if (folder_of(path) == folder) names.push_back(name_of(path));
                  }
                  return names;
                }};
  }
  Server server{server_disk()};
  // Only requests take an id from here, and each one takes the next number. Notifications carry no
  // id.
  int next_id = 1;

  // Returns every message that handle() produced for this one message, which can include
  // notifications sent ahead of the response.
  std::vector<Json> send(const Json& message) { return server.handle(message.dump()); }
  Json request(const std::string& method, Json params = Json::object()) {
    std::vector<Json> out =
        send({{"jsonrpc", "2.0"}, {"id", next_id++}, {"method", method}, {"params", params}});
    // The response is taken as the last message. If nothing came back, a null Json is returned.
    return out.empty() ? Json() : out.back();
  }
  std::vector<Json> notify(const std::string& method, Json params) {
    return send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // The `initialized` notification has to follow the initialize request. Until initialize is
  // received, requests are refused.
  void initialize() {
    request("initialize", {{"capabilities", Json::object()}});
    notify("initialized", Json::object());
  }
  void open(const std::string& uri, const std::string& text, int version = 1) {
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "scenario"}, {"version", version}, {"text", text}}}});
  }
  void change(const std::string& uri, int version, Json changes) {
    notify("textDocument/didChange",
           {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
  }
  // The diagnostics published by the next flush, by URI.
  std::map<std::string, Json> published() {
    std::map<std::string, Json> out;
    // flush() hands over the messages that are still pending. Log messages and anything else that
    // is not publishDiagnostics are dropped.
    for (const Json& m : server.flush()) {
      if (m.value("method", "") == "textDocument/publishDiagnostics") {
        // A later message for the same URI replaces an earlier one, so each URI keeps the latest
        // set.
        out[m["params"]["uri"]] = m["params"];
      }
    }
    return out;
  }
};

}  // namespace brevanto::lsp
