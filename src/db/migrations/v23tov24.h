#pragma once

class Migrator;

// Creates `sales` and `sale_items`; adds `sale_id` to `transactions` (the step to schema version 24).
void migrateV23toV24(Migrator& migrator);
