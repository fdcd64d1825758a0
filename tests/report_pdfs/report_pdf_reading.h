#pragma once

// How the report page tests read what a design laid out: the blocks by name, the tables' cells as
// texts, a text's colour, and the real file read back with the poppler tools. Each test keeps its
// own company and documents, since what they hold is what its assertions check.

#include "generated/app_localizations.h"
#include "pdf_designs/kit/pdf_document.h"
#include "services/reports/report_pdf_frame.h"
#include "support/report_tool.h"
#include "support/temp_app_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace report_pdf_reading {

using reports::ReportDocument;
using reports::ReportPdfWriter;

inline const report_pdf::ReportTheme kTheme{QColor(0x22, 0x57, 0xBF), QColor(0xF5, 0xF8, 0xFF)};

// The lines of the letterhead a test's assertions read; a line not given stays unset.
struct Letterhead {
    std::optional<QString> gstin;
    std::optional<QString> location;
    std::optional<QString> phoneNo;
    std::optional<QString> email;
};

// The company the report pages are laid out for, with its id and name and the letterhead lines
// each test names.
inline CompanyModel shreeGanesh(const Letterhead& lines = {})
{
    CompanyModel c{.id = QStringLiteral("c1"), .businessName = QStringLiteral("Shree Ganesh Traders"), .gstin = lines.gstin,
                   .location = lines.location, .phoneNo = lines.phoneNo, .email = lines.email};
    return c;
}

// The report page tests' base: the pages in English, English again after each test (a test may
// switch the language), and folders of the test's own for the files it writes.
class ReportPagesTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    void TearDown() override { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    TempAppFolders folders;
};

// The document laid out for `company` in Gujarat, or an exception when no design takes it.
inline pdfkit::PagedDocument laidFor(const CompanyModel& company, const reports::ReportDocument& d,
                                     const report_pdf::ReportTheme& theme = kTheme, const QString& state = QStringLiteral("Gujarat"))
{
    auto paged = reports::ReportPdfWriter::layout(company, d, state, theme);
    if (!paged)
        throw std::runtime_error("no design for the document");
    return *paged;
}

// A report of April 2026 over the rows given.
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

inline QStringList allTextsOf(const pdfkit::PagedDocument& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount; ++p)
        out << doc.textsOnPage(p);
    return out;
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

// Every page block of that name that is a table, in page order (a long table is laid out as one
// piece a page).
inline std::vector<std::shared_ptr<pdfkit::TableBlock>> tablesNamed(const pdfkit::PagedDocument& doc, const QString& name)
{
    std::vector<std::shared_ptr<pdfkit::TableBlock>> out;
    for (const auto& b : doc.blocks)
        if (b->name == name)
            out.push_back(std::static_pointer_cast<pdfkit::TableBlock>(b));
    return out;
}

// Each row's cells as texts (a cell's lines joined by "|"), header rows left out unless asked for.
inline std::vector<QStringList> cellTexts(const pdfkit::TableBlock& table, bool withHeaders)
{
    std::vector<QStringList> out;
    for (const auto& row : table.rows()) {
        if (row.header && !withHeaders)
            continue;
        QStringList cells;
        for (const auto& c : row.cells)
            cells << pdfkit::allTexts(c.block).join(QLatin1Char('|'));
        out.push_back(cells);
    }
    return out;
}

inline std::vector<QStringList> bodyTexts(const pdfkit::TableBlock& table)
{
    return cellTexts(table, false);
}

inline std::vector<QStringList> rowTexts(const std::shared_ptr<pdfkit::TableBlock>& table)
{
    return table ? cellTexts(*table, true) : std::vector<QStringList>{};
}

inline const pdfkit::TextBlock* textBlock(const pdfkit::BlockPtr& root, const QString& text)
{
    for (const auto& b : pdfkit::findKind(root, QStringLiteral("text")))
        if (b->text() == text)
            return static_cast<const pdfkit::TextBlock*>(b.get());
    return nullptr;
}

inline QColor colourOf(const pdfkit::BlockPtr& root, const QString& text)
{
    const pdfkit::TextBlock* t = textBlock(root, text);
    return t ? t->style().color : QColor();
}

// The kinds of the page blocks from the column headers on ("columnHeaders", "piece", "break").
inline QStringList tableSequence(const pdfkit::PagedDocument& doc)
{
    QStringList out;
    bool started = false;
    for (const auto& b : doc.blocks) {
        const QString what = b->kind() == QStringLiteral("break") ? QStringLiteral("break") : b->name;
        if (what == QStringLiteral("columnHeaders"))
            started = true;
        if (started && (what == QStringLiteral("columnHeaders") || what == QStringLiteral("piece") || what == QStringLiteral("break")))
            out << what;
    }
    return out;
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

using report_tool::runTool;

using report_tool::PdfLayout;
using report_tool::pdfFontLines;
using report_tool::pdfInfo;
using report_tool::pdfText;

// Every font of the PDF file is embedded (pdffonts says "yes" under emb); a file without fonts
// fails.
inline void expectFontsEmbedded(const QString& file)
{
    const QStringList fontLines = pdfFontLines(file);
    ASSERT_FALSE(fontLines.isEmpty());
    for (const QString& line : fontLines)
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))) << line.toStdString();
}

// What qpdf --check says of a PDF file.
inline QString qpdfCheck(const QString& file)
{
    return QString::fromUtf8(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}));
}

// `bytes` written to a real file `name` in `folder`, its path returned (an exception when it
// cannot be written). ORVANE_REPORT_PDF_OUT names a folder that keeps a copy to look at, under
// `keptAs` where given.
inline QString writtenFile(const QString& folder, const QString& name, const QByteArray& bytes, const QString& keptAs = QString())
{
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
    f.close();
    if (const QString out = qEnvironmentVariable("ORVANE_REPORT_PDF_OUT"); !out.isEmpty()) {
        const QString copy = QDir(out).filePath(keptAs.isEmpty() ? name : keptAs);
        QFile::remove(copy);
        QFile::copy(f.fileName(), copy);
    }
    return f.fileName();
}

// The document rendered as a PDF by the report writer into a real file (see writtenFile).
inline QString renderedPdf(const CompanyModel& company, const reports::ReportDocument& d, const QString& folder, const QString& name,
                           const QString& keptAs = QString())
{
    return writtenFile(folder, name, reports::ReportPdfWriter(nullptr).render(company, d, reports::ReportFileFormat::pdf), keptAs);
}

// A document to render into a file of its own, and texts the file's text holds.
struct FileReadBack {
    const char* file;
    reports::ReportDocument doc;
    QStringList texts;
};

// Each document rendered for `company` into `folder` (see renderedPdf) reads back with its texts;
// `alsoCheck`, where given, is asked of each file too.
inline void expectFilesReadBack(const CompanyModel& company, const std::vector<FileReadBack>& files, const QString& folder,
                                const std::function<void(const QString& file)>& alsoCheck = {})
{
    for (const FileReadBack& f : files) {
        SCOPED_TRACE(f.file);
        const QString file = renderedPdf(company, f.doc, folder, QString::fromLatin1(f.file));
        const QString text = pdfText(file);
        for (const QString& t : f.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        if (alsoCheck)
            alsoCheck(file);
    }
}

inline int pdfPages(const QString& file)
{
    const QString info = pdfInfo(file);
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace report_pdf_reading
