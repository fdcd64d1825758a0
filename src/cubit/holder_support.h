#pragma once

#include "services/money/holder_permissions.h"
#include "utils/logger/logger.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

// Marks a state holder busy for the length of one change: a change asked for while another is
// being written is not made (the scope is then not engaged). Declare it after the holder's
// keep-alive so that the flag is reset before the holder can go away.
class BusyScope {
public:
    explicit BusyScope(bool& flag)
        : m_flag(flag)
        , m_engaged(!flag)
    {
        if (m_engaged)
            m_flag = true;
    }
    ~BusyScope()
    {
        if (m_engaged)
            m_flag = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    explicit operator bool() const { return m_engaged; }

private:
    bool& m_flag;
    bool m_engaged;
};

namespace holder_support {

inline QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The text trimmed, or nothing when it is absent or blank.
inline std::optional<QString> nonEmpty(std::optional<QString> v)
{
    if (v) {
        *v = v->trimmed();
        if (v->isEmpty())
            v.reset();
    }
    return v;
}

// Whether the user may do `key`; when not, `refuse` gets the refusal text to publish.
template <typename Refuse>
QCoro::Task<bool> allowsOr(ModuleKey key, Refuse refuse)
{
    const bool allowed = co_await holder_permissions::allows(key);
    if (!allowed)
        refuse(holder_permissions::refusedText());
    co_return allowed;
}

// Logs "[<holder>] Error <doing>: <text>" and returns the failure's text.
inline QString logFailure(const QString& holder, const QString& doing, const std::exception& e)
{
    loggerDavuveZaz().error(QStringLiteral("[%1] Error %2: %3").arg(holder, doing, errorText(e)));
    return errorText(e);
}

} // namespace holder_support
