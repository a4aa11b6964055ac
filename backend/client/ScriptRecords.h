#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace backend {

enum class ScriptRevisionSelection { Live, Specific };

// A server script call: the script's name and its argument map, sent as a JSON object in the map's
// order (strings, integers, booleans, string lists). A constructor, not an aggregate: see
// AccountRecords.h.
struct ExecuteScriptRequest {
  ExecuteScriptRequest() = default;
  ExecuteScriptRequest(std::string name, nlohmann::ordered_json parameter = nlohmann::ordered_json::object(),
                       bool serverEvents = true, ScriptRevisionSelection selection = ScriptRevisionSelection::Live,
                       int revision = 0)
      : functionName(std::move(name)),
        functionParameter(std::move(parameter)),
        generateServerEvents(serverEvents),
        revisionSelection(selection),
        specificRevision(revision) {}

  std::string functionName;
  nlohmann::ordered_json functionParameter = nlohmann::ordered_json::object();
  bool generateServerEvents = true;
  ScriptRevisionSelection revisionSelection = ScriptRevisionSelection::Live;
  int specificRevision = 0;  // with ScriptRevisionSelection::Specific
};

// A script that failed on the server: it produced no function result.
struct ScriptExecutionError {
  std::string name;
  std::string message;
};

struct ExecuteScriptResult {
  std::string functionName;
  int revision = 0;
  std::optional<nlohmann::json> functionResult;  // none when the script gave none
  std::optional<ScriptExecutionError> error;

  // The function result as JSON text; empty when there is none.
  std::string FunctionResultText() const { return functionResult ? functionResult->dump() : std::string(); }
};

}  // namespace backend
