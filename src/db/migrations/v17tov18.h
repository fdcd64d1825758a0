#pragma once

class Migrator;

// Adds `purchase_id` and `transaction_date` to `transactions` (the step to schema version 18).
void migrateV17toV18(Migrator& migrator);
