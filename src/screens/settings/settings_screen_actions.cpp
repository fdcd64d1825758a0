// What the settings screen does: the staff flag, routes, the language, the passcode, logging out
// and deleting the account.
#include "screens/settings/settings_screen.h"

#include "screens/settings/export_data_panel.h"
#include "screens/settings/keyboard_shortcuts_panel.h"

#include "widgets/common/window_language.h"
#include "cubit/auth/auth_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "screens/firm/firm_screens.h"
#include "cubit/settings/settings_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "cubit/passcode/passcode_cubit.h"
#include "generated/app_localizations.h"
#include "models/theme_model.h"
#include "platform/layout_mode.h"
#include "platform/build_flavour.h"
#include "platform/connectivity.h"
#include "routes/navigator.h"
#include "widgets/common/access_denied_page.h"
#include "screens/settings/pin_setup_dialog.h"
#include "screens/splash/passcode_gate.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/new_feature_indicator.h"
#include "widgets/common/right_side_modal.h"
#include "utils/app_shortcuts.h"
#include "widgets/common/stream_count_badge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

QCoro::Task<void> SettingsScreen::loadStaffFlag()
{
    QPointer<SettingsScreen> self(this);
    std::optional<bool> staff;
    try {
        staff = m_settings->signedInUserIsStaff();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Reading the staff flag failed: ") + QString::fromUtf8(e.what()));
        staff = true;
    }
    if (!self)
        co_return;
    m_isStaff = staff;
    m_moreButton->setVisible(staff != true);
}

void SettingsScreen::openRoute(const QString& route, bool replace)
{
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    const QVariant args = m_menuIndex ? QVariant(*m_menuIndex) : QVariant();
    if (replace)
        nav->pushReplacementNamed(route, args);
    else
        nav->pushNamed(route, args);
}

QCoro::Task<void> SettingsScreen::chooseLanguage(QString code)
{
    QPointer<SettingsScreen> self(this);
    window_language::switchTo(this, code);
    try {
        SessionManager::saveLocale(code);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Saving the language failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    m_settings->updateLanguage(code);
    // The page and its sidebar are built again in the new language.
    openRoute(QStringLiteral("/settings"), true);
}

QCoro::Task<void> SettingsScreen::togglePasscode(bool on)
{
    if (m_togglingPasscode)
        co_return;
    m_togglingPasscode = true;
    QPointer<SettingsScreen> self(this);
    if (on) {
        auto dialog = PinSetupDialog::show(this, true);
        const bool recorded = co_await std::move(dialog);
        if (!self)
            co_return;
        m_togglingPasscode = false;
        if (!recorded)
            co_return;
        try {
            m_settings->updatePasscodeEnabled(true);
            CommonSnackbar::showSuccess(loc("settingsPasscodeEnabled"));
        } catch (const std::exception& e) {
            CommonSnackbar::showError(QStringLiteral("Error enabling Passcode: ") + QString::fromUtf8(e.what()));
        }
        co_return;
    }
    auto gate = PasscodeGate::isPasscodeEnabled(this, false);
    const bool proven = co_await std::move(gate);
    if (!self)
        co_return;
    m_togglingPasscode = false;
    if (!proven) {
        CommonSnackbar::showError(loc("settingsPasscodeRequiredToDisable"));
        co_return;
    }
    try {
        const QString userId = SessionManager::getUserId().value_or(QString());
        if (userId.isEmpty())
            co_return;
        getIt().create<PasscodeCubit>()->storeUserPin(userId, QString());
        m_settings->updatePasscodeEnabled(false);
        CommonSnackbar::showSuccess(loc("settingsPasscodeDisabled"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Insert Pin:->") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> SettingsScreen::logout()
{
    QPointer<SettingsScreen> self(this);
    const DeleteAlertDialog::Options o{.title = loc("settingsLogout"), .message = loc("settingsLogoutConfirm"),
                                       .confirmText = loc("settingsLogout"), .cancelText = loc("cancel"),
                                       .confirmColor = AppColors::primaryBlue};
    QCoro::Task<bool> dialog = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(dialog);
    if (!self || !answer)
        co_return;
    try {
        SessionManager::clearSession(false);
        if (getIt().isRegistered<StaffPermissionService>())
            getIt().get<StaffPermissionService>()->clear();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Logout failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (Navigator* nav = Navigator::of(this))
        nav->pushNamedAndRemoveUntilEmpty(QStringLiteral("/login"));
}

QCoro::Task<void> SettingsScreen::deleteAccount()
{
    QPointer<SettingsScreen> self(this);
    auto typed = std::make_shared<QString>();
    CommonTextField::Options fo;
    fo.maxLines = 1;
    fo.onChanged = [typed](const QString& t) { *typed = t; };
    // The check runs on "Delete Account" with the field's text, which is what the deletion goes by.
    fo.validator = [typed](const QString& t) {
        *typed = t;
        return checkDeleteConfirmation(t);
    };
    auto* field = new CommonTextField(QStringLiteral("DELETE"), fo);
    field->setObjectName(QStringLiteral("settingsDeleteField"));
    const DeleteAlertDialog::Options o{.title = loc("settingsDeleteAccount"), .message = loc("settingsDeleteAccountConfirm"),
                                       .confirmText = loc("settingsDeleteAccount"), .cancelText = loc("cancel"), .extraContent = field};
    QCoro::Task<bool> dialog = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(dialog);
    if (!self || !answer || checkDeleteConfirmation(*typed))
        co_return;
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("settingsDeleteNeedsInternet"));
        co_return;
    }
    m_auth = getIt().create<AuthCubit>();
    AuthCubit* auth = m_auth.get();
    auto call = auth->deleteAccountAPI();
    co_await std::move(call);
    if (!self)
        co_return;
    if (std::holds_alternative<AuthAccountDeleted>(auth->state())) {
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamedAndRemoveUntilEmpty(QStringLiteral("/login"));
        co_return;
    }
    // A refused deletion says why; the session and the data stay.
    if (const auto* f = std::get_if<AuthFailure>(&auth->state()))
        CommonSnackbar::showError(f->message.isEmpty() ? QStringLiteral("Something went wrong") : f->message);
}
