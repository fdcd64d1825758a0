#pragma once

class Migrator;

// Creates the access tables and gives `users` its `user_type` (the step to schema version 34).
void migrateV33toV34(Migrator& migrator);
