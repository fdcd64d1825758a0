/*
 * Guards a report's inputs before anything is queried: a company id must be present, the given
 * ends of a period must be valid and in order, and search text must match literally. A failed
 * guard throws ReportRefusal, whose text travels through std::runtime_error as UTF-8 and becomes a
 * QString again in message().
 */
#include "repositories/reports/report_support.h"

#include "generated/app_localizations.h"
#include "session/session_manager.h"

namespace reports {

ReportRefusal::ReportRefusal(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString requireCompanyId(const QString& messageWhenMissing)
{
    return requireCompanyId(SessionManager::getCompanyId(), messageWhenMissing);
}

QString requireCompanyId(const std::optional<QString>& id, const QString& messageWhenMissing)
{
    if (!id || id->isEmpty())
        throw ReportRefusal(messageWhenMissing);
    return *id;
}

QString periodRefusedText()
{
    return loc("reportPeriodStartsAfterEnd");
}

QString notOfCompanyText()
{
    return loc("reportRecordNotOfCompany");
}

void checkPeriod(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    // An end that is given but invalid is refused with the same text as a reversed period. Equal
    // ends pass.
    if ((from && !from->isValid()) || (to && !to->isValid()))
        throw ReportRefusal(periodRefusedText());
    if (from && to && *from > *to)
        throw ReportRefusal(periodRefusedText());
}

void checkPeriod(const ReportPeriod& period)
{
    checkPeriod(period.from, period.to);
}

QString likeContains(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    // For example, 50%_a becomes %50\%\_a%, and empty text becomes %%, which matches every
    // non-null value.
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

} // namespace reports
