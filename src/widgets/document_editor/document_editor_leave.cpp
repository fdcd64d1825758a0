#include "widgets/document_editor/document_editor_leave.h"

#include "generated/app_localizations.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <memory>

QCoro::Task<bool> askToLeaveUnsavedInput(QWidget* parent)
{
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
