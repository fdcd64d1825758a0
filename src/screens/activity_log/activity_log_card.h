#pragma once

#include "services/activity_log_entry.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// One activity-log entry: a collapsed row (icon, title with action badge, record, user, date,
// sync status, "View") that expands to the meta row, the change view and the raw data.
class ActivityLogCard : public QFrame {
    Q_OBJECT
public:
    // `onView` opens the entry's record; `navigating` reports when it is running.
    ActivityLogCard(const ActivityLogEntry& entry, std::function<void(const ActivityLogEntry&)> onView,
                    QWidget* parent = nullptr);

    // The widths of the fixed columns, shared with the screen's header row: wide enough for the
    // longest date and "View" label in the program's font.
    static int userColumnWidth() { return 140; }
    static int dateColumnWidth();
    static int statusColumnWidth() { return 84; }
    static int actionsColumnWidth();

    const ActivityLogEntry& entry() const { return m_entry; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void setNavigating(bool navigating);

private:
    QWidget* buildExpandedContent();
    QWidget* buildChangedFields();
    QWidget* buildFieldsTable(const QString& title, const nlohmann::ordered_json& map, const QString& name);
    QWidget* buildDiffTable();
    QWidget* buildNestedTable(const nlohmann::ordered_json& list, const QString& caption, bool insideSection);
    QWidget* buildSection(const QString& title, QWidget* content, const QString& name);
    QWidget* buildRawDataToggle();

    ActivityLogEntry m_entry;
    std::function<void(const ActivityLogEntry&)> m_onView;
    QVBoxLayout* m_layout;
    QWidget* m_expandedContent = nullptr;
    QPushButton* m_expand;
    QPushButton* m_view = nullptr;
    QWidget* m_busy = nullptr;
    bool m_expanded = false;
    bool m_showRaw = false;
};
