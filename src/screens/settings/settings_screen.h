#pragma once

#include "cubit/settings/sync_backlog_watch.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AuthCubit;
class FirmCubit;
class FirmScreenDesktop;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QCheckBox;
class SettingsCubit;
class StreamCountBadge;
class ThemeCubit;

// The settings page beside the sidebar: language, colour theme and passcode protection, the cards
// that lead to the administration screens, logout and (for the owner) the deletion of the account.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(std::optional<int> menuIndex = std::nullopt, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    std::optional<int> menuIndex() const { return m_menuIndex; }
    SettingsCubit* settingsCubit() const { return m_settings.get(); }
    // The card with this object name ("settingsCardSecurity", ...), or nullptr.
    QWidget* card(const QString& objectName) const;
    // Whether the card is shown to this user (its rights).
    bool isCardShown(const QString& objectName) const;
    QToolButton* languageButton() const { return m_languageButton; }
    QToolButton* themeButton() const { return m_themeButton; }
    QToolButton* moreButton() const { return m_moreButton; }
    QCheckBox* passcodeSwitch() const { return m_passcodeSwitch; }
    // The firm list inside the "Multiplefirm Settings" card (none without the right).
    FirmScreenDesktop* firmPanel() const { return m_firmPanel; }
    QString versionText() const;
    // The short label of the language code ("EN" when the table has none).
    static QString shortLabel(const QString& languageCode);

    QCoro::Task<void> chooseLanguage(QString code);
    QCoro::Task<void> togglePasscode(bool on);
    QCoro::Task<void> logout();
    QCoro::Task<void> deleteAccount();
    // The check of the deletion dialog's field.
    static std::optional<QString> checkDeleteConfirmation(const QString& text);

private:
    void render();
    QWidget* buildPage();
    QWidget* makeCard(const QString& name, const QPixmap& icon, const QString& title, const QString& subtitle,
                      std::function<void()> onClick, QWidget* suffix = nullptr, QWidget* contents = nullptr,
                      const QString& newFeatureKey = {});
    void openRoute(const QString& route, bool replace);
    QCoro::Task<void> loadStaffFlag();

    std::optional<int> m_menuIndex;
    std::unique_ptr<SettingsCubit> m_settings;
    std::shared_ptr<FirmCubit> m_firms;
    FirmScreenDesktop* m_firmPanel = nullptr;
    QString m_pendingThemeId; // the preset chosen here, until it is in force
    std::shared_ptr<ThemeCubit> m_theme;
    std::unique_ptr<AuthCubit> m_auth;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_status = nullptr;
    QToolButton* m_languageButton = nullptr;
    QToolButton* m_themeButton = nullptr;
    QToolButton* m_moreButton = nullptr;
    QCheckBox* m_passcodeSwitch = nullptr;
    StreamCountBadge* m_conflicts = nullptr;
    StreamCountBadge* m_unsynced = nullptr;
    QLabel* m_version = nullptr;
    SyncBacklogWatch m_backlog;
    std::optional<bool> m_isStaff;
    bool m_togglingPasscode = false;
};
