#include "print_commands.h"

#include "db/repositories/item_repository.h"
#include "models/item_model.h"
#include "service_locator.h"
#include "services/printing/barcode_label.h"

#include <QFile>

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("Cannot write " + text(path) + ": " + text(f.errorString()));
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

} // namespace

bool isPrintCommand(const QString& name)
{
    return name == QLatin1String("label-pdf");
}

QCoro::Task<nlohmann::ordered_json> runPrintCommand(DeviceCommand command)
{
    if (command.name == QLatin1String("label-pdf"))
        co_return labelPdf(command.arguments);
    throw DeviceCommandError("Unknown command: " + text(command.name));
}

QString printCommandUsage()
{
    return QStringLiteral("  label-pdf <item-id> <out-file> [copies] [label size] [2inch|3inch]  the item's label pages as a PDF file\n");
}
