#pragma once

#include "widgets/common/modal_overlay.h"

#include <QPointer>
#include <QVariant>

#include <memory>

// Shows `body` in a centred dialog at most `maxWidth` wide over the window of `context` and
// completes with what the body's `finished` signal last handed over (`Result`'s empty value when
// the dialog was closed without it). A finish closes the dialog with `closeValue` of its value.
template <typename Result, typename Body, typename Value, typename CloseValue>
QCoro::Task<Result> showCentredUntilFinished(QWidget* context, Body* body, int maxWidth, void (Body::*finished)(Value), CloseValue closeValue)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::center;
    o.maxWidth = maxWidth;
    auto* overlay = new ModalOverlay(context, body, o);
    auto result = std::make_shared<Result>();
    QPointer<ModalOverlay> guard(overlay);
    QObject::connect(body, finished, overlay, [result, guard, closeValue](Value value) {
        *result = value;
        if (guard)
            guard->closeWith(closeValue(value));
    });
    overlay->open();
    co_await overlay->result();
    co_return *result;
}
