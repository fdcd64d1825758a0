#pragma once

class ServiceLocator;

// The invoice document services: the shared template-settings holder (reset at logout and at a
// company switch), the PDF document service and a new PDF state holder per request. Needs the
// master-data and transaction registrations.
void registerPdfServices(ServiceLocator& locator);
