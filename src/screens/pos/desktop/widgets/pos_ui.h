#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// Small shared pieces of the point-of-sale screens.
namespace pos_ui {

// An amount as the user typed it: blanks around it ignored, an empty text is 0. None when the
// text is not a finite number (letters, two points, "inf").
std::optional<double> readAmount(const QString& text);
// "12" for 12.0, "2.5" for 2.5: the quantity text of the cart.
QString quantityText(double quantity);
// A label in `pointSize`, bold when asked, in `color`.
QLabel* label(const QString& text, int pointSize, const QColor& color, bool bold, QWidget* parent);
// A rounded badge of white or coloured text on a tinted background.
QLabel* badge(const QString& text, const QColor& color, bool filled, QWidget* parent);
// The text with its key for a tooltip: "Pay Now (F12)".
QString withKey(const QString& text, const QString& key);

} // namespace pos_ui
