#pragma once

class Migrator;

// The point-of-sale step: the walk-in flag, the POS marks of sales and the two POS tables (the step to schema version 35).
void migrateV34toV35(Migrator& migrator);
