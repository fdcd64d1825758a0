/*
 * Decides which columns the line grid shows and how wide they are. One table of widths serves both
 * questions: shownKeys keeps a key only if it is item_name or in the table, and fixedWidth reads
 * its pixels there. itemWidth then gives item_name what the other columns leave.
 */
#include "cubit/order_item_table/grid_columns.h"

#include <algorithm>
#include <map>

namespace grid_columns {

namespace {

// item_name has no entry because its width is worked out by itemWidth. A key added here also
// becomes showable through shownKeys.
const std::map<QString, double>& widths()
{
    static const std::map<QString, double> w = {
        {QStringLiteral("sr_no"), 45},       {QStringLiteral("item_description"), 150}, {QStringLiteral("item_code_barcode"), 100},
        {QStringLiteral("warehouse"), 100},  {QStringLiteral("quantity"), 60},          {QStringLiteral("unit"), 90},
        {QStringLiteral("unit_price"), 80},  {QStringLiteral("mrp"), 80},               {QStringLiteral("margin_pct"), 70},
        {QStringLiteral("price_type"), 100}, {QStringLiteral("discount_pct"), 60},      {QStringLiteral("discount_amt"), 80},
        {QStringLiteral("gst_rate"), 110},   {QStringLiteral("cgst_pct"), 70},          {QStringLiteral("cgst_amt"), 80},
        {QStringLiteral("sgst_pct"), 70},    {QStringLiteral("sgst_amt"), 80},          {QStringLiteral("igst_pct"), 70},
        {QStringLiteral("igst_amt"), 80},    {QStringLiteral("cess_pct"), 70},          {QStringLiteral("cess_amt"), 80},
        {QStringLiteral("taxable_value"), 80}, {QStringLiteral("line_total"), 110},
    };
    return w;
}

} // namespace

std::vector<QString> defaultEnabledKeys()
{
    return {QStringLiteral("sr_no"),        QStringLiteral("item_name"),    QStringLiteral("item_description"),
            QStringLiteral("hsn_sac"),      QStringLiteral("batch_number"), QStringLiteral("quantity"),
            QStringLiteral("unit"),         QStringLiteral("unit_price"),   QStringLiteral("discount_pct"),
            QStringLiteral("discount_amt"), QStringLiteral("gst_rate"),     QStringLiteral("taxable_value"),
            QStringLiteral("line_total")};
}

std::vector<QString> shownKeys(const std::vector<QString>& enabledKeys)
{
    std::vector<QString> out;
    // A repeated key keeps its first place, so a column appears once.
    for (const QString& k : enabledKeys)
        if ((k == QStringLiteral("item_name") || widths().count(k)) && std::find(out.begin(), out.end(), k) == out.end())
            out.push_back(k);
    return out;
}

double fixedWidth(const QString& key)
{
    const auto it = widths().find(key);
    return it == widths().end() ? 80.0 : it->second;
}

// With the shown default keys the ten fixed columns take 865 and the ten gaps 160, so 1300
// available leaves 275. At 1100 only 75 would remain and the minimum of 150 wins.
double itemWidth(const std::vector<QString>& keys, double available)
{
    double others = 0;
    for (const QString& k : keys)
        if (k != QStringLiteral("item_name"))
            others += fixedWidth(k);
    // No keys are handled apart because size() - 1 is unsigned and would wrap to a huge number.
    const double gaps = keys.empty() ? 0 : kGap * double(keys.size() - 1);
    return std::max(kMinItemWidth, available - others - gaps);
}

} // namespace grid_columns
