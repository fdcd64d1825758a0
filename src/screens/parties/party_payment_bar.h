#pragma once

#include <QMargins>

#include <functional>

class QColor;
class QPushButton;
class QString;
class QWidget;

// The bar of payment shortcuts under a party's details, on the desktop and the phone: "Payment
// In" (green) and "Payment Out" (red), each only with the user's right to it. `button` makes a
// face's button for a text and colour; a click asks `open` for that payment type (1 in, 2 out).
QWidget* partyPaymentBar(QWidget* parent, QMargins margins, int spacing,
                         const std::function<QPushButton*(QWidget* bar, const QString& text, const QColor& color)>& button,
                         const std::function<void(qint64 paymentType)>& open);
