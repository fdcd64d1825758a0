/*
 * Turns a finished GST rate report into ordered JSON and supplies the summed tax and the rate
 * label. toJson walks the rate rows and passes both sides of each row, and then the two totals,
 * through sideJson, which calls tax() so the sum is worked out on output and not stored.
 */
#include "models/report_models/gst_rate_report.h"

#include "utils/amounts/amount_text.h"

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

Json sideJson(const GstRateSide& s)
{
    return Json{{"taxableAmount", s.taxableAmount}, {"igst", s.igst}, {"cgst", s.cgst}, {"sgst", s.sgst}, {"cess", s.cess}, {"tax", s.tax()}};
}

} // namespace

double GstRateSide::tax() const
{
    // Each part is rounded to whole paise before adding, so the sum matches the parts as shown:
    // 9.004 and 9.004 give 900 + 900 paise, 18.00, not 18.01.
    qint64 p = 0;
    for (double v : {igst, cgst, sgst, cess})
        p += qint64(std::llround(v * 100.0));
    return double(p) / 100.0;
}

QString gstRateName(double rate)
{
    return QStringLiteral("GST@") + amounts::toFixed(rate, 1) + QLatin1Char('%');
}

Json GstRateReport::toJson() const
{
    // Starting from an explicit array makes an empty report print [] and not null.
    Json rows = Json::array();
    for (const GstRateItem& r : rateItems) {
        Json numbers = Json::array();
        for (const QString& n : r.invoiceNumbers)
            numbers.push_back(n.toStdString());
        rows.push_back(Json{{"taxName", r.taxName.toStdString()},
                            {"rate", r.rate},
                            {"sale", sideJson(r.sale)},
                            {"purchase", sideJson(r.purchase)},
                            {"invoiceNumbers", numbers}});
    }
    Json warningList = Json::array();
    for (const QString& w : warnings)
        warningList.push_back(w.toStdString());
    return Json{{"fromDate", fromDate.toString(Qt::ISODate).toStdString()},
                {"toDate", toDate.toString(Qt::ISODate).toStdString()},
                {"rateItems", rows},
                {"totals", Json{{"sale", sideJson(totalSale)}, {"purchase", sideJson(totalPurchase)}}},
                {"warnings", warningList}};
}
