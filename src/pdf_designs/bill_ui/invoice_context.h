#pragma once

#include "models/pdf/item_table_column_config.h"
#include "models/pdf/pdf_document_data.h"
#include "models/pdf/pdf_template_models.h"
#include "pdf_designs/kit/pdf_blocks.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The company's first bank account as the invoice prints it.
struct PdfBankDetails {
    QString bankName;            // the account's name
    bool printBankDetails = false;
    bool printUpiQrCode = false;
    QString accountHolderName;   // the company name when the account has none
    bool hasAccountHolderName = false;
    QString accountNumber;
    QString ifscCode;
    QString upiId;
};

// Everything a layout reads besides the document: settings (null = show everything), kind, text
// scale, company-name size, item-table columns, bank details and the logo already loaded.
struct InvoiceContext {
    PdfDocumentData data;
    std::optional<PdfTemplateSettingsData> settingsValue;
    DocumentKind kind = DocumentKind::saleBill;
    double scale = 1.0;
    double companyNameSize = 14;
    ItemTableConfig itemTableConfig = ItemTableConfig::defaultConfig();
    std::optional<PdfBankDetails> bank;
    QImage logo;
    // Dairy-card item names (theme 3).
    QStringList milkItemNames;

    const PdfTemplateSettingsData* settings() const { return settingsValue ? &*settingsValue : nullptr; }
    // A switch of the settings; absent settings show everything.
    bool on(bool PdfTemplateSettingsData::*flag) const { return !settingsValue || (*settingsValue).*flag; }
};

// Titles of the document kinds on the invoice pages.
class BillCommonUsage {
public:
    static QString headerTitle(DocumentKind kind);
    static QString billNoTitle(DocumentKind kind);
    static QString orderDetailTitle(DocumentKind kind);
    static QString customerLable(DocumentKind kind);
    static QString cutomerOrSupplierTitle(DocumentKind kind);
};

namespace invoice_text {
// "₹1,23,456.50".
QString amount(double v);
// "18.00%".
QString percent(double v);
// The place of supply printed for the kind: the billing state on sales, the company's state on purchases.
QString placeOfSupply(const InvoiceContext& ctx);
// The billing address lines without the party's name, mobile and GSTIN lines, joined by ", ".
QString billingLine(const PdfDocumentData& d);
// The UPI payment link of the QR codes: id and payee name percent-encoded, the balance when due.
QString upiLink(const QString& upiId, const QString& payeeName, double amount);
// Effective texts: the document's, else the settings' default.
QString referenceNotes(const InvoiceContext& ctx);
QString advancePaymentNote(const InvoiceContext& ctx);
QString terms(const InvoiceContext& ctx);
// "Jan 5, 2025" for an ISO date text, else the text unchanged.
QString groupDateText(const QString& iso);
// True when some item's `field` (a tax amount) is above zero.
bool anyItem(const PdfDocumentData& d, double PdfOrderItem::*field);
// The quotation notes a page prints: each text with whether it shows (the advance payment note
// only on a quotation document, each only when switched on and not empty).
struct QuotationNotes {
    QString advance;
    QString reference;
    bool showAdvance = false;
    bool showReference = false;
};
QuotationNotes quotationNotes(const InvoiceContext& ctx);
// The document's additional charges: their amounts and their tax, each summed.
struct ChargeSums {
    double amount = 0;
    double tax = 0;
};
ChargeSums chargeSums(const PdfDocumentData& d);
} // namespace invoice_text

namespace invoice_blocks {
// A text style of `size` points at the context's text scale.
inline pdfkit::TextStyle scaledText(const InvoiceContext& ctx, double size, bool bold = false)
{
    pdfkit::TextStyle s;
    s.size = size * ctx.scale;
    s.bold = bold;
    return s;
}
// A table row of `cells`, filled with `fill` when it is valid; a header row repeats on each page.
pdfkit::TableBlock::Row row(std::vector<pdfkit::BlockPtr> cells, QColor fill = QColor(), bool header = false);
// The table of the document's payments: `title` over the column heads, a row a payment and the
// total, each cell made by `cell` (its text, alignment and boldness), the head and total rows
// filled with `fill`.
pdfkit::BlockPtr paymentTransactionsTable(const InvoiceContext& ctx, pdfkit::BlockPtr title,
                                          const std::function<pdfkit::BlockPtr(const QString&, pdfkit::Align, bool)>& cell, QColor fill);

// The rows that open the item table's date groups: a group's date stands under the item name
// (else the first column), the sum of its lines' totals under the line total (else the last).
class ItemGroupRows {
public:
    ItemGroupRows(const PdfDocumentData& d, const QStringList& keys);
    // The cells of the row opening `group`, each made by `cell` (its text, alignment and
    // boldness); the other columns are empty.
    std::vector<pdfkit::BlockPtr> cells(const QString& group,
                                        const std::function<pdfkit::BlockPtr(const QString&, pdfkit::Align, bool)>& cell) const;

private:
    std::map<QString, double> m_sums;
    int m_columns = 0;
    int m_nameColumn = 0;
    int m_amountColumn = 0;
};
} // namespace invoice_blocks
