#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QColor;
class QHBoxLayout;
class QLabel;
class QMargins;
class QToolButton;

// What the desktop header bar and the phone page bar are made of alike: a row holding the back
// arrow (hidden until the bar is shown and finds a way back), the title and the caller's actions
// at the end. Each bar decides where back leads, its colours and sizes.
class HeaderBarBase : public QWidget {
public:
    QLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }

protected:
    using QWidget::QWidget;

    // Names the bar, fixes its height and lays out its row.
    QHBoxLayout* startRow(const QString& objectName, int height, const QMargins& margins, int spacing);
    // The back arrow, hidden, in `color` with an icon `iconSize` wide (not yet in the row).
    QToolButton* makeBack(const QString& objectName, int iconSize, const QColor& color);
    // `title` named, in the bars' title font and the CSS colour `color`, taking the row's free width.
    void placeTitle(QHBoxLayout* row, QLabel* title, const QString& objectName, const QString& color);
    // The caller's actions after the title; buttons among them at least `minButton` (when not empty).
    void placeActions(QHBoxLayout* row, const std::vector<QWidget*>& actions, const QSize& minButton = {});

    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
};
