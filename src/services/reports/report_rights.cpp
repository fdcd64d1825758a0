/*
 * Decides whether the signed-in user may open a report section, asking for each key either a
 * replaceable check or, when none is set, the permission service.
 */
#include "services/reports/report_rights.h"

#include "services/money/holder_permissions.h"

namespace reports {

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
        // The copy keeps the callable alive while its task is suspended, even if
        // setRightCheckForTests replaces the shared one meanwhile.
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
    // The section's own key is asked only when the general one is denied.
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

} // namespace reports
