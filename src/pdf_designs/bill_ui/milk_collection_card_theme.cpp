#include "pdf_designs/bill_ui/milk_collection_card_theme.h"

#include <cmath>

using namespace pdfkit;
using invoice_blocks::row;
using invoice_blocks::scaledText;

namespace {

const QColor kLight(0xEE, 0xEE, 0xEE);

BlockPtr gridCell(const InvoiceContext& ctx, const QString& t, bool bold = false, double pad = 3, Align a = Align::Center)
{
    auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, scaledText(ctx, 7, bold), a));
    b->padding(pad);
    return b;
}

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

QDate MilkCollectionCardTheme::parseOrderDate(const QString& orderDate)
{
    const QStringList parts = orderDate.split(QLatin1Char('/'));
    if (parts.size() == 3) {
        bool a = false, b = false, c = false;
        const int day = parts[0].toInt(&a), month = parts[1].toInt(&b), year = parts[2].toInt(&c);
        const QDate d(year, month, 1);
        if (a && b && c && d.isValid())
            return QDate(year, month, std::clamp(day, 1, d.daysInMonth()));
    }
    return QDate::currentDate();
}

int MilkCollectionCardTheme::daysInMonth(const QDate& date) { return date.daysInMonth(); }

QString MilkCollectionCardTheme::formatQuantity(double v)
{
    if (v == std::round(v))
        return QString::number(qint64(std::round(v)));
    return QString::number(v, 'f', 2);
}

QString MilkCollectionCardTheme::monthlyQuantityForItem(const PdfDocumentData& d, int day, const QString& itemName)
{
    const auto dayIt = d.itemQuantitiesByDay.find(day);
    if (dayIt == d.itemQuantitiesByDay.end())
        return {};
    const auto it = dayIt->second.find(itemName.trimmed().toLower());
    return it == dayIt->second.end() ? QString() : formatQuantity(it->second);
}

QString MilkCollectionCardTheme::monthlyTotalForItem(const PdfDocumentData& d, const QString& itemName)
{
    const QString key = itemName.trimmed().toLower();
    double sum = 0;
    bool found = false;
    for (const auto& [day, items] : d.itemQuantitiesByDay)
        if (const auto it = items.find(key); it != items.end()) {
            sum += it->second;
            found = true;
        }
    return found ? formatQuantity(sum) : QString();
}

QString MilkCollectionCardTheme::getTermsText(const PdfDocumentData& d, const PdfTemplateSettingsData* s)
{
    if (!d.termsAndConditions.isEmpty())
        return d.termsAndConditions;
    return s ? s->termsAndConditions : QString();
}

QStringList MilkCollectionCardTheme::itemSlots(const QStringList& names)
{
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << (i < names.size() ? names[i].trimmed() : QString());
    return out;
}

std::vector<BlockPtr> MilkCollectionCardTheme::dataContain(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    const QDate month = parseOrderDate(d.orderDate);
    const QStringList slotNames = itemSlots(ctx.milkItemNames);

    // Header.
    std::vector<RowBlock::Item> head;
    if (ctx.on(&PdfTemplateSettingsData::showCompanyLogo) && !d.companyLogo.isEmpty()) {
        auto logo = box(std::make_shared<ImageBlock>(ctx.logo, 50, 50));
        logo->padding(4).fixedWidth(60);
        head.push_back({logo, 0, 60});
    }
    std::vector<BlockPtr> centre{text(d.companyName.toUpper(), scaledText(ctx, 14, true), Align::Center)};
    QStringList info;
    if (!d.companyAddress.isEmpty())
        info << d.companyAddress;
    if (!d.companyPhone.isEmpty())
        info << QStringLiteral("Mob.: ") + d.companyPhone;
    if (!info.isEmpty()) {
        centre.push_back(space(2));
        centre.push_back(text(info.join(QStringLiteral("  \u2022  ")), scaledText(ctx, 8), Align::Center));
    }
    auto centreBox = box(column(centre));
    centreBox->padding(4);
    head.push_back({centreBox, 1});
    auto monthBox = box(column({text(QStringLiteral("MONTH / YEAR"), scaledText(ctx, 7, true), Align::Center), space(3),
                                text(QString::fromLatin1(kMonths[month.month() - 1]) + QStringLiteral(" / ") + QString::number(month.year()),
                                     scaledText(ctx, 9, true), Align::Center)}));
    monthBox->padding(4).border({0.5, 0, 0, 0}).childVAlign(VAlign::Center).fixedWidth(70);
    head.push_back({monthBox, 0, 70});
    auto header = box(std::make_shared<RowBlock>(head, 0, VAlign::Stretch));
    header->border(Borders::all(0.5));

    // Party and card information.
    QStringList addr;
    for (const auto& part : d.billingAddress.value_or(QString()).split(QLatin1Char('\n')))
        if (!part.isEmpty())
            addr << part;
    auto labelled = [&](const QString& label, const QString& value) {
        return std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{text(label, scaledText(ctx, 8, true)), 0}, {text(value, scaledText(ctx, 8)), 1}});
    };
    auto info2 = box(std::make_shared<RowBlock>(
        std::vector<RowBlock::Item>{{column({labelled(QStringLiteral("NAME : "), d.partyName), space(3),
                                             labelled(QStringLiteral("ADDRESS : "), addr.join(QStringLiteral(", ")))}),
                                     3},
                                    {space(0, 10), 0, 10},
                                    {column({labelled(QStringLiteral("BILL NO. : "), d.orderNo), space(3), labelled(QStringLiteral("DATE : "), d.orderDate)}), 2}}));
    info2->padding(6).border(Borders::all(0.5));

    // Day grid.
    std::vector<TableBlock::Column> cols{{0.8}};
    std::vector<BlockPtr> gridHead{gridCell(ctx, QStringLiteral("DATE"), true)};
    for (const auto& s : slotNames) {
        cols.push_back({1.0});
        gridHead.push_back(gridCell(ctx, s.toUpper(), true));
    }
    std::vector<TableBlock::Row> rows{row(gridHead, kLight, true)};
    for (int day = 1; day <= daysInMonth(month); ++day) {
        std::vector<BlockPtr> cells{gridCell(ctx, QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), true)};
        for (const auto& s : slotNames)
            cells.push_back(gridCell(ctx, s.isEmpty() ? QString() : monthlyQuantityForItem(d, day, s)));
        rows.push_back(row(cells));
    }
    std::vector<BlockPtr> totals{gridCell(ctx, QStringLiteral("TOTAL"), true)};
    for (const auto& s : slotNames)
        totals.push_back(gridCell(ctx, s.isEmpty() ? QString() : monthlyTotalForItem(d, s), true));
    rows.push_back(row(totals, kLight));
    auto grid = named(std::make_shared<TableBlock>(cols, rows), QStringLiteral("dayGrid"));

    // Summary panel.
    std::vector<TableBlock::Row> sumRows{row({gridCell(ctx, QStringLiteral("ITEM"), true, 4), gridCell(ctx, QStringLiteral("QUANTITY"), true, 4),
                                              gridCell(ctx, QStringLiteral("PRICE"), true, 4), gridCell(ctx, QStringLiteral("TOTAL AMOUNT"), true, 4)},
                                             kLight, true)};
    for (const auto& s : slotNames) {
        if (s.isEmpty())
            continue;
        struct Group {
            QString key;
            double qty = 0, price = 0;
            QString unit;
        };
        std::vector<Group> groups;
        for (const auto& i : d.items) {
            if (i.itemName.trimmed().toLower() != s.toLower())
                continue;
            const QString key = QString::number(i.pricePerUnit, 'f', 2);
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.key == key; });
            if (g == groups.end()) {
                groups.push_back({key});
                g = groups.end() - 1;
            }
            g->qty += i.quantity;
            g->price = i.pricePerUnit;
            g->unit = i.unitName.trimmed();
        }
        if (groups.empty())
            sumRows.push_back(row({gridCell(ctx, s.toUpper(), false, 4), gridCell(ctx, QString()), gridCell(ctx, QString()), gridCell(ctx, QString())}));
        for (const auto& g : groups)
            sumRows.push_back(row({gridCell(ctx, s.toUpper(), false, 4), gridCell(ctx, formatQuantity(g.qty), false, 4),
                                   gridCell(ctx, formatQuantity(g.price) + (g.unit.isEmpty() ? QString() : QStringLiteral(" / ") + g.unit), false, 4),
                                   gridCell(ctx, formatQuantity(g.qty * g.price), false, 4)}));
    }
    auto summaryTable = std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{2.0}, {1.2}, {1.0}, {1.5}}, sumRows);
    summaryTable->rowLinesOnly();
    std::vector<BlockPtr> panel{named(summaryTable, QStringLiteral("summaryTable")), rule(0.8)};
    auto summaryRow = [&](const QString& label, const QString& value) {
        auto l = box(text(label, scaledText(ctx, 7, true)));
        l->padding(4);
        auto v = box(text(value, scaledText(ctx, 7)));
        v->padding(4);
        auto r = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{l, 5}, {v, 2}}, 0, VAlign::Center));
        static_cast<RowBlock*>(r->children().front().get())->dividers(0.5);
        r->border({0, 0, 0, 0.5});
        panel.push_back(r);
    };
    auto rs = [](double v) { return QStringLiteral("Rs. ") + QString::number(v, 'f', 2); };
    double extra = 0;
    for (const auto& c : d.additionalCharges)
        extra += c.amount + c.taxAmount;
    summaryRow(QStringLiteral("EXTRA CHARGES"), d.additionalCharges.empty() ? QString() : rs(extra));
    summaryRow(QStringLiteral("TOTAL AMOUNT"), rs(d.totalAmount));
    if (PdfTemplateSettingsData::isSettingEnabled(QStringLiteral("showPreviousBalance"), ctx.settings()) && d.previousBalance != 0) {
        summaryRow(QStringLiteral("PREVIOUS BALANCE"), rs(d.previousBalance));
        summaryRow(QStringLiteral("GRAND TOTAL"), rs(d.totalAmount + d.previousBalance));
    }
    auto itemBox = box(column(panel));
    itemBox->border({0.5, 0, 0.5, 0});
    const QString terms = getTermsText(d, ctx.settings());
    std::vector<BlockPtr> termParts{text(QStringLiteral("TERMS & CONDITIONS"), scaledText(ctx, 7, true))};
    if (!terms.isEmpty()) {
        termParts.push_back(space(3));
        TextStyle ts = scaledText(ctx, 6);
        ts.scriptFirst = true;
        termParts.push_back(text(terms, ts));
    }
    termParts.push_back(space(terms.isEmpty() ? 40 : 20));
    auto termsBox = box(column(termParts));
    termsBox->padding(4).border(Borders::all(0.5));
    auto summaryPanel = column({itemBox, space(6), termsBox});

    auto body = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{grid, 3}, {space(0, 6), 0, 6}, {named(summaryPanel, QStringLiteral("summaryPanel")), 2}},
                                           0, VAlign::Top);
    const QString line = QStringLiteral(" : ") + QString(30, QLatin1Char('_'));
    auto signature = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{text(QStringLiteral("CUSTOMER SIGNATURE") + line, scaledText(ctx, 8)), 1},
                                                                            {space(0, 12), 0, 12},
                                                                            {text(QStringLiteral("COLLECTOR SIGNATURE") + line, scaledText(ctx, 8)), 1}});
    return {named(header, QStringLiteral("header")), space(6), named(info2, QStringLiteral("partyInfo")), space(6), named(body, QStringLiteral("cardBody")),
            space(10), named(signature, QStringLiteral("signature")), space(6)};
}
