#pragma once

class Migrator;

// Adds `pin` to `users` (the step to schema version 14).
void migrateV13toV14(Migrator& migrator);
