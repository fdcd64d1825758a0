#pragma once

#include "pdf_designs/bill_ui/invoice_context.h"

#include <QDate>

#include <vector>

// The dairy collection card ("theme3"): one party's month of up to five dairy items, a row per
// day, monthly totals, a price summary, terms and two signature lines.
class MilkCollectionCardTheme {
public:
    static std::vector<pdfkit::BlockPtr> dataContain(const InvoiceContext& ctx);

    // The card month from "dd/MM/yyyy"; the current date when the text is not three numbers.
    static QDate parseOrderDate(const QString& orderDate);
    static int daysInMonth(const QDate& date);
    // 12 for a whole number, else two decimals (12.50).
    static QString formatQuantity(double value);
    static QString monthlyQuantityForItem(const PdfDocumentData& d, int day, const QString& itemName);
    static QString monthlyTotalForItem(const PdfDocumentData& d, const QString& itemName);
    static QString getTermsText(const PdfDocumentData& d, const PdfTemplateSettingsData* settings);
    // Five slots: the trimmed names, blank where there is none.
    static QStringList itemSlots(const QStringList& names);
};
