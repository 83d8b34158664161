/*
 * Converts the server's positions, ranges, diagnostics and outline symbols to the protocol's JSON
 * objects and back, and wraps results, errors and notifications in JSON-RPC 2.0 envelopes. A
 * diagnostic names its related places through a caller-given function, so one list can point at
 * either source of a pair.
 */
#include "lsp/protocol.h"

namespace brevanto::lsp {

Json to_json(const Position& p) {
  return {{"line", p.line}, {"character", p.character}};
}

Json to_json(const Range& r) {
  return {{"start", to_json(r.start)}, {"end", to_json(r.end)}};
}

Position position_from(const Json& j) {
  // Both keys are required: `at` throws on a missing key and `get` on a value that is not an
  // integer, and the server's handler turns those exceptions into an invalid-params answer.
  return {j.at("line").get<int64_t>(), j.at("character").get<int64_t>()};
}

Range range_from(const Json& j) {
  return {position_from(j.at("start")), position_from(j.at("end"))};
}

Json to_json(const SourceDiagnostic& d, const std::function<std::string(Role)>& uri_of) {
  Json out = {{"range", to_json(d.place.range)},
              {"severity", static_cast<int>(d.severity)},
              {"source", "scenario-tool"},
              {"message", d.message}};
  // The code is a variant; whichever alternative it holds, number or string, becomes the JSON
  // value of `code` as it is.
  std::visit([&](const auto& code) { out["code"] = code; }, d.code);
  // The relatedInformation key is left out when nothing is related, rather than sent as an empty
  // array.
  if (!d.related.empty()) {
    Json related = Json::array();
    for (const RelatedPlace& r : d.related) {
      related.push_back(
          {{"location", {{"uri", uri_of(r.place.file)}, {"range", to_json(r.place.range)}}},
           {"message", r.message}});
    }
    out["relatedInformation"] = std::move(related);
  }
  return out;
}

Json to_json(const Symbol& s) {
  Json out = {{"name", s.name},
              {"detail", s.detail},
              {"kind", static_cast<int>(s.kind)},
              {"range", to_json(s.range)},
              {"selectionRange", to_json(s.selection)}};
  // Children recurse, so a nested outline becomes nested JSON; a leaf has no children key.
  if (!s.children.empty()) {
    Json children = Json::array();
    for (const Symbol& child : s.children) children.push_back(to_json(child));
    out["children"] = std::move(children);
  }
  return out;
}

Json response(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json error_response(const Json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification(const std::string& method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace brevanto::lsp
