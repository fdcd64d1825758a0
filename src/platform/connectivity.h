#pragma once

#include <optional>

// Whether the device has a network connection, as the platform reports it.
class NetworkHelper {
public:
    // False only when the platform reports no connection at all; true when it reports any
    // connection and also when it cannot tell (no network-information back-end, reachability
    // unknown), so that a missing back-end never locks the user out of online features.
    static bool isOnline();
    // Forces the answer (tests); std::nullopt returns to the platform's answer.
    static void setOverrideForTests(std::optional<bool> online);
};
