#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

class Navigator;
class QWidget;

// Pushes `page` on `nav` and completes with the value it is popped with; an invalid value when
// the page goes without one (destroyed, replaced or removed).
QCoro::Task<QVariant> pushPageForResult(Navigator* nav, QWidget* page);
