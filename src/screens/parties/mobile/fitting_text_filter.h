#pragma once

#include <QLabel>
#include <QObject>
#include <QString>

class QPushButton;

// A button that shares its row with another and shows as much of its text as its width holds
// (a long translation ends in "…" rather than pushing the page past a narrow phone). Owned by the
// button.
class FittingTextFilter : public QObject {
public:
    FittingTextFilter(QPushButton* button, QString text);
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void fit();
    QPushButton* m_button;
    QString m_text;
};

// A one-line label that asks for its text's width but takes less without complaint, its text
// then cut with "…" (the group pill of a long group name on a narrow phone).
class ShrinkingLabel : public QLabel {
public:
    ShrinkingLabel(QString text, QWidget* parent);
    // As wide as the whole text asks, whatever part of it is shown now.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
};
