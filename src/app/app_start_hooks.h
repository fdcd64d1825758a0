#pragma once

// Installs the program's network check (NetworkHelper::isOnline) and its pull holder
// (MasterDataPullAdapter over a MasterDataSyncCubit from the registry) into StartHooks. main calls
// it once at start-up; tests that rely on the default hooks never install it.
void installAppStartHooks();
