#pragma once

#include "cubit/workspace_tabs/workspace_tabs_state.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class WorkspaceTabsCubit;

// One tab of the strip: kind icon, title, unsaved-input dot and its own close cross.
class WorkspaceTabChip : public QFrame {
    Q_OBJECT
public:
    WorkspaceTabChip(const WorkspaceTab& tab, bool active, QWidget* parent = nullptr);
    QString tabId() const { return m_tab.id; }
    bool isActive() const { return m_active; }
    QToolButton* closeButton() const { return m_close; }

signals:
    void selectRequested();
    void closeRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WorkspaceTab m_tab;
    bool m_active;
    QToolButton* m_close;
};

// The strip of tabs of one workspace kind, with the "+" chip at its end. Rebuilt for every state
// of the shared tab register; a wheel over it scrolls it sideways.
class WorkspaceTabBar : public QFrame {
    Q_OBJECT
public:
    WorkspaceTabBar(WorkspaceTabType type, std::shared_ptr<WorkspaceTabsCubit> cubit, std::function<void()> onAdd,
                    QWidget* parent = nullptr);

    WorkspaceTabType type() const { return m_type; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QList<WorkspaceTabChip*> chips() const;

    // Asks before closing a tab with unsaved input ("Close tab?"); a clean tab closes at once.
    void confirmAndClose(const QString& tabId);

    static QColor accentOf(WorkspaceTabType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();

    WorkspaceTabType m_type;
    std::shared_ptr<WorkspaceTabsCubit> m_cubit;
    std::function<void()> m_onAdd;
    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
};
