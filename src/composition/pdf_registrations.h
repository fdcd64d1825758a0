#pragma once

#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"

class ServiceLocator;

// The invoice document services: the shared template-settings holder (reset at logout and at a
// company switch), the PDF document service, the printable-data reader and a new PDF state holder
// per request. Needs the master-data and transaction registrations.
void registerPdfServices(ServiceLocator& locator);

// What the printable-data reader and the PDF document service read through, from what `locator`
// holds now; a store it does not hold is left empty (the services read it as a failed read).
PdfDataConverter::Stores pdfConverterStores(ServiceLocator& locator);
PdfRepository::Parts pdfRepositoryParts(ServiceLocator& locator);
