#pragma once

class Migrator;

// Adds `reference_notes` to `purchases` (the step to schema version 41).
void migrateV40toV41(Migrator& migrator);
