/*
 * Builds a confirmation prompt as a widget and runs it as an awaitable question over a window.
 * show() puts the dialog in a card, the card in a modal overlay, and waits for the overlay's
 * result. The buttons lead to confirm() and cancel(), which find that overlay again through
 * ModalOverlay::of() and close it with a bool. confirmed() folds the three outcomes of show() into
 * a plain yes or no.
 */
#include "widgets/common/delete_alert_dialog.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/secondary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

DeleteAlertDialog::DeleteAlertDialog(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("deleteAlertDialog"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 0);
    col->setSpacing(12);
    auto* title = new QLabel(m_o.title, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(AppTheme::baseFont(20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    title->setWordWrap(true);
    col->addWidget(title);
    auto* message = new QLabel(m_o.message, this);
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setFont(AppTheme::baseFont(14));
    message->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(message);
    // The extra widget becomes a child of the dialog and is destroyed with it, so a caller must
    // not delete it or reuse it after the dialog is gone.
    if (m_o.extraContent) {
        m_o.extraContent->setParent(this);
        col->addWidget(m_o.extraContent);
    }
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 4, 0, 12);
    actions->setSpacing(12);
    // Both buttons have stretch 1 and share the row equally; without the cancel button, confirm
    // fills the whole row.
    if (!m_o.hideCancel) {
        auto* cancelButton = new SecondaryButton(m_o.cancelText.value_or(loc("cancel")), [this] { cancel(); }, this, 4, 44);
        cancelButton->setObjectName(QStringLiteral("dialogCancelButton"));
        actions->addWidget(cancelButton, 1);
    }
    auto* confirmButton = new CustomButton(m_o.confirmText.value_or(loc("delete")), [this] { confirm(); }, this, 44,
                                           m_o.confirmColor.value_or(AppColors::errorRed));
    confirmButton->setObjectName(QStringLiteral("dialogConfirmButton"));
    actions->addWidget(confirmButton, 1);
    col->addLayout(actions);
    col->addSpacing(4);
    // A phone window may be no wider than the desktop's least width: there the dialog takes the
    // window's width less its margins, and its texts wrap.
    setMinimumWidth(LayoutMode::instance().isPhone() ? 0 : 360);
}

void DeleteAlertDialog::confirm()
{
    // A failed validation returns before anything closes, so the user can correct the fields and
    // confirm again.
    if (m_o.extraContent && !CommonTextField::validateAll(m_o.extraContent))
        return;
    // The callback is copied to a local first, so that the call after closeWith() reads no member
    // of a dialog whose overlay has already been closed.
    auto onConfirm = m_o.onConfirm;
    if (ModalOverlay* o = ModalOverlay::of(this))
        o->closeWith(true);
    if (onConfirm)
        onConfirm();
}

void DeleteAlertDialog::cancel()
{
    if (ModalOverlay* o = ModalOverlay::of(this))
        o->closeWith(false);
}

QCoro::Task<std::optional<bool>> DeleteAlertDialog::show(QWidget* context, Options options)
{
    ModalOverlay::Options o;
    // This has to be read before the options are moved into the dialog below.
    o.barrierDismissible = options.barrierDismissible;
    o.maxWidth = 480;
    auto* card = new DialogCard(16);
    card->setBody(new DeleteAlertDialog(std::move(options)));
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    const QVariant result = co_await overlay->result();
    // Only a bool counts as an answer: an invalid or otherwise typed result becomes nullopt, which
    // keeps "closed from outside" apart from "cancelled".
    if (result.typeId() == QMetaType::Bool)
        co_return result.toBool();
    co_return std::nullopt;
}

QCoro::Task<bool> DeleteAlertDialog::confirmed(QWidget* context, Options options)
{
    auto asking = show(context, std::move(options));
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer.value_or(false);
}
