#pragma once

#include <functional>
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
    // The change stream: `onChange` is called at once with the current answer and then with every
    // change (the platform's reachability, or the tests' override), on the UI thread. Gives the
    // number that ends the subscription. Without a back-end only the first answer comes.
    static int listen(std::function<void(bool online)> onChange);
    static void unlisten(int subscription);
};
