#pragma once
// The protocol's JSON shapes of the server's own data, and its error codes.
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/diagnostics.h"
#include "lsp/outline.h"
#include "lsp/text.h"

namespace brevanto::lsp {

using Json = nlohmann::json;

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

Json to_json(const Position& p);
Json to_json(const Range& r);
Position position_from(const Json& j);  // throws Json's exceptions on a wrong shape
Range range_from(const Json& j);

// A diagnostic of the protocol; `uri_of` gives the URI of either source.
Json to_json(const SourceDiagnostic& d, const std::function<std::string(Role)>& uri_of);
Json to_json(const Symbol& s);

Json response(const Json& id, Json result);
Json error_response(const Json& id, int code, const std::string& message);
Json notification(const std::string& method, Json params);

}  // namespace brevanto::lsp
