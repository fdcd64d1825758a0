#pragma once

#include "models/pdf/pdf_document_data.h"
#include "services/printing/thermal_receipt.h"

// What the receipt prints of a document's printable data: the bill-to block is the party's
// name, mobile number, billing address and state (those not empty, one a line), the bill number
// without "#", the tax of the lines as stored on them and the additional charges with their tax.
ThermalReceiptInput receiptInputOf(const PdfDocumentData& document);

struct PdfTemplateSettingsData;
// The thermal fields of a kind's template settings record.
ThermalReceiptSettings receiptSettingsOf(const PdfTemplateSettingsData& settings);
