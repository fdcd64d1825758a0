#pragma once

#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class ModalOverlay;

// Opens the form that `builder` makes as a full-height panel sliding in from the right edge over
// a barrier of black at 20 %, `widthFactor` of the window wide. Completes with the value the panel
// closes with (invalid when the barrier closed it), after calling `onResult` with it once.
// Content closes the panel with closeRightSideModal(widget, value).
QCoro::Task<QVariant> showRightSideModal(std::function<QWidget*()> builder, QWidget* context, double widthFactor,
                                         bool barrierDismissible = true,
                                         std::function<void(const QVariant&)> onResult = {});

// Closes the modal layer that holds `widget` with `result`. False when `widget` is in none.
bool closeRightSideModal(QWidget* widget, const QVariant& result = {});

// Opens `child` in a compact centred dialog (inset 24 from the window edges, corner radius 12,
// at most 420 wide). Completes with the value it closes with.
QCoro::Task<QVariant> showResponsiveModal(QWidget* context, QWidget* child);
