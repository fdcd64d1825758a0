#include "print_commands.h"
#include "command_output.h"

#include "repositories/item_repository.h"
#include "models/item_model.h"
#include "composition/service_locator.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/printing/barcode_label.h"
#include "services/printing/print_jobs.h"
#include "platform/file_writing.h"

#include <QFile>
#include <QFileInfo>

namespace {


void writeFile(const QString& path, const QByteArray& bytes)
{
    file_writing::writeWhole(QFileInfo(path).absoluteFilePath(), bytes);
}

// label-pdf <item-id> <out-file> [copies] [label size] [2inch|3inch]
nlohmann::ordered_json labelPdf(const QStringList& a)
{
    if (a.size() < 2)
        throw DeviceCommandError("label-pdf needs <item-id> <out-file>");
    const auto item = getIt().get<ItemRepository>()->getSingleItem(a.at(0));
    if (!item)
        throw DeviceCommandError("No such item: " + text(a.at(0)));
    BarcodeGeneratorItem line;
    line.itemId = a.at(0);
    line.itemName = item->name;
    line.code = item->serialNo.value_or(QString());
    line.price = item->sellingPrice;
    line.numberOfLabels = a.size() > 2 ? a.at(2).toInt() : 1;
    line.header = item->name;
    line.line1 = item->name;
    line.line2 = QStringLiteral("Sale Price: ₹") + QString::number(item->sellingPrice, 'g', QLocale::FloatingPointShortest);
    const QString size = a.size() > 3 ? a.at(3) : QStringLiteral("48 Lables (48*24 mm)");
    const bool threeInch = !(a.size() > 4 && a.at(4) == QLatin1String("2inch"));
    const QByteArray pdf = BarcodeDesign::buildLabelPdf({line}, size, threeInch);
    writeFile(a.at(1), pdf);
    return {{"ok", true}, {"file", text(a.at(1))}, {"bytes", pdf.size()}, {"code", text(line.code)},
            {"pages", std::max(0, line.numberOfLabels)}};
}

// receipt-bytes <sale|purchase> <document-id> <58|80> <out-file>
QCoro::Task<nlohmann::ordered_json> receiptBytes(QStringList a)
{
    if (a.size() < 4 || (a.at(0) != QLatin1String("sale") && a.at(0) != QLatin1String("purchase"))
        || (a.at(2) != QLatin1String("58") && a.at(2) != QLatin1String("80")))
        throw DeviceCommandError("receipt-bytes needs <sale|purchase> <document-id> <58|80> <out-file>");
    PdfDocumentData data;
    std::optional<DocumentKind> kind;
    if (a.at(0) == QLatin1String("sale")) {
        const auto sale = getIt().get<SaleRepository>()->getById(a.at(1));
        if (!sale)
            throw DeviceCommandError("No such sale: " + text(a.at(1)));
        kind = DocumentKind::ofSale(sale->type);
        data = getIt().get<PdfDataConverter>()->convertSaleOrderToPdfWithFetch(*sale);
    } else {
        const auto purchase = getIt().get<PurchaseRepository>()->getById(a.at(1));
        if (!purchase)
            throw DeviceCommandError("No such purchase: " + text(a.at(1)));
        kind = DocumentKind::ofPurchase(purchase->type);
        data = getIt().get<PdfDataConverter>()->convertPurchaseOrderToPdfWithFetch(*purchase);
    }
    if (!kind)
        throw DeviceCommandError("Unknown document kind");
    const QString paper = a.at(2) == QLatin1String("80") ? QStringLiteral("3inch") : QStringLiteral("2inch");
    QCoro::Task<std::optional<QByteArray>> building = getIt().get<PrintJobs>()->receiptBytes(data, *kind, paper);
    const std::optional<QByteArray> bytes = co_await std::move(building);
    if (!bytes)
        co_return nlohmann::ordered_json{{"ok", false}, {"error", "The receipt could not be built"}};
    writeFile(a.at(3), *bytes);
    co_return nlohmann::ordered_json{{"ok", true}, {"file", text(a.at(3))}, {"bytes", bytes->size()},
                                     {"kind", text(kind->textId())}, {"paper", text(paper)}};
}

} // namespace

bool isPrintCommand(const QString& name)
{
    return name == QLatin1String("label-pdf") || name == QLatin1String("receipt-bytes");
}

QCoro::Task<nlohmann::ordered_json> runPrintCommand(DeviceCommand command)
{
    if (command.name == QLatin1String("receipt-bytes"))
        co_return co_await receiptBytes(command.arguments);
    if (command.name == QLatin1String("label-pdf"))
        co_return labelPdf(command.arguments);
    throw DeviceCommandError("Unknown command: " + text(command.name));
}

QString printCommandUsage()
{
    return QStringLiteral("  receipt-bytes <sale|purchase> <id> <58|80> <out-file>  the stored document's receipt bytes\n"
                          "  label-pdf <item-id> <out-file> [copies] [label size] [2inch|3inch]  the item's label pages as a PDF file\n");
}
