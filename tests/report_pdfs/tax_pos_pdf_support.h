#pragma once

// What the tests of the sale return, profit and loss, GST, expense and point-of-sale report
// pages share: a company, the layout through the frame's descriptor table, the block lookups and
// the real file read back with the poppler tools.

#include "generated/app_localizations.h"
#include "pdf_designs/kit/pdf_document.h"
#include "services/reports/report_pdf_frame.h"
#include "support/temp_app_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tax_pos_pdf {

inline const report_pdf::ReportTheme kTheme{QColor(0x22, 0x57, 0xBF), QColor(0xF5, 0xF8, 0xFF)};

inline CompanyModel company()
{
    CompanyModel c;
    c.id = QStringLiteral("c1");
    c.businessName = QStringLiteral("Shree Ganesh Traders");
    c.location = QStringLiteral("12 Station Road, Surat");
    c.phoneNo = QStringLiteral("9876543210");
    c.gstin = QStringLiteral("24ABCDE1234F1Z5");
    return c;
}

inline QDateTime day(int d)
{
    return QDateTime(QDate(2026, 4, d), QTime(10, 30));
}

template <typename Source>
reports::ReportDocument document(ReportType type, Source source)
{
    reports::ReportDocument d;
    d.type = type;
    d.from = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    d.to = QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59));
    d.source = std::move(source);
    return d;
}

inline pdfkit::PagedDocument laid(const reports::ReportDocument& d, const report_pdf::ReportTheme& theme = kTheme)
{
    auto paged = reports::ReportPdfWriter::layout(company(), d, QStringLiteral("Gujarat"), theme);
    if (!paged)
        throw std::runtime_error("no design for the document");
    return *paged;
}

inline pdfkit::BlockPtr named(const pdfkit::PagedDocument& doc, const QString& name)
{
    for (const auto& b : doc.blocks)
        if (auto f = pdfkit::findNamed(b, name))
            return f;
    return nullptr;
}

inline std::shared_ptr<pdfkit::TableBlock> tableNamed(const pdfkit::PagedDocument& doc, const QString& name = QStringLiteral("reportTable"))
{
    return std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, name));
}

inline QStringList allTextsOf(const pdfkit::PagedDocument& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount; ++p)
        out << doc.textsOnPage(p);
    return out;
}

// Each row's cells as texts (a cell's lines joined by "|"), header rows included.
inline std::vector<QStringList> rowTexts(const std::shared_ptr<pdfkit::TableBlock>& table)
{
    std::vector<QStringList> out;
    if (!table)
        return out;
    for (const auto& row : table->rows()) {
        QStringList cells;
        for (const auto& c : row.cells)
            cells << pdfkit::allTexts(c.block).join(QLatin1Char('|'));
        out.push_back(cells);
    }
    return out;
}

inline const pdfkit::TextBlock* textBlock(const pdfkit::BlockPtr& root, const QString& text)
{
    for (const auto& b : pdfkit::findKind(root, QStringLiteral("text")))
        if (b->text() == text)
            return static_cast<const pdfkit::TextBlock*>(b.get());
    return nullptr;
}

// The figures of a summary box: label and value of each, in order.
inline QStringList figures(const pdfkit::BlockPtr& summary)
{
    QStringList out;
    std::function<void(const pdfkit::BlockPtr&)> walk = [&](const pdfkit::BlockPtr& b) {
        if (!b)
            return;
        if (b->name == QLatin1String("summaryItem")) {
            out << pdfkit::allTexts(b);
            return;
        }
        for (const auto& c : b->children())
            walk(c);
    };
    walk(summary);
    return out;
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

inline QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return p.readAllStandardOutput();
}

// The document rendered to a real file in `folder`; ORVANE_REPORT_PDF_OUT keeps a copy to look at.
inline QString renderedFile(const reports::ReportDocument& d, const QString& folder, const QString& name)
{
    reports::ReportPdfWriter writer(nullptr);
    const QByteArray bytes = writer.render(company(), d, reports::ReportFileFormat::pdf);
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
    f.close();
    if (const QString out = qEnvironmentVariable("ORVANE_REPORT_PDF_OUT"); !out.isEmpty()) {
        QFile::remove(QDir(out).filePath(name));
        QFile::copy(f.fileName(), QDir(out).filePath(name));
    }
    return f.fileName();
}

inline QString pdfText(const QString& file, int firstPage = 0, int lastPage = 0)
{
    QStringList args;
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << QStringLiteral("-layout") << file << QStringLiteral("-");
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args));
}

inline int pdfPages(const QString& file)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {file}));
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class TaxPosPdfTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    void TearDown() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    TempAppFolders folders;
};

} // namespace tax_pos_pdf
