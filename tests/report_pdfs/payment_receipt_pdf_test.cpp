#include "pdf_designs/report/payment_receipt_pdf_design.h"
#include "services/reports/report_pdf_frame.h"
#include "support/report_tool.h"
#include "support/temp_app_folders.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using reports::ReportDocument;
using reports::ReportPdfWriter;

namespace {

const report_pdf::ReportTheme kTheme{QColor(0x22, 0x57, 0xBF), QColor(0xF5, 0xF8, 0xFF)};

ReportDocument receipt(report_pdf::PaymentReceiptPdfInput input)
{
    ReportDocument d;
    d.source = std::move(input);
    return d;
}

report_pdf::PaymentReceiptPdfInput payment(qint64 type, double amount, std::optional<QDateTime> date)
{
    report_pdf::PaymentReceiptPdfInput in;
    in.paymentType = type;
    in.payment.amount = amount;
    in.payment.transactionDate = date;
    in.payment.partyName = QStringLiteral("Blue Hill Traders");
    in.payment.partyMobileNo = QStringLiteral("9988776655");
    in.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(18, 30));
    return in;
}

CompanyModel shop(const QString& name)
{
    CompanyModel c;
    c.businessName = name;
    c.phoneNo = QStringLiteral("9876543210");
    c.email = QStringLiteral("shree@example.in");
    return c;
}

QStringList textsOf(const CompanyModel& company, const ReportDocument& d)
{
    const auto paged = ReportPdfWriter::layout(company, d, QString(), kTheme);
    if (!paged)
        return {};
    EXPECT_EQ(paged->pageCount, 1);
    return paged->textsOnPage(0);
}

} // namespace

// Out and in, with and without the payment's date, with and without the company: the receipt's
// texts, the amount rounded to paise and its words.
TEST(PaymentReceiptPdf, TheReceiptSaysWhoWasPaidHowMuchAndWhen)
{
    struct Case {
        const char* name;
        report_pdf::PaymentReceiptPdfInput input;
        QString company;
        QStringList present;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"out", payment(2, 1250.5, QDateTime(QDate(2025, 1, 5), QTime(10, 0))), QStringLiteral("Shree Ganesh Traders"),
         {"Payment-Out", "Shree Ganesh Traders", "Phone: 9876543210", "Email: shree@example.in", "Paid To:", "Receipt Details:",
          "Blue Hill Traders", "Contact No: 9988776655", "Date: Jan 5, 2025", "Paid", "₹1,250.50", "Amount In Words :",
          "One Thousand Two Hundred Fifty Rupees and Fifty Paise only", "For Shree Ganesh Traders:", "Authorized Signatory"},
         {"Payment-In", "Received From:"}},
        {"in without a date", payment(1, 99999.999, std::nullopt), QStringLiteral("Shree Ganesh Traders"),
         {"Payment-In", "Received From:", "Received", "Date: Dec 16, 2026", "₹1,00,000.00", "One Lakh Rupees only"},
         {"Payment-Out", "Paid To:"}},
        {"no company", payment(2, 10, QDateTime(QDate(2025, 3, 1), QTime(9, 0))), QString(), {"For :", "Phone: ", "Email: "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyModel company = shop(c.company);
        if (c.company.isEmpty()) {
            company.phoneNo.reset();
            company.email.reset();
        }
        const QStringList texts = textsOf(company, receipt(c.input));
        for (const QString& t : c.present)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << texts.join(QLatin1Char('|')).toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    }
}

// The file is named after the direction and the party, and never leaves its folder.
TEST(PaymentReceiptPdf, TheFileNameHasTheDirectionAndASafePartyName)
{
    auto out = payment(2, 1, std::nullopt);
    out.payment.partyName = QStringLiteral("../Mehta/Sons: Ltd");
    const ReportDocument d = receipt(out);
    const reports::ReportPdfEntry* entry = reports::reportPdfEntry(d);
    ASSERT_TRUE(entry);
    EXPECT_EQ(ReportPdfWriter::fileName(*entry, d, 1767225600123), QStringLiteral("payment_out__._Mehta_Sons__Ltd_1767225600123.pdf"));
    EXPECT_EQ(ReportPdfWriter::fileName(*entry, receipt(payment(1, 1, std::nullopt)), 5), QStringLiteral("payment_in_Blue_Hill_Traders_5.pdf"));
    EXPECT_EQ(entry->rightsOf(d), QStringList{QStringLiteral("payments_out")});
    EXPECT_EQ(entry->rightsOf(receipt(payment(1, 1, std::nullopt))), QStringList{QStringLiteral("payments_in")});
}

// As a real file: one A4 portrait page, fonts embedded, the figures readable.
TEST(PaymentReceiptPdf, TheReceiptReadsBackFromItsFile)
{
    TempAppFolders folders;
    ReportPdfWriter writer(nullptr);
    const QByteArray bytes = writer.render(shop(QStringLiteral("Shree Ganesh Traders")),
                                           receipt(payment(2, 1250.5, QDateTime(QDate(2025, 1, 5), QTime(10, 0)))),
                                           reports::ReportFileFormat::pdf);
    const QString path = QDir(folders.temp()).filePath(QStringLiteral("receipt.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString info = report_tool::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]")))) << info.toStdString();
    const QString text = report_tool::pdfText(path);
    for (const char* t : {"Payment-Out", "Blue Hill Traders", "₹1,250.50", "Date: Jan 5, 2025", "Authorized Signatory"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    const QString fonts = QString::fromUtf8(report_tool::runTool(QStringLiteral("pdffonts"), {path}));
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"),
                                                   QRegularExpression::MultilineOption)))
        << fonts.toStdString();
}
