#include "pdf_designs/report/stock_transfer_pdf_design.h"

#include "generated/app_localizations.h"
#include "utils/utills.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

QString withUnit(const QString& quantity, const QString& unit)
{
    return unit.isEmpty() ? quantity : quantity + QLatin1Char(' ') + unit;
}

BlockPtr tile(const QString& label, const QString& value)
{
    auto b = pdfkit::box(pdfkit::column({pdfkit::text(label, textStyle(9, false, greyText())), pdfkit::space(4),
                                         pdfkit::text(value, textStyle(11, true, darkText()), Align::Left, 2)}));
    b->padding(8).fill(Qt::white).border(pdfkit::Borders::all(0.3, lineColor())).radius(6);
    b->name = QStringLiteral("tile");
    return b;
}

BlockPtr plainCell(const QString& text, bool header)
{
    auto b = pdfkit::box(pdfkit::text(text, textStyle(header ? 10 : 9, header, darkText())));
    b->padding(6, 8, 6, 8);
    return b;
}

BlockPtr itemCell(const QString& name, const std::optional<QString>& description)
{
    std::vector<BlockPtr> lines{pdfkit::text(name, textStyle(9, false, darkText()))};
    if (description && !description->isEmpty()) {
        lines.push_back(pdfkit::space(2));
        lines.push_back(pdfkit::text(*description, textStyle(8, false, greyText()), Align::Left, 10));
    }
    auto b = pdfkit::box(pdfkit::column(std::move(lines)));
    b->padding(6);
    b->name = QStringLiteral("itemCell");
    return b;
}

} // namespace

std::vector<BlockPtr> stockTransferPage(const PageHeading& heading, const StockTransferPreviewData& transfer)
{
    const ReportTheme& theme = heading.theme;
    const CompanyModel& c = heading.company;
    std::vector<BlockPtr> lines{pdfkit::named(pdfkit::text(c.businessName, textStyle(18, true, theme.primary)), QStringLiteral("businessName")),
                                pdfkit::space(4, 0),
                                pdfkit::text(loc("rpspPhoneLabel") + (c.phoneNo ? *c.phoneNo : QStringLiteral("-")), textStyle(10, false, darkText()))};
    if (c.email && !c.email->isEmpty()) {
        lines.push_back(pdfkit::space(2, 0));
        lines.push_back(pdfkit::text(loc("rpspEmailLabel") + *c.email, textStyle(10, false, darkText())));
    }
    auto badge = pdfkit::box(pdfkit::text(heading.title, textStyle(14, true, Qt::white), Align::Center));
    badge->padding(16, 8, 16, 8).fill(theme.primary).radius(6);
    badge->name = QStringLiteral("titleBadge");
    auto header = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::column(std::move(lines)), 0, -1}, {pdfkit::space(0), 1, -1}, {badge, 0, -1}}, 0,
        pdfkit::VAlign::Center);
    header->name = QStringLiteral("header");

    auto tiles = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{tile(loc("rpspFromWarehouse"), transfer.fromWarehouseName), 1, -1},
                                            {tile(loc("rpspToWarehouse"), transfer.toWarehouseName), 1, -1},
                                            {tile(loc("rpspTransferDate"), Utils::formatDate(transfer.transferDate)), 1, -1}},
        5, pdfkit::VAlign::Center);
    auto information = pdfkit::box(tiles);
    information->padding(6).fill(QColor::fromRgb(0xF6, 0xF8, 0xFA)).border(pdfkit::Borders::all(0.5, lineColor())).radius(8);
    information->name = QStringLiteral("transferInformation");

    const std::vector<double> widths = {0.8, 1.4, 2.2, 1.5, 1.5, 2.2};
    const QStringList headers = {loc("rpspColSrNoDotSpace"),    loc("rpspColItemCode"),       loc("rpdfColItemName"),
                                 loc("rpspColAvailableQty"),    loc("rpspColQtyTransferred"), loc("rpspColBalanceQty")};
    std::vector<pdfkit::TableBlock::Column> columns;
    pdfkit::TableBlock::Row head;
    head.header = true;
    head.fill = theme.light;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        columns.push_back({widths[size_t(i)], -1, false});
        head.cells.push_back({plainCell(headers[i], true), Align::Left});
    }
    std::vector<pdfkit::TableBlock::Row> rows{std::move(head)};
    int n = 0;
    for (const StockTransferPreviewRow& r : transfer.rows) {
        pdfkit::TableBlock::Row row;
        row.cells = {{plainCell(QString::number(++n), false), Align::Left},
                     {plainCell(r.itemCode, false), Align::Left},
                     {itemCell(r.itemName, r.description), Align::Left},
                     {plainCell(withUnit(r.formattedAvailable(), r.unit), false), Align::Left},
                     {plainCell(withUnit(r.formattedTransferred(), r.unit), false), Align::Left},
                     {plainCell(withUnit(r.formattedBalance(), r.unit), false), Align::Left}};
        rows.push_back(std::move(row));
    }
    auto items = std::make_shared<pdfkit::TableBlock>(std::move(columns), std::move(rows), 0.3, lineColor());
    items->repeatHeader(false);
    items->name = QStringLiteral("reportTable");
    return {header, pdfkit::space(12), information, pdfkit::space(12), items};
}

} // namespace report_pdf
