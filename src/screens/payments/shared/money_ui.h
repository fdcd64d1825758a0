#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QMargins;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Small building blocks the money screens share: buttons, headings and chips in the theme.
namespace money_ui {

// The font `steps` points larger, whether it is sized in points or in pixels (a pixel-sized font
// answers -1 for its point size, so adding to that would make it tiny).
QFont larger(QFont font, int steps);
QPushButton* primaryButton(const QString& text, QWidget* parent = nullptr);
QPushButton* outlineButton(const QString& text, QWidget* parent = nullptr, const QColor& color = QColor());
QPushButton* textButton(const QString& text, QWidget* parent = nullptr, const QColor& color = QColor());
// A bold section title over a thin coloured rule.
QWidget* sectionHeader(const QString& text, QWidget* parent = nullptr);
QLabel* pageTitle(const QString& text, QWidget* parent = nullptr);
// A rounded chip: the text in `color` on a 10 % tint of it.
QLabel* chip(const QString& text, const QColor& color, QWidget* parent = nullptr);
// Green for an amount to receive, red to pay, grey when balanced.
QColor balanceColor(std::optional<qint64> direction, double amount);
// A desktop form's scrolling body, filling the rest of `root` under `owner`'s header: returns
// its column (inner margins `margins`, rows `spacing` apart when given) and sets `body`, the
// parent of the column's fields.
QVBoxLayout* scrolledForm(QWidget* owner, QVBoxLayout* root, const QMargins& margins, QWidget*& body, std::optional<int> spacing = std::nullopt);

} // namespace money_ui
