#pragma once

#include "cubit/activity_log/activity_log_cubit.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class DesktopSearchField;

// The activity log of this device and the server as a filterable, searchable list of entry cards,
// with the visible and pending counters, the upload button and a refresh button.
class ActivityLogScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAll = QStringLiteral("__all__");
    using DateRange = QPair<QDate, QDate>;

    explicit ActivityLogScreen(QWidget* parent = nullptr);
    ~ActivityLogScreen() override;

    ActivityLogCubit* cubit() const { return m_cubit.get(); }
    // The entries the filters let through, in list order.
    std::vector<ActivityLogEntry> applyFilters(const std::vector<ActivityLogEntry>& logs) const;
    bool matchesSearch(const ActivityLogEntry& entry, const QString& query) const;
    bool hasActiveFilters() const { return activeFilterCount() > 0; }
    int activeFilterCount() const;
    void clearFilters();
    void setDateRange(std::optional<DateRange> range);

private:
    void render();
    void rebuildFilters(const ActivityLogLoaded& loaded);
    void rebuildList();
    void pickDateRange();
    void navigateToEntity(const ActivityLogEntry& entry);

    std::shared_ptr<ActivityLogCubit> m_cubit;
    QString m_selectedEntity = kAll;
    QString m_selectedAction = kAll;
    std::optional<QString> m_selectedUserId;
    std::optional<DateRange> m_dateRange;
    QString m_searchQuery;
    bool m_showFilters = false;
    QList<QPair<QString, QString>> m_staffNames;

    QPushButton* m_syncButton;
    QStackedLayout* m_body;
    QWidget* m_loading;
    QLabel* m_message; // failure or "No activity logs available"
    QWidget* m_loaded;
    QLabel* m_banner;
    QLabel* m_visibleChip;
    QLabel* m_pendingChip;
    QPushButton* m_filterToggle;
    QWidget* m_filterPanel;
    DesktopSearchField* m_search;
    QComboBox* m_entityFilter;
    QComboBox* m_actionFilter;
    QComboBox* m_staffFilter;
    QPushButton* m_dateButton;
    QPushButton* m_clearButton;
    QWidget* m_header;
    QWidget* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_emptyFilter;
    QLabel* m_emptyFilterHint;
    QPushButton* m_emptyFilterClear;
    bool m_updatingFilters = false;
};
