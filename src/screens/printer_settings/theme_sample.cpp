#include "screens/printer_settings/theme_sample.h"

#include "pdf_designs/bill_ui/invoice_context.h"
#include "pdf_designs/kit/pdf_document.h"
#include "services/pdf/pdf_repository.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>

#include <exception>

namespace {

PdfOrderItem line(int srNo, const QString& name, double quantity, const QString& unit, double price)
{
    PdfOrderItem item;
    item.srNo = srNo;
    item.itemName = name;
    item.hsnSac = QStringLiteral("0401");
    item.quantity = quantity;
    item.unitName = unit;
    item.pricePerUnit = price;
    item.taxableAmount = quantity * price;
    item.taxPercentage = 5;
    item.cgstRate = item.sgstRate = 2.5;
    item.cgstAmount = item.sgstAmount = item.taxableAmount * 0.025;
    item.totalTax = item.cgstAmount + item.sgstAmount;
    item.totalAmount = item.taxableAmount + item.totalTax;
    return item;
}

InvoiceContext sampleContext(bool dairy)
{
    InvoiceContext ctx;
    PdfDocumentData& d = ctx.data;
    d.type = DocumentType::bill;
    d.companyName = QStringLiteral("Shree Ganesh Traders");
    d.companyPhone = QStringLiteral("98250 12345");
    d.companyAddress = QStringLiteral("12, Station Road, Anand");
    d.companyState = QStringLiteral("Gujarat");
    d.companyGstin = QStringLiteral("24ABCDE1234F1Z5");
    d.partyName = QStringLiteral("Ramesh Patel");
    d.partyMobile = QStringLiteral("98980 54321");
    d.billingAddress = QStringLiteral("45, Gandhi Chowk, Vadodara");
    d.orderNo = QStringLiteral("INV-001");
    const QDate day = QDate::currentDate();
    d.orderDate = day.toString(QStringLiteral("dd/MM/yyyy"));
    d.createdAt = d.orderDate;
    d.placeOfSupply = QStringLiteral("Gujarat");
    d.items = dairy ? std::vector<PdfOrderItem>{line(1, QStringLiteral("Cow Milk"), 30, QStringLiteral("LTR"), 56),
                                                line(2, QStringLiteral("Buffalo Milk"), 20, QStringLiteral("LTR"), 68)}
                    : std::vector<PdfOrderItem>{line(1, QStringLiteral("Basmati Rice 5 kg"), 2, QStringLiteral("BAG"), 650),
                                                line(2, QStringLiteral("Sunflower Oil 1 L"), 4, QStringLiteral("PCS"), 145)};
    for (const auto& item : d.items) {
        d.taxSummary.taxableAmount += item.taxableAmount;
        d.taxSummary.cgstAmount += item.cgstAmount;
        d.taxSummary.sgstAmount += item.sgstAmount;
        d.taxSummary.totalTax += item.totalTax;
        d.totalAmount += item.totalAmount;
    }
    d.taxSummary.cgstRate = d.taxSummary.sgstRate = 2.5;
    d.taxSummary.subTotal = d.taxSummary.taxableAmount;
    d.taxSummary.totalAmount = d.totalAmount;
    d.totalTax = d.taxSummary.totalTax;
    d.amountInWords = dairy ? QStringLiteral("Three Thousand One Hundred Ninety Two Rupees Only")
                            : QStringLiteral("One Thousand Nine Hundred Seventy Four Rupees Only");
    if (dairy) {
        for (int dayOfMonth = 1; dayOfMonth <= day.day(); ++dayOfMonth) {
            d.itemQuantitiesByDay[dayOfMonth][QStringLiteral("Cow Milk")] = 1;
            d.itemQuantitiesByDay[dayOfMonth][QStringLiteral("Buffalo Milk")] = 0.5;
        }
        ctx.milkItemNames = {QStringLiteral("Cow Milk"), QStringLiteral("Buffalo Milk")};
    }
    ctx.kind = DocumentKind::saleBill;
    return ctx;
}

} // namespace

QByteArray themeSamplePdf(const QString& theme)
{
    static QHash<QString, QByteArray> made;
    if (const auto it = made.constFind(theme); it != made.constEnd())
        return *it;
    QByteArray bytes;
    QFile asset(QCoreApplication::applicationDirPath() + QStringLiteral("/assets/theme/") + theme + QStringLiteral(".pdf"));
    if (asset.open(QIODevice::ReadOnly)) {
        bytes = asset.readAll();
    } else {
        try {
            pdfkit::ensureFonts();
            const InvoiceContext ctx = sampleContext(theme == QLatin1String("theme3"));
            const InvoiceLayout layout = PdfRepository::chooseLayout(theme, ctx);
            bytes = pdfkit::renderPdf(PdfRepository::layoutInvoice(ctx, layout), QStringLiteral("Sample invoice"));
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Settings] Sample invoice of ") + theme + QStringLiteral(" cannot be made: ")
                                    + QString::fromUtf8(e.what()));
        }
    }
    if (!bytes.isEmpty())
        made.insert(theme, bytes);
    return bytes;
}
