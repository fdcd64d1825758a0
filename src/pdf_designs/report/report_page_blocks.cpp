#include "pdf_designs/report/report_page_blocks.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "utils/extensions/string_extensions.h"
#include "utils/utills.h"

#include <algorithm>
#include <cmath>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;
using pdfkit::TextStyle;

ReportTheme ReportTheme::current()
{
    return ReportTheme{AppColors::primaryBlue, AppColors::lightBlue};
}

QColor ReportTheme::lightAt(double opacity) const
{
    QColor c = light;
    c.setAlpha(int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0)));
    return c;
}

QColor darkText() { return QColor::fromRgb(0x22, 0x2B, 0x45); }
QColor greyText() { return QColor::fromRgb(0x8F, 0x9B, 0xB3); }
QColor lineColor() { return QColor::fromRgb(0xE3, 0xE8, 0xF0); }
QColor green() { return QColor::fromRgb(0x43, 0xA0, 0x47); }
QColor red() { return QColor::fromRgb(0xD3, 0x2F, 0x2F); }

TextStyle textStyle(double size, bool bold, QColor color)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = color;
    return s;
}

namespace {

TextStyle style(double size, bool bold, QColor color)
{
    return textStyle(size, bold, color);
}

bool filled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

BlockPtr headerBlock(const PageHeading& heading)
{
    const CompanyModel& c = heading.company;
    std::vector<BlockPtr> lines;
    lines.push_back(pdfkit::named(pdfkit::text(c.businessName, style(18, true, heading.theme.primary)), QStringLiteral("businessName")));
    lines.push_back(pdfkit::space(4));
    if (filled(c.location)) {
        lines.push_back(pdfkit::text(StringTruncate::truncate(*c.location), style(10, false, darkText())));
        lines.push_back(pdfkit::space(2));
    }
    if (!heading.stateName.isEmpty()) {
        lines.push_back(pdfkit::text(heading.stateName, style(10, false, darkText())));
        lines.push_back(pdfkit::space(2));
    }
    lines.push_back(pdfkit::text(loc("rpdfPhoneNo") + (c.phoneNo ? *c.phoneNo : QStringLiteral("-")), style(10, false, darkText())));
    if (filled(c.email)) {
        lines.push_back(pdfkit::space(2));
        lines.push_back(pdfkit::text(loc("rpdfEmail") + *c.email, style(10, false, darkText())));
    }
    if (filled(c.gstin)) {
        lines.push_back(pdfkit::space(2));
        lines.push_back(pdfkit::text(loc("rpdfGstin") + *c.gstin, style(10, false, darkText())));
    }
    auto badge = pdfkit::box(pdfkit::text(heading.title, style(16, true, Qt::white), Align::Center));
    badge->padding(20, heading.badgePaddingY, 20, heading.badgePaddingY).fill(heading.theme.primary).radius(4);
    badge->name = QStringLiteral("titleBadge");
    auto row = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::column(std::move(lines)), 1, -1}, {pdfkit::space(0, heading.badgeGap), 0, heading.badgeGap}, {badge, 0, -1}}, 0,
        pdfkit::VAlign::Center);
    row->name = QStringLiteral("header");
    return row;
}

BlockPtr informationBox(const QString& line, const ReportTheme& theme)
{
    return informationBox(QStringList{line}, theme);
}

BlockPtr informationBox(const QStringList& lines, const ReportTheme& theme)
{
    std::vector<BlockPtr> parts{pdfkit::text(loc("rpdfReportInformation"), style(14, true, darkText())), pdfkit::space(8)};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            parts.push_back(pdfkit::space(4));
        parts.push_back(pdfkit::text(lines[i], style(12, false, darkText())));
    }
    auto b = pdfkit::box(pdfkit::column(std::move(parts)));
    b->padding(12).fill(theme.lightAt(0.1)).border(pdfkit::Borders::all(0.5, lineColor())).radius(4);
    b->name = QStringLiteral("reportInformation");
    return b;
}

BlockPtr periodBox(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to, const ReportTheme& theme)
{
    const QString start = from ? dateText(*from) : QString();
    const QString end = to ? dateText(*to) : QString();
    return informationBox(locFormat("rpdfDuration", {start, end}), theme);
}

BlockPtr cell(const QString& text, double size, bool bold, Align align, const CellLook& look, QColor color)
{
    const TextStyle s = style(size, bold, color.isValid() ? color : darkText());
    auto b = look.placedText ? pdfkit::box(pdfkit::column({pdfkit::box(pdfkit::text(text, s, Align::Left))}, 0, align))
                             : pdfkit::box(pdfkit::text(text, s, align));
    b->padding(look.padX, look.padY, look.padX, look.padY).childVAlign(look.vAlign);
    return b;
}

BlockPtr partyCell(const std::optional<QString>& businessName, const QString& partyName, const CellLook& look)
{
    const bool hasBusiness = filled(businessName);
    std::vector<BlockPtr> lines{pdfkit::text(hasBusiness ? *businessName : partyName, style(look.partySize, false, darkText()))};
    if (hasBusiness && *businessName != partyName) {
        lines.push_back(pdfkit::space(2));
        lines.push_back(pdfkit::text(partyName, style(look.partySubSize, false, greyText())));
    }
    auto b = pdfkit::box(pdfkit::column(std::move(lines)));
    b->padding(look.padX, look.padY, look.padX, look.padY).childVAlign(look.vAlign);
    b->name = QStringLiteral("partyCell");
    return b;
}

std::shared_ptr<pdfkit::TableBlock> table(const std::vector<ColumnSpec>& columns, std::vector<CellRow> rows, const TableLook& look,
                                          const ReportTheme& theme)
{
    std::vector<pdfkit::TableBlock::Column> widths;
    widths.reserve(columns.size());
    pdfkit::TableBlock::Row header;
    header.header = true;
    header.fill = look.headerFill.isValid() ? look.headerFill : theme.light;
    header.minHeight = look.minRowHeight;
    CellLook headerLook = look.cells;
    if (headerLook.headerPad >= 0)
        headerLook.padX = headerLook.padY = headerLook.headerPad;
    for (const ColumnSpec& c : columns) {
        widths.push_back({c.flex, c.fixed, look.contentWidths && c.fixed < 0, look.keepWords});
        header.cells.push_back({cell(c.header, look.cells.headerSize, true, c.headerAlign, headerLook), c.headerAlign});
    }
    std::vector<pdfkit::TableBlock::Row> all;
    all.reserve(rows.size() + 1);
    if (look.headerRow)
        all.push_back(std::move(header));
    for (CellRow& r : rows) {
        pdfkit::TableBlock::Row row;
        row.minHeight = look.minRowHeight;
        row.fill = (all.size() - (look.headerRow ? 1 : 0)) % 2 ? look.oddFill : look.evenFill;
        row.cells.reserve(r.size());
        for (size_t i = 0; i < r.size(); ++i)
            row.cells.push_back({std::move(r[i]), i < columns.size() ? columns[i].bodyAlign : Align::Left});
        all.push_back(std::move(row));
    }
    auto t = std::make_shared<pdfkit::TableBlock>(std::move(widths), std::move(all), look.lineWidth, lineColor());
    t->repeatHeader(look.repeatHeader);
    t->name = QStringLiteral("reportTable");
    return t;
}

CellRow textRow(const std::vector<ColumnSpec>& columns, const QStringList& texts, const CellLook& look)
{
    CellRow row;
    row.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        row.push_back(cell(i < size_t(texts.size()) ? texts[qsizetype(i)] : QString(), look.bodySize, look.bodyBold, columns[i].bodyAlign, look));
    return row;
}

BlockPtr emptyBox(const QString& message)
{
    auto b = pdfkit::box(pdfkit::text(message, style(14, false, greyText()), Align::Center));
    b->padding(20).border(pdfkit::Borders::all(0.5, lineColor()));
    b->name = QStringLiteral("emptyData");
    return b;
}

BlockPtr emptyMessage(BlockPtr text)
{
    auto b = pdfkit::box(std::move(text));
    b->padding(20);
    b->name = QStringLiteral("emptyData");
    return b;
}

TableLook runningTableLook(double headerSize, double bodySize)
{
    TableLook look;
    look.repeatHeader = true;
    look.cells.headerSize = headerSize;
    look.cells.bodySize = bodySize;
    look.cells.padX = look.cells.padY = 4;
    look.cells.headerPad = 6;
    return look;
}

BlockPtr summaryFrame(BlockPtr content, const SummaryLook& look, const ReportTheme& theme)
{
    auto b = pdfkit::box(std::move(content));
    b->padding(look.padding).fill(theme.lightAt(look.fillOpacity)).border(pdfkit::Borders::all(0.5, lineColor())).radius(4);
    b->name = QStringLiteral("summary");
    return b;
}

BlockPtr summaryBox(const std::vector<SummaryItem>& items, const SummaryLook& look, const ReportTheme& theme)
{
    std::vector<BlockPtr> run;
    run.reserve(items.size());
    for (const SummaryItem& item : items) {
        auto one = pdfkit::column({pdfkit::text(item.label, style(10, false, greyText())), pdfkit::space(4, 0),
                                   pdfkit::text(item.value, style(12, true, item.valueColor.isValid() ? item.valueColor : darkText()))});
        one->name = QStringLiteral("summaryItem");
        run.push_back(std::move(one));
    }
    auto items_ = pdfkit::named(pdfkit::wrap(std::move(run), look.itemGap, look.lineGap), QStringLiteral("summaryItems"));
    return summaryFrame(
        pdfkit::column({pdfkit::text(look.heading.isEmpty() ? loc("rpdfTotalSummary") : look.heading, style(14, true, darkText())),
                        pdfkit::space(8), items_}),
        look, theme);
}

std::vector<BlockPtr> standardPage(BlockPtr header, BlockPtr information, BlockPtr tableOrEmpty, BlockPtr summary)
{
    std::vector<BlockPtr> out{std::move(header), pdfkit::space(15), std::move(information), pdfkit::space(15), std::move(tableOrEmpty),
                              pdfkit::space(15)};
    if (summary)
        out.push_back(std::move(summary));
    return out;
}

QString amountText(double value)
{
    return Utils::formatAmount(value);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QString dateText(const QDateTime& value)
{
    return value.isValid() ? Utils::formatDate(value, QStringLiteral("dd/MM/yyyy")) : QString();
}

QString percentText(double value)
{
    return fixed2(value) + QLatin1Char('%');
}

} // namespace report_pdf
