#pragma once

#include <QString>

// The prefix of the log message written for a toolkit error.
inline const QString kQtErrorPrefix = QStringLiteral("[QtError] Toolkit error, stack: ");

// Routes Qt's critical and fatal messages to the process-wide logger at error level (so into the
// daily log file) as kQtErrorPrefix followed by the stack of the report ("null" when none), then
// lets the previously installed handler print the full report. Other messages go straight to the
// previous handler. Installing twice keeps one hook.
void installQtErrorHook();
// Restores the handler that was there before installQtErrorHook (tests).
void uninstallQtErrorHook();
