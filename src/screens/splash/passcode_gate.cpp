#include "screens/splash/passcode_gate.h"

#include "composition/start_hooks.h"
#include "cubit/settings/settings_cubit.h"
#include "platform/logger/logger.h"
#include "composition/service_locator.h"
#include "widgets/common/passcode_panel.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace {

bool passcodeSettingOn()
{
    try {
        // Without the program's holder (a partial start) the stored settings are read afresh.
        const auto settings =
            getIt().isRegistered<SettingsCubit>() ? getIt().create<SettingsCubit>() : std::make_unique<SettingsCubit>(nullptr);
        return settings->storedPasscodeEnabled();
    } catch (const std::exception& e) {
        // An unreadable setting keeps the gate closed rather than open.
        loggerDavuveZaz().error(QStringLiteral("[Passcode] Failed to read the passcode setting"), QString::fromUtf8(e.what()));
        return true;
    }
}

} // namespace

QCoro::Task<bool> PasscodeGate::isPasscodeEnabled(QWidget* context, bool isSplash)
{
    QPointer<QWidget> ctx(context);
    if (!passcodeSettingOn() || !ctx)
        co_return true;
    const auto& makeEntry = StartHooks::instance().createPinEntry;
    if (!makeEntry) {
        loggerDavuveZaz().error(QStringLiteral("[Passcode] The passcode is on but this build has no passcode entry"));
        co_return false;
    }
    PasscodePanel panel(QStringLiteral("passcodePanel"), QMargins(16, 12, 16, 16),
                        isSplash ? QString() : QStringLiteral("passcodeCloseButton"));
    QWidget* shown = panel.widget();
    panel.column()->addWidget(makeEntry([shown](bool passed) { PasscodePanel::finish(shown, passed); }), 1);
    QCoro::Task<bool> answered = panel.show(ctx);
    co_return co_await std::move(answered);
}
