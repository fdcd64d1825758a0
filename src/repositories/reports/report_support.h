#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

// What report queries and report state holders share: the session's company, the period check and
// literal search text.
namespace reports {

// The period a report was asked for; either end may be open.
struct ReportPeriod {
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    bool operator==(const ReportPeriod&) const = default;
};

// A report that cannot run as asked (no company, no right, a period that ends before it starts, a
// record of another company). Its text is shown to the user as it stands; nothing was queried.
class ReportRefusal : public std::runtime_error {
public:
    explicit ReportRefusal(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The session's company id; throws ReportRefusal(`messageWhenMissing`) when none is stored.
QString requireCompanyId(const QString& messageWhenMissing);
// The same for a company read before (on the window's thread, for reads beside it).
QString requireCompanyId(const std::optional<QString>& company, const QString& messageWhenMissing);
// Throws ReportRefusal when the period starts after it ends (open ends are fine).
void checkPeriod(const ReportPeriod& period);
void checkPeriod(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
// The text of a period refused by checkPeriod, in the language in effect.
QString periodRefusedText();
// The text of a party, item, category or terminal that is not one of the company's.
QString notOfCompanyText();

// A LIKE pattern matching `text` anywhere, with %, _ and the escape character escaped; use with
// `LIKE ? ESCAPE '\'`.
QString likeContains(const QString& text);

} // namespace reports
