#pragma once

#include <nlohmann/json.hpp>

// What a driver command that chooses its own exit code answers: the code (0 done; 1 refused or
// failed; 2 a wrong invocation, the default) and the JSON it prints.
struct CommandOutputJson {
    int exitCode = 2;
    nlohmann::ordered_json json;
};
