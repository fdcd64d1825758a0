#pragma once

class Migrator;

// Creates `template_settings` (the step to schema version 31).
void migrateV30toV31(Migrator& migrator);
