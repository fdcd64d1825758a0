#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class AppUpdateCubit;
class CustomButton;
class QLabel;
class QPushButton;

// The thin bar above every page after sign-in: when the data was last synchronised (and whether
// the last run failed), "Sync Now", and the update button with its badge. On creation it shows the
// stored last-sync time, starts a silent update check and makes sure permissions are loaded.
class AppHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppHeader(std::shared_ptr<AppUpdateCubit> updateCubit, QWidget* parent = nullptr);

    bool isSyncing() const { return m_syncing; }
    bool isCheckingUpdate() const { return m_checkingUpdate; }
    QString lastSyncText() const;
    QString syncStatusText() const;
    QPushButton* syncButton() const;
    QPushButton* updateButton() const { return m_update; }
    bool hasUpdateBadge() const;

    // "Last Sync: " and the time in local time as "MMM d, yyyy h:mm a"; "Never synced" without one.
    static QString lastSyncLabel(const std::optional<QString>& stored);

    void performSync();
    void checkUpdateApp(bool silent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadLastSyncDate();
    void renderUpdate();
    void renderSync();
    void retranslateUi();

    std::shared_ptr<AppUpdateCubit> m_updateCubit;
    bool m_syncing = false;
    bool m_checkingUpdate = false;
    std::optional<QString> m_lastSync;
    QLabel* m_lastSyncLabel;
    QLabel* m_status;
    CustomButton* m_sync;
    QPushButton* m_update;
    QLabel* m_badge;
};
