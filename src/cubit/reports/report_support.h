#pragma once

#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

// What every report state holder shares: the right to open a section, the session's company, the
// period check, literal search text and the rule that the latest load wins.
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
// Throws ReportRefusal when the period starts after it ends (open ends are fine).
void checkPeriod(const ReportPeriod& period);
void checkPeriod(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
// The text of a period refused by checkPeriod, in the language in effect.
QString periodRefusedText();
// The text of a party, item, category or terminal that is not one of the company's.
QString notOfCompanyText();

// Whether the signed-in user may open the reports of `section`: the key `reports` opens every
// section. A program without the permission service (a headless tool) allows everything.
QCoro::Task<bool> mayOpen(ModuleKey section);
// The refusal shown for a report the user may not open.
QString refusedText();
// Tests replace the check of one key (for instance with one that answers later); an empty
// function restores the permission service's answer.
using RightCheck = std::function<QCoro::Task<bool>(ModuleKey)>;
void setRightCheckForTests(RightCheck check);

// A LIKE pattern matching `text` anywhere, with %, _ and the escape character escaped; use with
// `LIKE ? ESCAPE '\'`.
QString likeContains(const QString& text);

// Numbers the loads of one state holder, so that a load overtaken by a later one publishes
// nothing after its loading state.
class LoadSequence {
public:
    std::uint64_t next() { return ++m_last; }
    bool isCurrent(std::uint64_t ticket) const { return ticket == m_last; }

private:
    std::uint64_t m_last = 0;
};

// One load of a report state holder.
struct LoadSteps {
    // The hub section whose right the load needs.
    ModuleKey section = ModuleKey::reports;
    // Publishes the loading state.
    std::function<void()> loading;
    // Publishes the error state with the text shown to the user.
    std::function<void(const QString&)> failed;
    // Reads the report (synchronously) and publishes the loaded state; throws to fail. A
    // ReportRefusal's text is shown as it stands; any other error's text follows `errorPrefix`.
    std::function<void()> run;
    // Log tag of the load ("[Report] SaleReportCubit fetchSaleReports").
    QString logTag;
    // Put in front of the text of a failure that is not a refusal ("Failed to load day book report: ").
    QString errorPrefix;
};

// Runs one load for `owner`: loading state, the right of the section, then `run`. When `owner`
// is gone, or a later load of the same sequence started meanwhile, nothing more is published.
// Never throws.
QCoro::Task<void> runLoad(QObject* owner, LoadSequence* sequence, LoadSteps steps);

} // namespace reports
