#pragma once

class Migrator;

// Adds `is_synced` to `purchases` and `purchase_items` (the step to schema version 26).
void migrateV25toV26(Migrator& migrator);
