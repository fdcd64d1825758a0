#pragma once

// The toasts the window shows, read back as the shopkeeper reads them.

#include "widgets/common/common_snackbar.h"

#include <QStringList>

#include <optional>

namespace test_support {

// The messages of the toasts on screen, oldest first; only those of `kind` when one is named.
inline QStringList toastMessages(std::optional<ToastCard::Kind> kind = std::nullopt)
{
    QStringList out;
    if (ToastOverlay* overlay = CommonSnackbar::overlay())
        for (ToastCard* t : overlay->toasts())
            if (!kind || t->kind() == *kind)
                out << t->message();
    return out;
}

// The newest toast's message; `none` when no toast shows.
inline QString lastToast(const QString& none = QString())
{
    ToastOverlay* overlay = CommonSnackbar::overlay();
    return overlay && !overlay->toasts().isEmpty() ? overlay->toasts().back()->message() : none;
}

} // namespace test_support
