#pragma once

class Migrator;

// Adds the note and terms columns of sales and purchases (the step to schema version 37).
void migrateV36toV37(Migrator& migrator);
