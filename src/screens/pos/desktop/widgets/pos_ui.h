#pragma once

#include "utils/amounts/amount_text.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// Small shared pieces of the point-of-sale screens.
namespace pos_ui {

// How the counter's fields read an amount or a quantity typed in them (amounts::readNumber): an
// empty field is 0.
inline constexpr amounts::NumberRules kTypedAmount{.blankIsZero = true};
// "12" for 12.0, "2.5" for 2.5: the quantity text of the cart.
QString quantityText(double quantity);
// A label in `pointSize`, bold when asked, in `color`.
QLabel* label(const QString& text, int pointSize, const QColor& color, bool bold, QWidget* parent);
// A rounded badge of white or coloured text on a tinted background.
QLabel* badge(const QString& text, const QColor& color, bool filled, QWidget* parent);
// The text with its key for a tooltip: "Pay Now (F12)".
QString withKey(const QString& text, const QString& key);

} // namespace pos_ui
