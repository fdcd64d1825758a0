#pragma once

#include <functional>

// Ends the program with `code` at once: every event loop stops and the process leaves main with
// that code. Tests install their own handler to observe the request instead.
void exitProcess(int code);
bool exitRequested();
void setExitHandlerForTests(std::function<void(int)> handler);
