#pragma once

#include <QWidget>

class QLabel;

// The first page after sign-in until the dashboard arrives: the company's name and the quick ways
// into the bill workspaces.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget* parent = nullptr);

private:
    void retranslateUi();

    QLabel* m_title;
    QLabel* m_subtitle;
    QList<QPair<QWidget*, const char*>> m_actions;
};
