#include "cubit/reports/report_support.h"

#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <QPointer>

#include <exception>

namespace reports {

ReportRefusal::ReportRefusal(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString requireCompanyId(const QString& messageWhenMissing)
{
    const std::optional<QString> id = SessionManager::getCompanyId();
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
    if ((from && !from->isValid()) || (to && !to->isValid()))
        throw ReportRefusal(periodRefusedText());
    if (from && to && *from > *to)
        throw ReportRefusal(periodRefusedText());
}

void checkPeriod(const ReportPeriod& period)
{
    checkPeriod(period.from, period.to);
}

namespace {

RightCheck& rightCheck()
{
    static RightCheck check;
    return check;
}

} // namespace

void setRightCheckForTests(RightCheck check)
{
    rightCheck() = std::move(check);
}

namespace {

QCoro::Task<bool> allowsKey(ModuleKey key)
{
    if (rightCheck()) {
        RightCheck check = rightCheck();
        auto task = check(key);
        const bool answer = co_await std::move(task);
        co_return answer;
    }
    auto task = holder_permissions::allows(key);
    const bool answer = co_await std::move(task);
    co_return answer;
}

} // namespace

QCoro::Task<bool> mayOpen(ModuleKey section)
{
    auto all = allowsKey(ModuleKey::reports);
    const bool allReports = co_await std::move(all);
    if (allReports)
        co_return true;
    auto own = allowsKey(section);
    const bool ownSection = co_await std::move(own);
    co_return ownSection;
}

QString refusedText()
{
    return holder_permissions::refusedText();
}

QString likeContains(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

QCoro::Task<void> runLoad(QObject* owner, LoadSequence* sequence, LoadSteps steps)
{
    QPointer<QObject> guard(owner);
    const std::uint64_t ticket = sequence->next();
    try {
        steps.loading();
        auto rightTask = mayOpen(steps.section);
        const bool allowed = co_await std::move(rightTask);
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        if (!allowed) {
            loggerDavuveZaz().warning(steps.logTag + QStringLiteral(" refused: no right"));
            steps.failed(refusedText());
            co_return;
        }
        steps.run();
    } catch (const ReportRefusal& refusal) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        loggerDavuveZaz().warning(steps.logTag + QStringLiteral(" refused: ") + refusal.message());
        steps.failed(refusal.message());
    } catch (const std::exception& e) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(steps.logTag + QStringLiteral(" error:") + text);
        steps.failed(steps.errorPrefix + text);
    } catch (...) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        loggerDavuveZaz().error(steps.logTag + QStringLiteral(" error: unknown"));
        steps.failed(steps.errorPrefix + QStringLiteral("unknown error"));
    }
}

} // namespace reports
