/*
 * Shows one-button message boxes, for success and for errors, and lets the caller wait until they
 * are closed. Both classes fill themselves through buildMessageDialog(), differing only in object
 * name, icon and title. Their static show() creates the widget and passes it to showCard(), which
 * wraps it in a card and a modal overlay and waits for the result. The OK button closes that
 * overlay from inside.
 */
#include "widgets/common/desktop_alert_dialogs.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills `self` with the head row, the message and the OK button. `self` must not have a layout
// yet, since a QWidget takes only one.
void buildMessageDialog(QWidget* self, const QPixmap& icon, const QString& title, const QString& message)
{
    auto* col = new QVBoxLayout(self);
    col->setContentsMargins(24, 22, 16, 12);
    col->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* iconLabel = new QLabel(self);
    iconLabel->setPixmap(icon);
    head->addWidget(iconLabel);
    auto* t = new QLabel(title, self);
    t->setObjectName(QStringLiteral("dialogTitle"));
    t->setFont(AppTheme::baseFont(18, QFont::Bold));
    // The stretch gives the title the spare width, which keeps the icon at the left edge.
    head->addWidget(t, 1);
    col->addLayout(head);
    auto* m = new QLabel(message, self);
    m->setObjectName(QStringLiteral("dialogMessage"));
    m->setWordWrap(true);
    m->setFont(AppTheme::baseFont(14));
    col->addWidget(m);
    auto* ok = new QPushButton(loc("ok"), self);
    ok->setObjectName(QStringLiteral("dialogOkButton"));
    ok->setFlat(true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:8px 14px;font-weight:700;}"
                                     "QPushButton:hover{background:%2;border-radius:6px;}")
                          .arg(cssColor(AppColors::primaryBlue), cssColor(AppColors::lightBlue)));
    // With `self` as the context object, Qt drops the connection when the dialog is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(ok, &QPushButton::clicked, self, [self] {
        if (ModalOverlay* o = ModalOverlay::of(self))
            o->closeWith({});
    });
    col->addWidget(ok, 0, Qt::AlignRight);
    self->setMinimumWidth(340);
}

// The overlay's result is awaited but discarded, so a caller can't tell an OK from another way of
// closing. `body` goes to the card and should arrive without a parent of its own.
QCoro::Task<void> showCard(QWidget* context, QWidget* body)
{
    ModalOverlay::Options o;
    o.maxWidth = 460;
    auto* card = new DialogCard(16);
    card->setBody(body);
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    co_await overlay->result();
}

} // namespace

SuccessAlertDialog::SuccessAlertDialog(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("successAlertDialog"));
    buildMessageDialog(this, AppIcons::pixmap(AppIcons::Icon::checkCircle, 24, AppColors::successGreen), title, message);
}

QCoro::Task<void> SuccessAlertDialog::show(QWidget* context, const QString& title, const QString& message)
{
    auto* dialog = new SuccessAlertDialog(title, message);
    auto showing = showCard(context, dialog);
    co_await std::move(showing);
}

ErrorAlertDialog::ErrorAlertDialog(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorAlertDialog"));
    buildMessageDialog(this, AppIcons::pixmap(AppIcons::Icon::error, 24, AppColors::errorRed), loc("error"), message);
}

QCoro::Task<void> ErrorAlertDialog::show(QWidget* context, const QString& message)
{
    auto* dialog = new ErrorAlertDialog(message);
    auto showing = showCard(context, dialog);
    co_await std::move(showing);
}
