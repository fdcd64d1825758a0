#pragma once

#include "cubit/workspace_tabs/workspace_tab.h"

#include <QWidget>

#include <functional>

// What a bill editor hosted in a workspace tab tells its tab: the title it wants, whether it holds
// unsaved input, that it wants to close, and that it saved.
class WorkspaceTabContent : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void titleChanged(const QString& title);
    void dirtyChanged(bool isDirty);
    void closeRequested();
    void saved();
    // POS pages: the cash session ended, every POS tab closes.
    void allPosTabsClosed();
};

// The carrier of one tab's content: it knows the tab id it stands for.
class WorkspaceTabHost : public QWidget {
    Q_OBJECT
public:
    WorkspaceTabHost(QString tabId, WorkspaceTabContent* content, QWidget* parent = nullptr);

    QString tabId() const { return m_tabId; }
    WorkspaceTabContent* content() const { return m_content; }
    // The host around `widget`, or nullptr.
    static WorkspaceTabHost* of(const QWidget* widget);

private:
    QString m_tabId;
    WorkspaceTabContent* m_content;
};

// Which editor a tab of each kind hosts. The editors install their builders when they exist; a
// kind without one shows that its editor is not in this build yet.
class WorkspaceContentFactory {
public:
    using Builder = std::function<WorkspaceTabContent*(const WorkspaceTab& tab)>;

    static void install(WorkspaceTabType type, Builder builder);
    static WorkspaceTabContent* build(const WorkspaceTab& tab);
};
