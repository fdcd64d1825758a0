#pragma once

class Migrator;

// Adds `group_date` to `sale_items` (the step to schema version 42).
void migrateV41toV42(Migrator& migrator);
