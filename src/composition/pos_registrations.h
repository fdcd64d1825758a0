#pragma once

class ServiceLocator;

// The point of sale: the terminal and session repositories and the session service (singletons),
// the catalogue, account and walk-in customer queries, the POS state holders (factories: every
// POS tab, selection screen and picker has its own), the sync types "pos_terminal",
// "pos_terminal_update", "delete_pos_terminal" and "terminal_session", and the pull lists
// "posTerminalUpdated" and "posTerminalSessionUpdate". Needs the database, sync, master-data and
// transaction registrations.
void registerPosServices(ServiceLocator& locator);
