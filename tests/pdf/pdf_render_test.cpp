#include "pdf_fixture.h"

#include "services/pdf/pdf_repository.h"
#include "utils/utills.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs a poppler or zbar tool and answers its standard output (empty when it failed).
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfRenderTest : public PdfTest {
protected:
    QString write(const QByteArray& bytes, const QString& name)
    {
        const QString path = folders.root() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        if (qEnvironmentVariableIsSet("ORVANE_KEEP_PDFS"))
            QFile::copy(path, qEnvironmentVariable("ORVANE_KEEP_PDFS") + QLatin1Char('/') + name);
        return path;
    }
    static int pages(const QString& pdf)
    {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    static QString textOf(const QString& pdf, int page = 0)
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-")).simplified();
    }
    QString qrOf(const QString& pdf)
    {
        const QString prefix = folders.root() + QStringLiteral("/page");
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
        QString png;
        for (const auto& f : QDir(folders.root()).entryList({QStringLiteral("page*.png")}))
            png = folders.root() + QLatin1Char('/') + f;
        const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}).trimmed();
        for (const auto& f : QDir(folders.root()).entryList({QStringLiteral("page*.png")}))
            QFile::remove(folders.root() + QLatin1Char('/') + f);
        return out;
    }
    void useDairyItems()
    {
        auto cubit = getIt().get<PdfTemplateCubit>();
        cubit->loadTemplateSettingsNow(true);
        // The bill prints its batches and MRPs too.
        auto config = ItemTableConfig::defaultConfig();
        for (auto& c : config.columns)
            if (c.key == QLatin1String("batch_number") || c.key == QLatin1String("mrp"))
                c.isEnabled = true;
        cubit->updateItemTableConfig(config);
        cubit->updateMilkCollectionItems({QStringLiteral("item-a"), QStringLiteral("item-b"), QStringLiteral("svc")});
    }
};

TEST_F(PdfRenderTest, EveryLayoutPrintsOneA4PageWithTextsFontsAndAUpiCode)
{
    useDairyItems();
    struct Case {
        const char* theme;
        InvoiceLayout layout;
        bool interState;
        std::vector<const char*> texts;
        bool qr;
    };
    const std::vector<Case> cases = {
        {"theme1", InvoiceLayout::classic, false,
         {"Shree Dairy & Traders", "INV/24-25/007", "Place Of Supply: Gujarat", "Tax Summary:", "CGST", "MRP-B7", "₹135.00",
          "Deliver before 10 am", "Goods once sold", "Payment Transactions:", "Scan to Pay:", "HDFC0001234"},
         true},
        {"theme1", InvoiceLayout::classic, true, {"Place Of Supply: Maharashtra", "IGST", "Ship To:", "Sahyadri Foods"}, true},
        {"theme2", InvoiceLayout::modern, false,
         {"SHREE DAIRY & TRADERS", "Bill Number:", "Place Of Supply:", "Grand Total", "Total in words:", "Bank Details",
          "Pay using UPI", "50200012345678"},
         true},
        {"theme2", InvoiceLayout::modern, true, {"Maharashtra", "IGST %", "Godown 3, Chakan"}, true},
        {"theme3", InvoiceLayout::dairyCard, false, {"MONTH / YEAR", "ITEM-A", "TOTAL AMOUNT", "CUSTOMER SIGNATURE", "EXTRA CHARGES"}, false},
    };
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.interState ? " inter" : " intra"));
        const PdfDocumentData d = printable(createFixtureBill(c.interState));
        InvoiceLayout used{};
        const QByteArray bytes = pdf.renderInvoice(d, DocumentKind::saleBill, QString::fromLatin1(c.theme), &used);
        EXPECT_EQ(used, c.layout);
        const QString file = write(bytes, QStringLiteral("%1_%2.pdf").arg(QString::fromLatin1(c.theme)).arg(c.interState ? "inter" : "intra"));
        EXPECT_EQ(pages(file), 1);
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.contains(QStringLiteral("595.28 x 841.89")) || info.contains(QStringLiteral("595 x 842"))) << info.toStdString();
        const QString text = textOf(file);
        for (const char* t : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << "missing " << t << "\n" << text.toStdString();
        if (c.layout != InvoiceLayout::dairyCard && !c.interState)
            EXPECT_TRUE(text.contains(QStringLiteral("રમેશ")) || text.contains(QStringLiteral("પટેલ"))) << text.toStdString();
        // Every font is embedded.
        const QString fonts = run(QStringLiteral("pdffonts"), {file});
        const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
        for (const auto& l : lines)
            EXPECT_TRUE(l.contains(QStringLiteral(" yes "))) << l.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSans"))) << fonts.toStdString();
        if (!c.interState && c.layout != InvoiceLayout::dairyCard)
            EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansGujarati"))) << fonts.toStdString();
        if (c.qr)
            EXPECT_EQ(qrOf(file).toStdString(),
                      Utils::buildUpiUrl(QStringLiteral("Shree Dairy & Traders"), QString(), kUpi, d.balanceAmount).toStdString());
    }
}

TEST_F(PdfRenderTest, SixtyLineBillFlowsOverPagesWithTheHeaderRepeated)
{
    const PdfDocumentData d = printable(createFixtureBill(false, 57));
    ASSERT_EQ(d.items.size(), 60u);
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    for (const char* theme : {"theme1", "theme2"}) {
        SCOPED_TRACE(theme);
        const InvoiceContext ctx = pdf.invoiceContext(d, DocumentKind::saleBill);
        const auto layout = PdfRepository::chooseLayout(QString::fromLatin1(theme), ctx);
        const auto paged = PdfRepository::layoutInvoice(ctx, layout);
        ASSERT_GE(paged.pageCount, 2);
        // The item table is split between rows; every part repeats the header row.
        int parts = 0, rows = 0;
        for (const auto& p : paged.placements)
            if (p.block->name == QLatin1String("itemTable")) {
                ++parts;
                EXPECT_TRUE(p.withHeader);
                rows += p.rowTo - p.rowFrom;
                EXPECT_LE(p.rect.bottom(), paged.setup.size.height() - paged.setup.margins.bottom() + 0.5);
            }
        EXPECT_GE(parts, 2);
        // 60 lines, and in the classic table its totals row.
        EXPECT_EQ(rows, QString::fromLatin1(theme) == QLatin1String("theme1") ? 61 : 60);
        const QString file = write(pdf.renderInvoice(d, DocumentKind::saleBill, QString::fromLatin1(theme)),
                                   QStringLiteral("long_%1.pdf").arg(QString::fromLatin1(theme)));
        EXPECT_EQ(pages(file), paged.pageCount);
        for (int page = 1; page <= 2; ++page)
            EXPECT_TRUE(textOf(file, page).contains(QStringLiteral("Item Description"))) << "page " << page;
        const QString all = textOf(file);
        EXPECT_TRUE(all.contains(QStringLiteral("Order Amount in Words:")) || all.contains(QStringLiteral("Total in words:")));
        EXPECT_TRUE(all.contains(QStringLiteral("Rupees")));
    }
}

TEST_F(PdfRenderTest, PaymentReceiptNamesTheParty)
{
    TransactionModel payment;
    payment.id = QStringLiteral("pay-x");
    payment.partyName = QStringLiteral("Blue Hill/Traders");
    payment.amount = 1250.50;
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    const QString file = write(pdf.renderPaymentReceipt(payment, 2), QStringLiteral("receipt.pdf"));
    EXPECT_EQ(pages(file), 1);
    const QString text = textOf(file);
    for (const char* t : {"Payment-Out", "Paid To:", "Blue Hill/Traders", "\u20B91,250.50",
                          "One Thousand Two Hundred Fifty Rupees and Fifty Paise only", "Authorized Signatory", "Shree Dairy"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    const auto out = waitForTask(pdf.generatePaymentPdf(payment, 2, true));
    EXPECT_TRUE(out.saved());
    EXPECT_TRUE(QFileInfo(out.path).fileName().startsWith(QStringLiteral("payment_out_Blue Hill_Traders_")));
    EXPECT_TRUE(out.path.startsWith(Utils::fileTempPath()));
}

TEST_F(PdfRenderTest, FileNamesStayInsideTheirFolder)
{
    PdfDocumentData d;
    d.type = DocumentType::returnNote;
    d.orderNo = QStringLiteral("A:1/2");
    EXPECT_EQ(PdfRepository::invoiceFileName(std::nullopt, d, 42).toStdString(), "purchase_bill_A_1_2_42.pdf");
    EXPECT_EQ(PdfRepository::safeFileComponent(QStringLiteral("../../etc/passwd")).toStdString(), "_._.._etc_passwd");
    EXPECT_THROW(PdfRepository::writeFileIn(folders.root(), QStringLiteral("../escape.pdf"), "x"), std::runtime_error);
    const QString ok = PdfRepository::writeFileIn(folders.root() + QStringLiteral("/sub"), QStringLiteral("a.pdf"), "x");
    EXPECT_TRUE(QFile::exists(ok));
}

TEST_F(PdfRenderTest, LayoutChoiceFollowsThePreferenceAndTheDairyItems)
{
    const PdfDocumentData d = printable(createFixtureBill(false));
    PdfRepository pdf(pdfRepositoryParts(getIt()));
    InvoiceContext ctx = pdf.invoiceContext(d, DocumentKind::saleBill);
    EXPECT_EQ(PdfRepository::chooseLayout(QStringLiteral("theme2"), ctx), InvoiceLayout::modern);
    EXPECT_EQ(PdfRepository::chooseLayout(std::nullopt, ctx), InvoiceLayout::classic);
    EXPECT_EQ(PdfRepository::chooseLayout(QStringLiteral("theme3"), ctx), InvoiceLayout::classic); // no dairy items configured
    ctx.milkItemNames = {QStringLiteral(" ITEM-A "), QStringLiteral("item-b")};
    EXPECT_EQ(PdfRepository::chooseLayout(QStringLiteral("theme3"), ctx), InvoiceLayout::classic); // "svc" is not one of them
    ctx.milkItemNames << QStringLiteral("Svc");
    EXPECT_EQ(PdfRepository::chooseLayout(QStringLiteral("theme3"), ctx), InvoiceLayout::dairyCard);
    ctx.data.items.clear();
    ctx.milkItemNames.clear();
    EXPECT_EQ(PdfRepository::chooseLayout(QStringLiteral("theme3"), ctx), InvoiceLayout::dairyCard);
}

} // namespace
