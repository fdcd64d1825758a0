#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The small line symbols of the expense screens that the common icon sets lack, drawn in a colour.
namespace expense_icons {

enum class Glyph { folder, repeat, warning, question, moveTo, category, cash, bank, cheque, upi, card, payment, receipt, add, dots, subArrow };

QPixmap pixmap(Glyph glyph, int size, const QColor& color);
QIcon icon(Glyph glyph, int size, const QColor& color);
// The symbol of an expense's payment mode: 1 cash, 2 bank, 3 cheque, 4 UPI, 5 card, else generic.
Glyph paymentModeGlyph(qint64 paymentMode);

} // namespace expense_icons
