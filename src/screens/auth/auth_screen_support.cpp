/*
 * Builds what the sign-in screens have in common and ties sign-in to the master data pulls. A
 * cubit from createAuthCubit asks through a dialog before a wipe, and the mobile field carries
 * validateMobile as its validator. installAuthStartHooks gives AuthCubit a pull runner that leads
 * to runSignInPulls, which awaits runOnePull twice in a row.
 */
#include "screens/auth/auth_screen_support.h"

#include "composition/start_hooks.h"
#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "screens/passcode/pin_entry_screen.h"
#include "composition/service_locator.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>

namespace {

// Waits until the pull reports its end (success or failure).
QCoro::Task<void> runOnePull(MasterDataPull* pull, bool companyPull)
{
    // A pull may report its end before the co_await below is reached, and that signal would be
    // missed, so the flag is checked first. The lambdas refer to locals of this coroutine;
    // endSignal is their connection context, so the connections go when it does, also after the
    // ten-minute limit.
    bool ended = false;
    TaskEndSignal endSignal;
    QObject::connect(pull, &MasterDataPull::succeeded, &endSignal, [&] {
        ended = true;
        emit endSignal.ended();
    });
    QObject::connect(pull, &MasterDataPull::failed, &endSignal, [&](const QString&) {
        ended = true;
        emit endSignal.ended();
    });
    if (companyPull)
        pull->syncMasterData();
    else
        pull->syncMasterDataForSyncQueue();
    if (!ended)
        co_await qCoro(&endSignal, &TaskEndSignal::ended, std::chrono::minutes(10));
}

QCoro::Task<void> runSignInPulls()
{
    const auto& make = StartHooks::instance().createMasterDataPull;
    if (!make)
        co_return;
    std::unique_ptr<MasterDataPull> pull = make();
    if (!pull)
        co_return;
    // The second pull starts whatever the first one came to, since runOnePull returns no result.
    // The local unique_ptr keeps the pull alive across both waits.
    co_await runOnePull(pull.get(), false);
    co_await runOnePull(pull.get(), true);
}

} // namespace

namespace AuthScreens {

AuthCubitPtr createAuthCubit(QWidget* context)
{
    AuthCubitPtr cubit(getIt().create<AuthCubit>().release());
    // The callback can outlive the widget; it then answers false, so no wipe is confirmed.
    QPointer<QWidget> ctx(context);
    cubit->setConfirmWipe([ctx]() -> QCoro::Task<bool> {
        if (!ctx)
            co_return false;
        const DeleteAlertDialog::Options o{.title = loc("authWipeTitle"), .message = loc("authWipeMessage"),
                                           .confirmText = loc("authWipeContinue"), .cancelText = loc("authWipeCancel")};
        const bool answer = co_await DeleteAlertDialog::confirmed(ctx, o);
        co_return answer;
    });
    return cubit;
}

std::optional<QString> validateMobile(const QString& text)
{
    static const QRegularExpression tenDigits(QStringLiteral(R"(^\d{10}$)"));
    // Empty text gets its own message. "98765.4321" can be typed, being ten permitted characters,
    // but fails the second check because of the dot.
    if (text.isEmpty())
        return loc("authMobileRequired");
    if (!tenDigits.match(text).hasMatch())
        return loc("authInvalidMobile");
    return std::nullopt;
}

CommonTextField* createMobileField(const QString& label, QWidget* parent)
{
    static const QRegularExpression allowed(QStringLiteral(R"(^[0-9.]*$)"));
    CommonTextField::Options o;
    o.keyboardType = CommonTextField::KeyboardType::phone;
    o.maxLength = 10;
    o.maxLines = 1;
    o.inputFormatters = {[](const QString& proposed) { return allowed.match(proposed).hasMatch() && proposed.size() <= 10; }};
    o.validator = [](const QString& text) { return validateMobile(text); };
    return new CommonTextField(label, o, parent);
}

void installAuthStartHooks()
{
    StartHooks::instance().createPinEntry = [](std::function<void(bool)> done) -> QWidget* { return new PinEntryScreen(std::move(done)); };
    AuthCubit::setPullRunner([] { return runSignInPulls(); });
}

} // namespace AuthScreens
