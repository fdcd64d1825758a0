#pragma once

class Migrator;

// Adds `payment_transaction_id` to `transaction_payments` (the step to schema version 23).
void migrateV22toV23(Migrator& migrator);
