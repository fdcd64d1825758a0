#pragma once

class Migrator;

// Creates `purchases` and `purchase_items`; adds `financial_year_id` to `transactions` (the step to schema version 16).
void migrateV15toV16(Migrator& migrator);
