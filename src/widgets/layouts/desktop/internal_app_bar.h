#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;

// The white header bar of desktop panels and dialogs: a back arrow when the page can go back, the
// title in the primary colour and the caller's actions at the end; optionally a bottom border.
class InternalAppBar : public QWidget {
    Q_OBJECT
public:
    InternalAppBar(const QString& title, std::vector<QWidget*> actions = {}, bool showBottomBorder = false,
                   QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QToolButton* m_back;
    bool m_showBottomBorder;
};
