#pragma once

// What the tests of the sale return, profit and loss, GST, expense and point-of-sale report
// pages share: a company, the layout through the frame's descriptor table, the block lookups and
// the real file read back with the poppler tools.

#include "generated/app_localizations.h"
#include "pdf_designs/kit/pdf_document.h"
#include "report_pdf_reading.h"
#include "services/reports/report_pdf_frame.h"
#include "support/temp_app_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tax_pos_pdf {

using namespace report_pdf_reading;

inline CompanyModel company()
{
    return shreeGanesh({.gstin = QStringLiteral("24ABCDE1234F1Z5"),
                        .location = QStringLiteral("12 Station Road, Surat"),
                        .phoneNo = QStringLiteral("9876543210")});
}

inline QDateTime day(int d)
{
    return QDateTime(QDate(2026, 4, d), QTime(10, 30));
}

inline pdfkit::PagedDocument laid(const reports::ReportDocument& d, const report_pdf::ReportTheme& theme = kTheme)
{
    return laidFor(company(), d, theme);
}

// Whether every body cell of the column shows its text on one line at the table's widths.
inline bool columnOnOneLine(const pdfkit::TableBlock& table, size_t column, double width)
{
    const auto widths = table.columnWidths(width);
    for (const auto& row : table.rows()) {
        if (row.header || column >= row.cells.size())
            continue;
        const auto& cell = row.cells[column].block;
        if (cell->heightFor(widths[column]) > cell->heightFor(10000) + 0.01)
            return false;
    }
    return true;
}

// The document rendered to a real file in `folder`; ORVANE_REPORT_PDF_OUT keeps a copy to look at.
inline QString renderedFile(const reports::ReportDocument& d, const QString& folder, const QString& name)
{
    return renderedPdf(company(), d, folder, name);
}

class TaxPosPdfTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    void TearDown() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    TempAppFolders folders;
};

} // namespace tax_pos_pdf
