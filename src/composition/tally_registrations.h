#pragma once

class ServiceLocator;

// The Tally export: one ExportRepository for the process, a new ExportCubit each time one is asked for.
void registerTallyExportServices(ServiceLocator& locator);
