#pragma once

class Migrator;

// Adds `prefix_id` to `transactions` (the step to schema version 27).
void migrateV26toV27(Migrator& migrator);
