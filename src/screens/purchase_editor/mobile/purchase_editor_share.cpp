#include "screens/purchase_editor/mobile/purchase_editor_share.h"

#include "db/repositories/purchase_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

std::vector<ShareHelper::TargetEntry> PurchaseEditorShare::entries()
{
    std::vector<ShareHelper::TargetEntry> out;
    const auto all = ShareHelper::shareTargets(true);
    const bool folderOffered = std::any_of(all.begin(), all.end(), [](const ShareHelper::TargetEntry& e) {
        return e.target == ShareHelper::Target::ShowInFolder && e.available;
    });
    for (const auto& e : all) {
        if (!e.available || (folderOffered && e.target == ShareHelper::Target::More))
            continue;
        out.push_back(e);
    }
    return out;
}

QString PurchaseEditorShare::labelOf(ShareHelper::Target target)
{
    switch (target) {
    case ShareHelper::Target::SaveCopy: return loc("phPurShareSaveCopy");
    case ShareHelper::Target::Open: return loc("phPurShareOpen");
    case ShareHelper::Target::ShowInFolder: return loc("phPurShareShowInFolder");
    case ShareHelper::Target::WhatsApp: return loc("shareWhatsApp");
    case ShareHelper::Target::WhatsAppBusiness: return loc("shareWhatsAppBusiness");
    case ShareHelper::Target::Sms: return loc("shareSms");
    case ShareHelper::Target::More: break;
    }
    return loc("shareMore");
}

QCoro::Task<void> PurchaseEditorShare::run(ShareHelper::Target target, QString file, QString message)
{
    switch (target) {
    case ShareHelper::Target::SaveCopy: {
        QCoro::Task<ShareHelper::SaveCopyOutcome> copying = ShareHelper::saveCopy(file);
        const ShareHelper::SaveCopyOutcome out = co_await std::move(copying);
        if (out.status == ShareHelper::SaveCopyOutcome::Status::saved)
            CommonSnackbar::showSuccess(locFormat("phPurShareSaved", {out.path}));
        else if (out.status == ShareHelper::SaveCopyOutcome::Status::cancelled)
            CommonSnackbar::showInfo(loc("phPurShareCancelled"));
        else
            CommonSnackbar::showError(locFormat("phPurShareFailed", {out.error}));
        co_return;
    }
    case ShareHelper::Target::Open:
        if (!ShareHelper::openFile(file))
            CommonSnackbar::showError(loc("phPurOpenFailed"));
        co_return;
    case ShareHelper::Target::ShowInFolder:
        if (!ShareHelper::showInFolder(file))
            CommonSnackbar::showError(loc("phPurOpenFailed"));
        co_return;
    default:
        ShareHelper::shareTo(target, file, message);
        co_return;
    }
}

QCoro::Task<void> PurchaseEditorShare::shareSaved(QWidget* context, QString purchaseId)
{
    QPointer<QWidget> alive(context);
    QString file;
    QString message;
    try {
        const auto purchase = getIt().get<PurchaseRepository>()->getById(purchaseId);
        if (!purchase)
            throw std::runtime_error("the saved document was not found");
        const PdfDocumentData data = PdfPurchaseDataConverter::convertPurchaseOrderToPdfWithFetch(*purchase, purchaseId);
        const PurchaseTypeEnum kind = purchase_type::fromPurchaseType(purchase->type).value_or(PurchaseTypeEnum::purchaseBill);
        auto repository = getIt().get<PdfRepository>();
        QCoro::Task<PdfOutput> making = repository->generatePurchaseOrderPdf(data, std::nullopt, kind, true);
        const PdfOutput out = co_await std::move(making);
        if (!out.saved() || out.path.isEmpty())
            co_return;
        file = out.path;
        message = purchase->orderNo.value_or(QString());
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase Mobile] Error generating PDF: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("purchaseEditorPdfError"));
        co_return;
    }
    if (!alive)
        co_return;
    const auto offered = entries();
    {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("purchaseShareSheet"));
        auto* col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        std::vector<QPushButton*> buttons;
        for (const auto& e : offered) {
            auto* b = new QPushButton(labelOf(e.target), list);
            b->setObjectName(QStringLiteral("shareEntry_") + QString::number(int(e.target)));
            b->setMinimumHeight(48);
            b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 12px;border:none;font-size:15px;color:%1;}"
                                            "QPushButton:hover{background:%2;}")
                                 .arg(AppColors::textDark.name(), AppColors::lightBlue.name()));
            col->addWidget(b);
            buttons.push_back(b);
        }
        auto* sheet = new AppModalBottomSheet(list, loc("phPurShare"));
        ModalOverlay* overlay = AppModalBottomSheet::open(alive, sheet);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int target = int(offered[i].target);
            QObject::connect(buttons[i], &QPushButton::clicked, overlay, [overlay, target] { overlay->closeWith(target); });
        }
        QCoro::Task<QVariant> waiting = overlay->result();
        const QVariant picked = co_await std::move(waiting);
        if (!picked.isValid())
            co_return;
        QCoro::Task<void> running = run(ShareHelper::Target(picked.toInt()), file, message);
        co_await std::move(running);
    }
}
