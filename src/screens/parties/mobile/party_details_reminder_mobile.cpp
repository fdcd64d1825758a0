// The party page's payment reminder (image, SMS, WhatsApp) and its statement.
#include "screens/parties/mobile/party_details_mobile.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "pdf_designs/party_reminder_image.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "platform/platform_launcher.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "utils/app_colors.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/party_links.h"
#include "utils/shown_dates.h"
#include "models/shown_names.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/empty_state_message.h"
#include "widgets/common/popup_placement.h"

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

// The width follows the page's window but stops growing at 420, and 32 is then taken off for the
// margins. A 360 wide window gives 328, and an 800 wide one gives 420 - 32 = 388.
int PartyDetailsMobile::reminderWidth() const
{
    return (window() ? std::min(window()->width(), 420) : 390) - 32;
}

// Draws the balance known at this moment, so a later change needs a new image. An empty string
// stands for failure at each stage (no folder, no encoding, no writing), and sendReminder stops on
// it without opening its sheet.
QString PartyDetailsMobile::writeReminderImage()
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return QString();
    // The scale of 2.0 doubles the pixels but not the layout: a logical width of 328 gives an
    // image 656 pixels wide.
    const QImage image = party_reminder::draw(party_reminder::contentFor(m_party, m_liveBalance), reminderWidth(), 2.0, AppColors::primaryBlue);
    // The time in milliseconds gives a later reminder a name of its own, so it does not replace an
    // image that may still be in use by a share.
    const QString path = QDir(folder).filePath(QStringLiteral("reminder_%1.png").arg(QDateTime::currentMSecsSinceEpoch()));
    // The PNG is encoded in memory first, so a failed encoding is noticed before anything reaches
    // the disk and writeWhole gets the complete bytes.
    QByteArray png;
    QBuffer encoded(&png);
    encoded.open(QIODevice::WriteOnly);
    if (!image.save(&encoded, "PNG")) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyDetailsMobile _sendReminder could not draw ") + path);
        return QString();
    }
    try {
        file_writing::writeWhole(path, png);
    } catch (const file_writing::CannotWrite& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyDetailsMobile _sendReminder: ") + QString::fromUtf8(e.what()));
        return QString();
    }
    return path;
}

QString PartyDetailsMobile::dialableNumber(const std::optional<QString>& stored)
{
    return party_links::dialableNumber(stored);
}

QUrl PartyDetailsMobile::smsAddress(const std::optional<QString>& mobileNo, const QString& amountText)
{
    return party_links::smsAddress(mobileNo, amountText);
}

QUrl PartyDetailsMobile::whatsAppAddress(const std::optional<QString>& mobileNo)
{
    return party_links::whatsAppAddress(mobileNo);
}

// Sends the balance as it stands when called and needs no image, unlike the SMS choice in
// sendReminder, which uses the amount read before its sheet opened.
void PartyDetailsMobile::sendSms()
{
    PlatformLauncher::instance().open(smsAddress(m_party.mobileNo, Utils::formatAmount(m_liveBalance)));
}

// Writes the image first, then lets the user choose between SMS and sharing in a bottom sheet. The
// sheet's answer comes back as a text key, "sms" or "share"; any other result, such as an empty
// one, does nothing.
QCoro::Task<void> PartyDetailsMobile::sendReminder()
{
    if (!reminderAvailable())
        co_return;
    QPointer<PartyDetailsMobile> self(this);
    const QString path = writeReminderImage();
    if (path.isEmpty() || !self)
        co_return;
    // Read with no suspension since the image was drawn, so the text sent later names the same
    // balance as the image, even if the live balance changes while the sheet is open.
    const QString amount = Utils::formatAmount(m_liveBalance);
    auto* list = new QWidget();
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    auto* sms = new QPushButton(QStringLiteral("Send SMS"), list);
    sms->setObjectName(QStringLiteral("reminderSendSms"));
    auto* share = new QPushButton(QStringLiteral("Share Image"), list);
    share->setObjectName(QStringLiteral("reminderShareImage"));
    for (auto* b : {sms, share}) {
        b->setFlat(true);
        b->setMinimumHeight(48);
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 12px;font-size:15px;border:none;}"));
    }
    auto* rule = new QFrame(list);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    col->addWidget(sms);
    col->addWidget(rule);
    col->addWidget(share);
    auto* sheet = new AppModalBottomSheet(list);
    ModalOverlay* overlay = AppModalBottomSheet::open(this, sheet);
    QPointer<ModalOverlay> guard(overlay);
    // The overlay is the context object, so the connection ends with it, and the guard covers an
    // overlay that is already being destroyed. The click only closes the sheet with a key; the
    // work is done after the co_await below.
    connect(sms, &QPushButton::clicked, overlay, [guard] {
        if (guard)
            guard->closeWith(QStringLiteral("sms"));
    });
    connect(share, &QPushButton::clicked, overlay, [guard] {
        if (guard)
            guard->closeWith(QStringLiteral("share"));
    });
    auto choosing = overlay->result();
    const QVariant choice = co_await std::move(choosing);
    // The page can be destroyed while the sheet is open, and m_party may not be read after that.
    if (!self)
        co_return;
    if (choice.toString() == QStringLiteral("sms"))
        PlatformLauncher::instance().open(smsAddress(m_party.mobileNo, amount));
    else if (choice.toString() == QStringLiteral("share"))
        PlatformLauncher::instance().shareFile(path, QStringLiteral("Pending amount: ") + amount);
}

// Returns the path of the finished statement, or an empty string on failure. With offerShare false
// the file is made and kept in the same way, but no share is started.
QCoro::Task<QString> PartyDetailsMobile::sendStatement(bool offerShare)
{
    QPointer<PartyDetailsMobile> self(this);
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsMobile _generatePdf"));
    report_pdf::PartyDetailsPdfInput input;
    input.party = m_party;
    // The transactions are taken only from a loaded state. While the cubit is in another state the
    // input keeps its default list.
    if (const auto* loaded = std::get_if<TransactionLoaded>(&m_transactions->state()))
        input.transactions = loaded->transactions;
    // Only a party whose typeOfBalance is 1 passes its live balance on. With 1500 live, type 1
    // gives 1500.0 and any other type gives 0.0.
    input.receivableBalance = m_party.typeOfBalance == 1 ? m_liveBalance : 0.0;
    reports::ReportDocument document;
    document.source = std::move(input);
    auto writing = reports::writeDocumentPdf(this, std::move(document), true, false, QStringLiteral("[Party] PdfRepository generatePartyDetailsPdf"));
    const QString written = co_await std::move(writing);
    // The page may be gone after the wait, so privateFolder is called only while it still exists.
    const QString folder = self ? privateFolder() : QString();
    if (!self || written.isEmpty() || folder.isEmpty()) {
        // With no page or no folder to hold it, the written file would be left behind with no
        // owner, so it is deleted here.
        if (!written.isEmpty())
            QFile::remove(written);
        co_return QString();
    }
    // The statement stays only as long as the page: it moves into the page's private folder.
    const QString path = QDir(folder).filePath(QFileInfo(written).fileName());
    // QFile::rename does not overwrite an existing file, so an earlier statement of the same name
    // has to go first.
    QFile::remove(path);
    if (!QFile::rename(written, path)) {
        QFile::remove(written);
        CommonSnackbar::showError(QStringLiteral("Failed to generate statement: ") + QStringLiteral("could not keep the file"));
        co_return QString();
    }
    if (offerShare)
        PlatformLauncher::instance().shareFile(path, QStringLiteral("Party statement generated for ") + m_party.name);
    co_return path;
}

// The error appears only when the launcher reports that the address was not opened; success stays
// silent.
void PartyDetailsMobile::chatOnWhatsApp()
{
    if (!PlatformLauncher::instance().open(whatsAppAddress(m_party.mobileNo)))
        CommonSnackbar::showError(QStringLiteral("Could not open WhatsApp"));
}
