#include "db/tax_split_sql.h"

#include "utils/bounded_json.h"
#include "models/gst_split.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace tax_split_sql {

namespace {

const char* const kParts[] = {"igst", "sgst", "cgst", "other"};

QString checkedPart(const QString& part)
{
    for (const char* known : kParts)
        if (part == QLatin1String(known))
            return part;
    throw std::invalid_argument("tax_split_sql: unknown tax part " + part.toStdString());
}

QString column(const QString& alias, const char* name)
{
    return alias.isEmpty() ? QString::fromLatin1(name) : alias + QLatin1Char('.') + QLatin1String(name);
}

// The stored rate or amount of a part, guarded: the JSON functions only see text that is JSON
// (they would fail the whole statement on anything else).
QString storedOf(const QString& text, const QString& part, const char* member)
{
    return QStringLiteral("(CASE WHEN json_valid(%1) THEN json_extract(%1, '$.%2.%3') END)").arg(text, part, QLatin1String(member));
}

// 1 when `text` is a JSON object whose parts' rates and amounts are numbers or missing (a part
// that is not an object counts as missing), else 0.
QString wellFormedOf(const QString& text)
{
    QString checks;
    for (const char* part : kParts)
        for (const char* member : {"rate", "amount"})
            checks += QStringLiteral(" AND COALESCE(json_type(%1, '$.%2.%3'), 'null') IN ('integer', 'real', 'null')")
                          .arg(text, QLatin1String(part), QLatin1String(member));
    return QStringLiteral("(CASE WHEN json_valid(%1) THEN (json_type(%1) = 'object'%2) ELSE 0 END)").arg(text, checks);
}

// Where the builders find a line's figures: SQL text for its tax, its tax percentage, whether its
// text is well formed, and the stored rate and amount of each part (NULL when missing).
class Source {
public:
    static Source ofLine(const QString& alias)
    {
        Source s;
        s.m_text = column(alias, "tax_rate");
        s.m_tax = column(alias, "total_tax");
        s.m_percentage = column(alias, "tax_percentage");
        s.m_wellFormed = QStringLiteral("(%1 = 1)").arg(wellFormedOf(s.m_text));
        return s;
    }
    static Source ofSelected(const QString& alias)
    {
        Source s;
        s.m_tax = column(alias, "split_tax");
        s.m_percentage = column(alias, "split_percentage");
        s.m_wellFormed = QStringLiteral("(%1 = 1)").arg(column(alias, "split_ok"));
        s.m_selected = alias;
        return s;
    }

    QString stored(const QString& part, const char* member) const
    {
        if (m_text.isEmpty())
            return column(m_selected, QStringLiteral("split_%1_%2").arg(part, QLatin1String(member)).toLatin1().constData());
        return storedOf(m_text, part, member);
    }
    QString readable() const
    {
        QString carried;
        for (const char* part : kParts) {
            if (!carried.isEmpty())
                carried += QStringLiteral(" OR ");
            carried += QStringLiteral("COALESCE(%1, 0) <> 0").arg(stored(QLatin1String(part), "amount"));
        }
        return QStringLiteral("(CASE WHEN %1 = 0 THEN 1 WHEN %2 THEN (%3) ELSE 0 END)").arg(paise(m_tax), m_wellFormed, carried);
    }
    QString part(const QString& key, const char* member) const
    {
        return QStringLiteral("(CASE WHEN %1 THEN COALESCE(%2, 0) ELSE 0 END)").arg(m_wellFormed, stored(checkedPart(key), member));
    }
    QString lineRate() const
    {
        QString rates;
        for (const char* key : {"igst", "cgst", "sgst"}) {
            if (!rates.isEmpty())
                rates += QStringLiteral(" + ");
            rates += QStringLiteral("COALESCE(%1, 0)").arg(stored(QLatin1String(key), "rate"));
        }
        return QStringLiteral("(CASE WHEN %1 AND %2 = 1 THEN (%3) ELSE COALESCE(%4, 0) END)").arg(m_wellFormed, readable(), rates, m_percentage);
    }
    QString amount(const QString& key, const QString& interStateSql) const
    {
        return QStringLiteral("(CASE WHEN %1 = 1 THEN %2 ELSE %3 END)")
            .arg(readable(), part(key, "amount"), fallbackAmount(m_tax, key, interStateSql));
    }

private:
    QString m_tax;
    QString m_percentage;
    QString m_wellFormed;
    QString m_text;     // the line's tax_rate column (straight reads)
    QString m_selected; // the subquery's alias (selected reads)
};

// CGST paise of the halves of a tax of `p` paise (an SQL integer >= 0), as gst_split::halves
// gives them: the half of the double nearest p/100, rounded to the paisa from its binary value.
// For an odd p the half lies on a decimal tie, so the side of p/100 on which that double lies
// decides. Its sign (of 100*d - p) is found exactly: d is split into two halves of 26 bits
// (Veltkamp), whose products by 100 and whose difference from p are exact in doubles.
QString cgstPaiseOf(const QString& p)
{
    const QString d = QStringLiteral("(%1 / 100.0)").arg(p);
    const QString c = QStringLiteral("(134217729.0 * %1)").arg(d);
    const QString high = QStringLiteral("(%1 - (%1 - %2))").arg(c, d);
    const QString low = QStringLiteral("(%1 - %2)").arg(d, high);
    const QString above = QStringLiteral("(((100.0 * %1) - %3) + (100.0 * %2)) >= 0").arg(high, low, p);
    return QStringLiteral("(CASE WHEN %1 % 2 = 0 THEN %1 / 2 WHEN %2 THEN (%1 + 1) / 2 ELSE (%1 - 1) / 2 END)").arg(p, above);
}

} // namespace

QString paise(const QString& amountSql)
{
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 100) AS INTEGER)").arg(amountSql);
}

QString lineColumns(const QString& lineAlias)
{
    const QString text = column(lineAlias, "tax_rate");
    QString out = QStringLiteral("%1 AS split_tax, %2 AS split_percentage, %3 AS split_ok")
                      .arg(column(lineAlias, "total_tax"), column(lineAlias, "tax_percentage"), wellFormedOf(text));
    for (const char* part : kParts)
        for (const char* member : {"rate", "amount"})
            out += QStringLiteral(", %1 AS split_%2_%3").arg(storedOf(text, QLatin1String(part), member), QLatin1String(part), QLatin1String(member));
    return out;
}

QString readable(const QString& lineAlias) { return Source::ofLine(lineAlias).readable(); }
QString readable(const Selected& line) { return Source::ofSelected(line.alias).readable(); }
QString partAmount(const QString& lineAlias, const QString& part) { return Source::ofLine(lineAlias).part(part, "amount"); }
QString partAmount(const Selected& line, const QString& part) { return Source::ofSelected(line.alias).part(part, "amount"); }
QString partRate(const QString& lineAlias, const QString& part) { return Source::ofLine(lineAlias).part(part, "rate"); }
QString partRate(const Selected& line, const QString& part) { return Source::ofSelected(line.alias).part(part, "rate"); }
QString lineRate(const QString& lineAlias) { return Source::ofLine(lineAlias).lineRate(); }
QString lineRate(const Selected& line) { return Source::ofSelected(line.alias).lineRate(); }

QString amount(const QString& lineAlias, const QString& part, const QString& interStateSql)
{
    return Source::ofLine(lineAlias).amount(part, interStateSql);
}

QString amount(const Selected& line, const QString& part, const QString& interStateSql)
{
    return Source::ofSelected(line.alias).amount(part, interStateSql);
}

QString interState(const QString& receiverStateSql, const QString& companyStateSql)
{
    return QStringLiteral("(CASE WHEN TRIM(COALESCE(%1, '')) <> '' AND TRIM(COALESCE(%2, '')) <> '' AND TRIM(%1) <> TRIM(%2) "
                          "THEN 1 ELSE 0 END)")
        .arg(receiverStateSql, companyStateSql);
}

QString fallbackAmount(const QString& taxSql, const QString& part, const QString& interStateSql)
{
    const QString key = checkedPart(part);
    if (key == QLatin1String("other"))
        return QStringLiteral("0.0");
    const QString p = paise(taxSql);
    if (key == QLatin1String("igst"))
        return QStringLiteral("(CASE WHEN %1 THEN %2 / 100.0 ELSE 0.0 END)").arg(interStateSql, p);
    // gst_split::halves is symmetric about zero: the halves of |p| carry the tax's sign.
    const QString sign = QStringLiteral("(CASE WHEN %1 < 0 THEN -1 ELSE 1 END)").arg(p);
    const QString cgst = QStringLiteral("(%1 * %2)").arg(sign, cgstPaiseOf(QStringLiteral("ABS(%1)").arg(p)));
    const QString share = key == QLatin1String("cgst") ? cgst : QStringLiteral("(%1 - %2)").arg(p, cgst);
    return QStringLiteral("(CASE WHEN %1 THEN 0.0 ELSE %2 / 100.0 END)").arg(interStateSql, share);
}

// --- C++ twins -------------------------------------------------------------------------------

bool isInterState(const std::optional<QString>& receiverState, const std::optional<QString>& companyState)
{
    const QString r = receiverState.value_or(QString()).trimmed();
    const QString c = companyState.value_or(QString()).trimmed();
    return !r.isEmpty() && !c.isEmpty() && r != c;
}

qint64 paiseOf(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    return qint64(std::round(amount * 100.0));
}

std::optional<Split> parse(const QString& text)
{
    const auto json = bounded_json::parseOrDiscarded(text);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    Split split;
    const auto read = [&](const char* key, Component& into) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_object())
            return true;
        for (const auto& [member, target] : {std::pair{"rate", &into.rate}, std::pair{"amount", &into.amount}}) {
            const auto value = it->find(member);
            if (value == it->end() || value->is_null())
                continue;
            if (!value->is_number())
                return false;
            *target = value->get<double>();
        }
        return true;
    };
    if (!read("igst", split.igst) || !read("sgst", split.sgst) || !read("cgst", split.cgst) || !read("other", split.other))
        return std::nullopt;
    return split;
}

LineTax fallback(double tax, bool interState)
{
    LineTax out;
    out.readable = false;
    const qint64 p = paiseOf(tax);
    if (interState) {
        out.igst = double(p) / 100.0;
        return out;
    }
    const gst_split::Halves h = gst_split::halves(double(p) / 100.0);
    out.cgst = h.cgst;
    out.sgst = h.sgst;
    return out;
}

LineTax resolve(const std::optional<QString>& text, double lineTax, double taxPercentage, bool interState)
{
    return resolveParsed(text ? parse(*text) : std::nullopt, lineTax, taxPercentage, interState);
}

LineTax resolveParsed(const std::optional<Split>& split, double lineTax, double taxPercentage, bool interState)
{
    const bool carries = split && (split->igst.amount != 0 || split->sgst.amount != 0 || split->cgst.amount != 0 || split->other.amount != 0);
    if (paiseOf(lineTax) != 0 && !carries) {
        LineTax out = fallback(lineTax, interState);
        out.rate = taxPercentage;
        return out;
    }
    LineTax out;
    if (!split) {
        out.rate = taxPercentage;
        return out;
    }
    out.rate = split->igst.rate + split->cgst.rate + split->sgst.rate;
    out.igst = split->igst.amount;
    out.cgst = split->cgst.amount;
    out.sgst = split->sgst.amount;
    out.cess = split->other.amount;
    return out;
}

} // namespace tax_split_sql
