#pragma once

#include "cubit/settings/sync_backlog_watch.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class StaffPermissionService;
class StreamCountBadge;

// The phone's "More" page: a synchronisation card, then the Sale, Purchase, Account & Cheque
// and Utilities groups with their entries (each shown only to a user holding its right), the
// settings card and the version line. "Sync" runs the header's full synchronisation and tells
// its outcome: a failed pull is a failure, and the last-sync time is the one the successful
// pulls stored. Opening a screen pushes its route, whose own guard checks the right again. Under
// the scrolling list, "New Update Available" shows while the app store offers a newer version;
// a tap opens the store page.
class MoreActionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoreActionsScreen(QWidget* parent = nullptr);
    ~MoreActionsScreen() override;

    // One entry as the page shows it.
    struct Entry {
        QString objectName;
        QString route;
    };
    // The titles of the groups shown and of their entries, for tests.
    QStringList shownGroups() const;
    QStringList shownEntries() const;
    QString lastSyncText() const;
    bool isSyncing() const { return m_syncing; }
    QPushButton* syncButton() const { return m_sync; }
    QPushButton* updateBanner() const { return m_updateBanner; }
    QCoro::Task<void> performSync();
    // Draws the groups again (after the rights were loaded).
    void rebuild();

private:
    void addGroup(const QString& title, const QString& gateName, std::vector<std::function<void(QVBoxLayout*)>> rows);
    QWidget* actionItem(QVBoxLayout* card, const char* objectName, const QString& title, const QString& subtitle, const QString& route,
                        const QString& newFeatureKey = {}, QWidget* trailing = nullptr);
    void open(const QString& route, const QString& newFeatureKey);
    bool single(const QString& key) const;
    bool anyOf(const std::vector<std::pair<QString, QString>>& modules) const;
    QCoro::Task<void> ensurePermissions();
    QCoro::Task<void> checkForStoreUpdate();

    QVBoxLayout* m_groups;
    QWidget* m_groupsHost;
    QLabel* m_lastSync;
    QPushButton* m_sync;
    QLabel* m_version;
    QPushButton* m_updateBanner;
    int m_updateChecks = 0;
    bool m_syncing = false;
    StreamCountBadge* m_conflicts = nullptr;
    StreamCountBadge* m_logs = nullptr;
    SyncBacklogWatch m_backlog;
};
