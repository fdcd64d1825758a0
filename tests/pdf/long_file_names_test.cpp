#include "pdf_fixture.h"

#include "models/reports_model/party_statement_report_row.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_sheet_frame.h"
#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A party or item name as a shop types it: long, in any of the four scripts.
struct NameCase {
    const char* label;
    QString name;
};

std::vector<NameCase> longNames()
{
    return {
        {"ASCII, 300 characters", repeated(QStringLiteral("Shree Ganesh Traders "), 15).left(300)},
        // 100 characters of Devanagari: three bytes each, vowel signs and a virama among them.
        {"Devanagari, 100 characters", repeated(QStringLiteral("श्री गणेश ट्रेडर्स "), 6).left(100)},
        {"Gujarati with vowel signs", repeated(QStringLiteral("શ્રી ગણેશ ટ્રેડર્સ "), 8)},
        {"a name that holds dots", repeated(QStringLiteral("M.G. Road.Stores "), 20)},
    };
}

class LongFileNames : public PdfTest {
protected:
    void TearDown() override
    {
        PdfRepository::setSaveDialog({});
        PdfTest::TearDown();
    }
    // The save dialog takes the offered name in the Downloads folder, as a user pressing Save does.
    void saveAsOffered()
    {
        PdfRepository::setSaveDialog([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
            offered << suggested;
            const std::optional<QString> chosen = QDir(folders.downloads()).filePath(suggested);
            co_return chosen;
        });
    }

    // The written file's name fits in 255 bytes, is whole UTF-8, starts with `prefix` and then a
    // start of `name` that ends between two characters, and ends with the stamp and `extension`.
    static void expectFitted(const QString& path, const QString& prefix, const QString& name, const QString& extension)
    {
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        const QString file = QFileInfo(path).fileName();
        const QByteArray bytes = QFile::encodeName(file);
        EXPECT_LE(bytes.size(), 255) << file.toStdString();
        EXPECT_EQ(QString::fromUtf8(bytes), file);
        EXPECT_FALSE(file.contains(QChar::ReplacementCharacter));
        const QRegularExpression tail(QStringLiteral("_?\\d{13}\\.") + extension + QLatin1Char('$'));
        EXPECT_TRUE(file.contains(tail)) << file.toStdString();
        ASSERT_TRUE(file.startsWith(prefix)) << file.toStdString();
        const QString kept = file.mid(prefix.size()).remove(tail);
        const QString shown = PdfRepository::safeFileComponent(name).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString wanted = PdfRepository::safeFileComponent(name);
        EXPECT_TRUE(wanted.startsWith(kept) || shown.startsWith(kept)) << file.toStdString();
        EXPECT_GT(kept.size(), 20) << "the name is shortened, not dropped: " << file.toStdString();
        if (kept.size() < wanted.size()) {
            const QChar next = wanted.at(kept.size());
            EXPECT_FALSE(next.isMark() || next.isLowSurrogate()) << "cut inside a character: " << file.toStdString();
        }
    }

    QStringList offered;
};

} // namespace

// A receipt for a party with a long name is written under a name that fits, both in the temporary
// folder that printing and sharing use and where the save dialog puts it; the PDF is whole.
TEST_F(LongFileNames, PaymentReceiptsOfLongNamedPartiesAreWritten)
{
    saveAsOffered();
    for (const NameCase& c : longNames()) {
        SCOPED_TRACE(c.label);
        TransactionModel payment;
        payment.id = QStringLiteral("pay-long");
        payment.partyName = c.name;
        payment.amount = 500;
        PdfRepository pdf(pdfRepositoryParts(getIt()));
        PdfOutput temp;
        ASSERT_NO_THROW(temp = waitForTask(pdf.generatePaymentPdf(payment, 1, true)));
        ASSERT_TRUE(temp.saved());
        EXPECT_TRUE(temp.path.startsWith(Utils::fileTempPath()));
        expectFitted(temp.path, QStringLiteral("payment_in_"), c.name, QStringLiteral("pdf"));
        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {temp.path}).contains(QStringLiteral("Pages:")));

        offered.clear();
        PdfOutput saved;
        ASSERT_NO_THROW(saved = waitForTask(pdf.generatePaymentPdf(payment, 2, false)));
        ASSERT_EQ(offered.size(), 1);
        EXPECT_LE(offered[0].toUtf8().size(), 255) << "the save dialog is offered a name that fits";
        expectFitted(QDir(folders.downloads()).filePath(offered[0]), QStringLiteral("payment_out_"), c.name, QStringLiteral("pdf"));
    }
}

// An invoice whose number series prefix is long, and a party statement workbook and CSV of a
// long-named party: each written where print and share read it, the workbook read back whole.
TEST_F(LongFileNames, InvoicesAndWorkbooksOfLongNamesAreWritten)
{
    for (const NameCase& c : longNames()) {
        SCOPED_TRACE(c.label);
        PdfDocumentData data;
        data.type = DocumentType::bill;
        data.orderNo = QStringLiteral("17");
        const QString invoiceName = PdfRepository::invoiceFileName(c.name, data, 1735012345678);
        PdfRepository pdf(pdfRepositoryParts(getIt()));
        PdfOutput invoice;
        ASSERT_NO_THROW(invoice = waitForTask(pdf.savePdfFile(QByteArray("%PDF-1.4\n%%EOF\n"), invoiceName, true)));
        expectFitted(invoice.path, QString(), c.name, QStringLiteral("pdf"));

        reports::ReportDocument d;
        d.type = ReportType::partyStatementReport;
        d.stem = QStringLiteral("party_statement_") + QString(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_');
        d.source = report_pdf::PartyStatementPdfInput{c.name, {}};
        d.from = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        d.to = QDateTime(QDate(2026, 4, 30), QTime(23, 59));
        sheets::SheetContext context;
        context.company.businessName = QStringLiteral("Shree Traders");
        context.now = QDateTime(QDate(2026, 5, 2), QTime(21, 5));
        context.from = d.from;
        context.to = d.to;
        const auto& entry = *reports::reportSheetEntry(d.type);
        for (const auto format : {reports::ReportFileFormat::xlsx, reports::ReportFileFormat::csv}) {
            const QString ext = format == reports::ReportFileFormat::xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
            const QString name = reports::ReportSheetWriter::fileName(entry, d, format, 1735012345678);
            PdfOutput sheet;
            ASSERT_NO_THROW(sheet = waitForTask(pdf.saveFile(reports::ReportSheetWriter::build(entry, context, d, format), name, ext, true)));
            expectFitted(sheet.path, QStringLiteral("party_statement_"), c.name, ext);
            if (format == reports::ReportFileFormat::xlsx)
                EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-t"), sheet.path}).contains(QStringLiteral("No errors")));
        }
    }
}
