#include "widgets/document_editor/document_editor_leave.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <memory>

namespace {

// The phone's form of the question: the program's own dialog inside the window (a separate box
// window is wider than a phone), with the same texts and choices; Back and Escape cancel.
QCoro::Task<bool> askInsideWindow(QWidget* parent)
{
    DeleteAlertDialog::Options o;
    o.title = loc("saleEdUnsavedTitle");
    o.message = loc("saleEdUnsavedText");
    o.cancelText = loc("cancel");
    o.confirmText = loc("saleEdLeave");
    o.barrierDismissible = true;
    auto* dialog = new DeleteAlertDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("unsavedChangesDialog"));
    auto* card = new DialogCard(16);
    card->setBody(dialog);
    ModalOverlay::Options layer;
    layer.maxWidth = 480;
    layer.insetFromEdges = 16;
    auto* overlay = new ModalOverlay(parent, card, layer);
    overlay->open();
    const QVariant answer = co_await overlay->result();
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

} // namespace

QCoro::Task<bool> askToLeaveUnsavedInput(QWidget* parent)
{
    if (LayoutMode::instance().isPhone() && parent && parent->window() != parent) {
        QCoro::Task<bool> asking = askInsideWindow(parent);
        co_return co_await std::move(asking);
    }
    auto* box = new QMessageBox(QMessageBox::Warning, loc("saleEdUnsavedTitle"), loc("saleEdUnsavedText"), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("unsavedChangesDialog"));
    box->addButton(loc("cancel"), QMessageBox::RejectRole);
    auto* leaveButton = box->addButton(loc("saleEdLeave"), QMessageBox::AcceptRole);
    // The box reports the pressed button only after it has finished, so the answer is read one
    // turn of the event loop later.
    auto leaving = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [leaving, leaveButton](QAbstractButton* b) { *leaving = b == leaveButton; });
    QPointer<QMessageBox> guard(box);
    box->open();
    co_await qCoro(box, &QMessageBox::finished);
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    if (guard)
        guard->deleteLater();
    co_return *leaving;
}
