/*
 * Holds the decisions the report formats share, so that a value reads alike in each of them: which
 * cells count as numbers or dates, how a date is spelled, and which lines stand above the tables.
 * The functions keep no state and work from the type a QVariant actually holds, not from what it
 * could be converted to.
 */
#include "services/reports/report_file_parts.h"

#include "generated/app_localizations.h"

#include <QDate>
#include <QDateTime>

namespace reports::file_parts {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

QString periodLine(const ReportDocument& document)
{
    const auto day = [](const QDateTime& dt) { return dt.date().toString(kDateFormat); };
    if (document.from && document.to) {
        // Only the calendar days are compared, so a period from 00:00 to 23:59 of one day prints
        // as a single date, not as a range.
        if (document.from->date() == document.to->date())
            return locFormat("reportFileDate", {day(*document.from)});
        return locFormat("reportFilePeriod", {day(*document.from), day(*document.to)});
    }
    if (document.from)
        return locFormat("reportFileFrom", {day(*document.from)});
    if (document.to)
        return locFormat("reportFileUpTo", {day(*document.to)});
    return QString();
}

} // namespace

bool isNumeric(ColumnKind kind)
{
    return kind == ColumnKind::amount || kind == ColumnKind::quantity || kind == ColumnKind::number || kind == ColumnKind::percent;
}

bool holdsNumber(const QVariant& value)
{
    // The stored type decides: a string "12" is not a number here, though QVariant could convert
    // it.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool holdsDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

QString dateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(kDateFormat);
    // A value that does not convert to a date and time comes out invalid and gives an empty text.
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid())
        return QString();
    // 5 March 2024 at 14:30 gives "05/03/2024 14:30", at 00:00 just "05/03/2024". Seconds are not
    // printed, yet 00:00:30 is not midnight and shows as "00:00".
    return dt.time() == QTime(0, 0) ? dt.toString(kDateFormat) : dt.toString(kDateTimeFormat);
}

// Real numbers are taken as money and integers as counts: 3.0 is written as an amount, 3 as a
// number. A figure that is a plain quantity but held as a double is therefore laid out as an
// amount.
ColumnKind summaryKind(const QVariant& value)
{
    if (holdsDate(value))
        return ColumnKind::date;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::amount;
    default:
        return holdsNumber(value) ? ColumnKind::number : ColumnKind::text;
    }
}

QString titleOf(const ReportDocument& document)
{
    return document.title.isEmpty() ? QStringLiteral("report") : document.title;
}

Heading headingOf(const CompanyModel& company, const ReportDocument& document, const QString& state)
{
    Heading h;
    h.company = company.businessName;
    // Blank company details add no line, so the block has between zero and three lines, in the
    // order address, GSTIN, state.
    if (company.location && !company.location->trimmed().isEmpty())
        h.companyLines << company.location->trimmed();
    if (company.gstin && !company.gstin->trimmed().isEmpty())
        h.companyLines << locFormat("reportFileGstin", {company.gstin->trimmed()});
    if (!state.isEmpty())
        h.companyLines << locFormat("reportFileState", {state});
    // The title is copied as it is: an empty one stays empty here and does not get the fallback of
    // titleOf.
    h.title = document.title;
    h.period = periodLine(document);
    h.subtitles = document.subtitleLines;
    return h;
}

} // namespace reports::file_parts
