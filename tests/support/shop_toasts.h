#pragma once

// The toasts the window shows, read back as the shopkeeper reads them.

#include "widgets/common/common_snackbar.h"

#include <QStringList>

#include <optional>
#include <utility>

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

// Whether a toast on screen (only one of `kind` when one is named) holds `text` in its message.
inline bool toastSays(const QString& text, std::optional<ToastCard::Kind> kind = std::nullopt)
{
    for (const QString& message : toastMessages(kind))
        if (message.contains(text))
            return true;
    return false;
}

// The newest toast's message; `none` when no toast shows.
inline QString lastToast(const QString& none = QString())
{
    ToastOverlay* overlay = CommonSnackbar::overlay();
    return overlay && !overlay->toasts().isEmpty() ? overlay->toasts().back()->message() : none;
}

// Every toast card under the overlay, closing ones too: their texts, and whether any is a success.
inline std::pair<QStringList, bool> shownToasts()
{
    QStringList out;
    bool success = false;
    if (ToastOverlay* overlay = CommonSnackbar::overlay())
        for (ToastCard* c : overlay->findChildren<ToastCard*>()) {
            out << c->message();
            success = success || c->kind() == ToastCard::Kind::success;
        }
    return {out, success};
}

} // namespace test_support
