#pragma once

#include "models/party_model.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// The payment reminder a phone user sends a customer: a white card with the party's name, its
// number, the pending amount and the day, drawn with QPainter on an image (no widgets), so the
// phone page and the headless driver make the same picture.
namespace party_reminder {

// The texts of the card.
struct Content {
    QString name;
    QString phone;   // the stored number, "-" when none
    QString amount;  // the pending amount as shown ("₹1,000.00")
    QString date;    // "Dec 17, 2026"
};
Content contentFor(const PartyModel& party, double pendingAmount, const QDateTime& when = QDateTime::currentDateTime());

// The card's size in logical pixels for a layout width (never narrower than 200).
QSize logicalSize(const Content& content, int logicalWidth);
// The card drawn at `pixelRatio` (2: twice the logical size in pixels, as a screen of ratio 2
// would show it). The image carries the ratio.
QImage draw(const Content& content, int logicalWidth, qreal pixelRatio = 2.0, const QColor& accent = QColor(0x22, 0x57, 0xBF));

} // namespace party_reminder
