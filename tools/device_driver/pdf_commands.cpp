#include "pdf_commands.h"
#include "command_output.h"

#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"

#include <QFileInfo>
#include <stdexcept>
#include <QRegularExpression>

namespace {

using Json = nlohmann::ordered_json;


QString layoutName(InvoiceLayout l)
{
    switch (l) {
    case InvoiceLayout::classic: return QStringLiteral("classic");
    case InvoiceLayout::modern: return QStringLiteral("modern");
    case InvoiceLayout::dairyCard: return QStringLiteral("dairy_card");
    }
    return {};
}

int pageCount(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Writes the PDF where asked; a failure reads as the screens' ("Failed to generate PDF: <cause>").
QString writeOut(const QString& target, const QByteArray& bytes)
{
    const QFileInfo info(target);
    try {
        return PdfRepository::writeFileIn(info.absolutePath(), info.fileName(), bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Failed to generate PDF: ") + e.what());
    }
}

// write-invoice-pdf <sale|purchase> <document id> <theme1|theme2|theme3> <file>
Json writeInvoice(const DeviceCommand& c)
{
    if (c.arguments.size() != 4)
        throw DeviceCommandError("write-invoice-pdf needs <sale|purchase> <document id> <theme1|theme2|theme3> <file>");
    const QString kind = c.arguments[0];
    const QString id = c.arguments[1];
    const QString theme = c.arguments[2];
    if (theme != QLatin1String("theme1") && theme != QLatin1String("theme2") && theme != QLatin1String("theme3"))
        throw DeviceCommandError("the layout must be theme1 (classic), theme2 (modern) or theme3 (dairy card)");
    PdfDocumentData data;
    std::optional<DocumentKind> type;
    if (kind == QLatin1String("sale")) {
        const auto sale = getIt().get<SaleRepository>()->getById(id);
        if (!sale)
            throw DeviceCommandError("Unknown sale: " + text(id));
        data = getIt().get<PdfDataConverter>()->convertSaleOrderToPdfWithFetch(*sale);
        type = DocumentKind::ofSale(sale->type);
    } else if (kind == QLatin1String("purchase")) {
        const auto purchase = getIt().get<PurchaseRepository>()->getById(id);
        if (!purchase)
            throw DeviceCommandError("Unknown purchase: " + text(id));
        data = getIt().get<PdfDataConverter>()->convertPurchaseOrderToPdfWithFetch(*purchase);
        type = DocumentKind::ofPurchase(purchase->type);
    } else {
        throw DeviceCommandError("the document kind must be sale or purchase");
    }
    if (!type)
        throw DeviceCommandError("the document has an unknown type");
    PdfRepository& pdf = *getIt().get<PdfRepository>();
    InvoiceLayout used{};
    const QByteArray bytes = pdf.renderInvoice(data, *type, theme, &used);
    const QString path = writeOut(c.arguments[3], bytes);
    return Json{{"ok", true}, {"file", text(path)}, {"layout", text(layoutName(used))}, {"pages", pageCount(bytes)},
                {"kind", text(type->textId())}, {"number", text(data.orderNo)}};
}

// write-receipt-pdf <payment transaction id> <in|out> <file>
Json writeReceipt(const DeviceCommand& c)
{
    if (c.arguments.size() != 3)
        throw DeviceCommandError("write-receipt-pdf needs <payment id> <in|out> <file>");
    auto payment = getIt().get<TransactionRepository>()->getById(c.arguments[0]);
    if (!payment)
        throw DeviceCommandError("Unknown payment: " + text(c.arguments[0]));
    if (c.arguments[1] != QLatin1String("in") && c.arguments[1] != QLatin1String("out"))
        throw DeviceCommandError("the payment direction must be in or out");
    if ((!payment->partyName || payment->partyName->isEmpty()) && payment->partyId)
        if (const auto party = getIt().get<PartyRepository>()->getById(*payment->partyId)) {
            payment->partyName = party->name;
            payment->partyMobileNo = party->mobileNo;
        }
    PdfRepository& pdf = *getIt().get<PdfRepository>();
    const QByteArray bytes = pdf.renderPaymentReceipt(*payment, c.arguments[1] == QLatin1String("out") ? 2 : 1);
    const QString path = writeOut(c.arguments[2], bytes);
    return Json{{"ok", true}, {"file", text(path)}, {"pages", pageCount(bytes)}, {"party", text(payment->partyName.value_or(QString()))}};
}

} // namespace

bool isPdfCommand(const QString& name)
{
    return name == QLatin1String("write-invoice-pdf") || name == QLatin1String("write-receipt-pdf");
}

QCoro::Task<nlohmann::ordered_json> runPdfCommand(DeviceCommand command)
{
    if (command.name == QLatin1String("write-invoice-pdf"))
        co_return writeInvoice(command);
    co_return writeReceipt(command);
}

QString pdfCommandUsage()
{
    return QStringLiteral("  write-invoice-pdf <sale|purchase> <id> <theme1|theme2|theme3> <file>\n"
                          "                                     a stored document's invoice PDF in that layout\n"
                          "  write-receipt-pdf <payment id> <in|out> <file>\n"
                          "                                     a payment's receipt PDF\n");
}
