#pragma once

class Migrator;

// Replaces `transaction_date` of `stock_transaction` by its current definition, keeping the dates (the step to schema version 5).
void migrateV4toV5(Migrator& migrator);
