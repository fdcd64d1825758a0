#include "pdf_fixture.h"
#include "report_pdfs/report_pdf_reading.h"

#include "models/reports_model/invoice_report_row.h"
#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_pdf_frame.h"
#include "support/report_tool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextLayout>

// What a reader copies or searches out of a written PDF: the party names in Gujarati, Hindi and
// Marathi come back as the words that were typed (conjuncts, reph and the vowel sign drawn before
// its consonant included), English files keep their text as it was, and the pages look as the
// shaped text always looked.

namespace {

const QString kGujarati = QStringLiteral("શ્રી ગણેશ ટ્રેડર્સ");
const QString kHindi = QStringLiteral("श्री गणेश स्टोर्स");
const QString kMarathi = QStringLiteral("श्री समर्थ किराणा");

using report_tool::runTool;

QString textOf(const QString& pdf, bool layout = false)
{
    return report_tool::pdfText(pdf, 0, 0, layout ? report_tool::PdfLayout::page : report_tool::PdfLayout::reading);
}

// The font names pdffonts lists.
QStringList fontsOf(const QString& pdf)
{
    QStringList out;
    for (const QString& l : report_tool::pdfFontLines(pdf))
        out << l.section(QLatin1Char(' '), 0, 0);
    return out;
}

CompanyModel reportCompany()
{
    CompanyModel c{.id = QStringLiteral("c1"), .businessName = QStringLiteral("Shree Ganesh Traders"),
                   .location = QStringLiteral("12 Station Road, Surat"), .phoneNo = QStringLiteral("9876543210")};
    return c;
}

PartyReport partyRow(int n, const QString& name)
{
    PartyReport r{.id = QStringLiteral("p%1").arg(n), .name = name, .type = 1, .totalBalance = 100.0 * n, .typeOfBalance = 1,
                  .totalSales = 1000.0 * n};
    return r;
}

InvoiceReportRow invoiceRow(int n, const QString& party)
{
    InvoiceReportRow r;
    r.srNo = n;
    r.invoiceNo = QStringLiteral("SB/%1").arg(n);
    r.date = QDateTime(QDate(2026, 4, n), QTime(10, 30));
    r.partyName = party;
    r.quantity = 2;
    r.subtotal = 1000.0 * n;
    r.taxableValue = r.subtotal;
    r.totalValue = r.subtotal;
    return r;
}

using report_pdf_reading::document;

class PdfTextLayerTest : public PdfTest {
protected:
    QString write(const QByteArray& bytes, const QString& name)
    {
        const QString path = QDir(folders.root()).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the test file");
        f.close();
        if (const QString keep = qEnvironmentVariable("ORVANE_KEEP_PDFS"); !keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(name));
        return path;
    }

    // The fixture's own customer renamed, then a bill for them.
    QString billFor(const QString& name)
    {
        auto party = repo<PartyRepository>()->getById(QStringLiteral("cust-gu"));
        EXPECT_TRUE(party.has_value());
        party->name = name;
        party->version += 1;
        repo<PartyRepository>()->upsert(*party);
        return createFixtureBill(false);
    }

    // One page rendered by poppler.
    QImage pageImage(const QString& pdf)
    {
        const QString prefix = QDir(folders.root()).filePath(QFileInfo(pdf).completeBaseName());
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }
    // The first page as the print path renders it (Qt's PDF renderer, at 150 dpi).
    static QImage printedImage(const QString& pdf)
    {
        QPdfDocument document;
        if (document.load(pdf) != QPdfDocument::Error::None)
            return {};
        return document.render(0, (document.pagePointSize(0) * 150.0 / 72.0).toSize()).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

// An invoice of each layout that prints the customer's name, for a customer named in each script.
TEST_F(PdfTextLayerTest, TheInvoiceGivesBackTheCustomersNameInEveryScript)
{
    struct Case {
        const char* theme;
        QString name;
    };
    const std::vector<Case> cases = {{"theme1", kGujarati}, {"theme1", kHindi}, {"theme1", kMarathi}, {"theme2", kMarathi}};
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " " + c.name.toStdString());
        const QByteArray bytes = pdf.renderInvoice(printable(billFor(c.name)), DocumentKind::saleBill, QString::fromLatin1(c.theme));
        const QString file = write(bytes, QStringLiteral("invoice_%1.pdf").arg(++n));
        for (bool layout : {false, true}) {
            const QString text = textOf(file, layout);
            EXPECT_TRUE(text.contains(c.name)) << text.toStdString();
            // The English around the name reads as before.
            for (const char* t : {"Shree Dairy & Traders", "INV/24-25/", "Place Of Supply:", "Gujarat"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
        }
        EXPECT_TRUE(QString::fromUtf8(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}))
                        .contains(QStringLiteral("No syntax or stream encoding errors")));
    }
}

// The party list, the party report and the invoice register with the three names in their rows:
// each name comes back whole, as often as the page shows it, with none of the broken pieces.
TEST_F(PdfTextLayerTest, TheReportsGiveBackThePartyNamesWordForWord)
{
    const QStringList names = {kGujarati, kHindi, kMarathi};
    report_pdf::PartyListPdfInput list;
    std::vector<PartyReport> partyRows;
    std::vector<InvoiceReportRow> bills;
    for (int i = 0; i < names.size(); ++i) {
        PartyModel p;
        p.id = QStringLiteral("p%1").arg(i + 1);
        p.name = names[i];
        p.mobileNo = QStringLiteral("90000%1").arg(i + 1);
        list.parties.push_back(p);
        partyRows.push_back(partyRow(i + 1, names[i]));
        bills.push_back(invoiceRow(i + 1, names[i]));
    }
    reports::ReportDocument partyList;
    partyList.type = ReportType::allPartyReport;
    partyList.source = list;
    struct Case {
        const char* file;
        reports::ReportDocument doc;
    };
    const std::vector<Case> cases = {
        {"party_list.pdf", partyList},
        {"party_report.pdf", document(ReportType::allPartyReport, report_pdf::PartyReportPdfInput{std::nullopt, partyRows, QDateTime(QDate(2026, 4, 30), QTime(9, 0))})},
        {"invoice_report.pdf", document(ReportType::invoiceReport, bills)},
    };
    reports::ReportPdfWriter writer(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = write(writer.render(reportCompany(), c.doc, reports::ReportFileFormat::pdf), QString::fromLatin1(c.file));
        const QString text = textOf(file);
        for (const QString& name : names)
            EXPECT_EQ(text.count(name), 1) << name.toStdString() << "\n" << text.toStdString();
        for (const char* broken : {"ેડસ", "टोस", "समथ", "िक"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(broken))) << broken << "\n" << text.toStdString();
        // No word starts with a vowel sign (the conjunct before it lost).
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)[\\x{0ABE}-\\x{0ACC}\\x{093E}-\\x{094C}]")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Shree Ganesh Traders")));
    }
}

// A file with no Indian-script words is written as it always was: its words are real text in the
// faces it always used, each face once, nothing added.
TEST_F(PdfTextLayerTest, AnEnglishFileKeepsItsTextAndFaces)
{
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    const QString invoice = write(pdf.renderInvoice(printable(createFixtureBill(true)), DocumentKind::saleBill, QStringLiteral("theme1")),
                                  QStringLiteral("english_invoice.pdf"));
    reports::ReportPdfWriter writer(nullptr);
    const QString report = write(writer.render(reportCompany(), document(ReportType::invoiceReport, std::vector<InvoiceReportRow>{
                                                                                                          invoiceRow(1, QStringLiteral("Sahyadri Foods")),
                                                                                                          invoiceRow(2, QStringLiteral("Mehta & Sons"))}),
                                               reports::ReportFileFormat::pdf),
                                 QStringLiteral("english_report.pdf"));
    struct Case {
        QString file;
        QStringList texts;
    };
    const std::vector<Case> cases = {
        {invoice, {"Sahyadri Foods", "Shree Dairy & Traders", "Place Of Supply: Maharashtra", "IGST", "₹802.80"}},
        {report, {"Sahyadri Foods", "Mehta & Sons", "SB/1", "SB/2", "₹1,000.00", "₹3,000.00", "Total Summary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString text = textOf(c.file, true);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        const QStringList fonts = fontsOf(c.file);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts) {
            EXPECT_TRUE(font.startsWith(QStringLiteral("NotoSans"))) << font.toStdString();
            EXPECT_EQ(fonts.count(font), 1) << font.toStdString();
        }
    }
}

// The page looks and prints as the shaped text always did: the same glyphs at the same places, and
// the text layer never shows. Each text is drawn once through the kit and once straight from its
// layout onto a PDF page; poppler's pictures of the two pages are the same, and so are those of
// Qt's PDF renderer, which the print path sends to the printer.
TEST_F(PdfTextLayerTest, ThePageLooksAsTheShapedTextAlwaysDid)
{
    pdfkit::ensureFonts();
    struct Case {
        QString text;
        bool bold;
        QColor color;
    };
    const std::vector<Case> cases = {
        {kGujarati, false, QColor(0x22, 0x2B, 0x45)},
        {kMarathi + QStringLiteral(" (") + kHindi + QStringLiteral(") 12"), true, QColor(0xD3, 0x2F, 0x2F)},
        {QStringLiteral("Filter: ") + kGujarati, false, Qt::black},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const pdfkit::TextStyle style{14, c.bold, c.color};
        const QString kit = write(pdfkit::renderPdf(pdfkit::flow({std::make_shared<pdfkit::TextBlock>(c.text, style)}), QString()),
                                  QStringLiteral("kit_%1.pdf").arg(++n));

        // The reference: the same layout drawn directly, at the spot the kit places the block.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            const pdfkit::PageSetup setup;
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(setup.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QImage device(4, 4, QImage::Format_ARGB32);
            device.setDotsPerMeterX(2835);
            device.setDotsPerMeterY(2835);
            QTextLayout layout(c.text, style.font(), &device);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(setup.contentWidth());
            layout.endLayout();
            QPainter p(&writer);
            p.fillRect(QRectF(QPointF(0, 0), setup.size), Qt::white);
            p.setPen(c.color);
            layout.draw(&p, QPointF(setup.margins.left(), setup.margins.top()));
        }
        buffer.close();
        const QString reference = write(bytes, QStringLiteral("reference_%1.pdf").arg(n));

        // Poppler's picture (what viewers show) and Qt's own PDF renderer's (what printing sends).
        for (const bool printed : {false, true}) {
            SCOPED_TRACE(printed ? "printed" : "viewed");
            const QImage a = printed ? printedImage(kit) : pageImage(kit), b = printed ? printedImage(reference) : pageImage(reference);
            ASSERT_FALSE(a.isNull());
            ASSERT_EQ(a.size(), b.size());
            int differing = 0, inked = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    differing += a.pixel(x, y) != b.pixel(x, y);
                    inked += b.pixel(x, y) != qRgb(255, 255, 255);
                }
            EXPECT_GT(inked, 500);
            EXPECT_EQ(differing, 0);
        }
        // The kit's page carries the words too (the reference's shaped glyphs lose them).
        EXPECT_TRUE(textOf(kit).contains(c.text)) << textOf(kit).toStdString();
    }
}

// A paragraph that wraps over lines (as a long address or note does) comes back word for word,
// in order, and as many words as were written.
TEST_F(PdfTextLayerTest, AWrappedParagraphComesBackInOrder)
{
    pdfkit::ensureFonts();
    QStringList words;
    for (int i = 0; i < 21; ++i)
        words << (i % 3 == 0 ? kGujarati : i % 3 == 1 ? kHindi : kMarathi);
    const QString paragraph = words.join(QLatin1Char(' '));
    const auto block = std::make_shared<pdfkit::TextBlock>(paragraph, pdfkit::TextStyle{14, false, Qt::black});
    const pdfkit::PagedDocument doc = pdfkit::flow({block});
    ASSERT_GT(block->heightFor(doc.setup.contentWidth()), 3 * block->heightFor(1e6)) << "the paragraph wraps";
    const QString file = write(pdfkit::renderPdf(doc, QString()), QStringLiteral("paragraph.pdf"));
    EXPECT_EQ(textOf(file).simplified(), paragraph);
}
