#pragma once

class Migrator;

// Adds `description` to `items`, creates `business_categories`, adds `business_name` and `email` to `parties` (the step to schema version 32).
void migrateV31toV32(Migrator& migrator);
