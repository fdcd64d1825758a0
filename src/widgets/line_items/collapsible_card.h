#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The collapsible card of the document-form sections: a head (chevron, title, optional count badge,
// one-line subtitle, optional add button) that toggles the body, and a body the owner fills.
class CollapsibleCard : public QFrame {
    Q_OBJECT
public:
    explicit CollapsibleCard(bool withAddButton, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle, bool italic = false);
    void setBadge(int count);
    QToolButton* addButton() const { return m_add; }
    QVBoxLayout* body() const { return m_body; }
    QWidget* bodyWidget() const { return m_bodyWidget; }
    QWidget* head() const { return m_head; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_head;
    QLabel* m_chevron;
    QLabel* m_title;
    QLabel* m_badge;
    QLabel* m_subtitle;
    QToolButton* m_add = nullptr;
    QWidget* m_bodyWidget;
    QVBoxLayout* m_body;
    bool m_expanded = false;
};
