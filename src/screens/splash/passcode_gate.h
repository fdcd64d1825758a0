#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// The passcode gate before the dashboard and before protected actions.
class PasscodeGate {
public:
    // True at once when the passcode setting is off (or `context` is gone); otherwise opens the
    // passcode dialog (no close button when `isSplash`) and answers whether the user passed.
    // With the setting on but no passcode entry in this build it answers false.
    static QCoro::Task<bool> isPasscodeEnabled(QWidget* context, bool isSplash = false);
};
