#pragma once

// Installs into StartHooks the start-up's steps that follow the splash screen's first frame
// (AppStartup::runAfterFirstFrame: the database opened on a thread of its own, then the sync
// work, whose activity-log upload is waited for as before the first decision). The splash's first
// frame begins them, once; the splash's start waits for their end before it reads or decides
// anything. main installs it after the steps before the first screen
// (AppStartup::runUntilFirstScreen); a later install starts afresh.
void installFirstFrameStart();
