#include "screens/pos/desktop/widgets/pos_payment_dialog.h"

#include "models/stored_codes.h"
#include "screens/pos/pos_holder_texts.h"
#include "cubit/pos/pos_cubit.h"
#include "cubit/pos/pos_upi.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/modal_overlay.h"
#include "utils/amounts/amount_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

PosPaymentDialog::PosPaymentDialog(std::shared_ptr<PosCubit> cubit, Input input, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
    , m_in(std::move(input))
{
    setObjectName(QStringLiteral("posPaymentDialog"));
    setFixedWidth(440);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(8);
    col->addWidget(pos_ui::label(loc("posUiProcessPayment"), 15, AppColors::textDark, true, this));
    auto* totalLabel = pos_ui::label(loc("posUiTotalAmount"), 10, AppColors::textGrey, false, this);
    totalLabel->setAlignment(Qt::AlignCenter);
    col->addWidget(totalLabel);
    auto* total = pos_ui::label(Utils::formatAmount(m_in.totalAmount), 22, AppColors::textDark, true, this);
    total->setObjectName(QStringLiteral("posPaymentTotal"));
    total->setAlignment(Qt::AlignCenter);
    col->addWidget(total);
    col->addSpacing(4);
    col->addWidget(pos_ui::label(loc("posUiPaymentMethod"), 10, AppColors::textDark, true, this));
    auto* methods = new QHBoxLayout();
    auto tile = [this](const QString& text, const QString& key, const QString& value) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("posMethod_") + value);
        b->setMinimumHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(pos_ui::withKey(text, key));
        connect(b, &QPushButton::clicked, this, [this, value] { setMethod(value); });
        return b;
    };
    m_cash = tile(loc("posCashTile"), QStringLiteral("Alt+C"), QStringLiteral("cash"));
    methods->addWidget(m_cash, 1);
    const pos_upi::Absence upi = pos_upi::absenceOf(m_in.defaultBankAccount);
    if (upi == pos_upi::Absence::none) {
        m_upi = tile(QStringLiteral("UPI"), QStringLiteral("Alt+U"), QStringLiteral("upi"));
        methods->addWidget(m_upi, 1);
    }
    col->addLayout(methods);
    // Without UPI the cashier is told why, and where to set it up.
    if (upi != pos_upi::Absence::none) {
        auto* why = pos_ui::label(loc(upi == pos_upi::Absence::noDefaultBank ? "posUpiNoDefaultBank" : "posUpiNoUpiId"), 9,
                                  AppColors::textGrey, false, this);
        why->setObjectName(QStringLiteral("posUpiMissing"));
        why->setWordWrap(true);
        col->addWidget(why);
    }
    col->addSpacing(4);
    CommonTextField::Options o;
    o.maxLines = 1;
    o.initialValue = QString::number(m_in.totalAmount, 'f', 2);
    o.keyboardType = CommonTextField::KeyboardType::decimal;
    o.onChanged = [this](const QString&) { refreshChange(); };
    o.onFieldSubmitted = [this](const QString&) { processPayment(); };
    m_received = new CommonTextField(loc("posUiReceivedAmount"), o, this);
    m_received->setObjectName(QStringLiteral("posReceivedAmount"));
    if (auto* e = qobject_cast<QLineEdit*>(m_received->editor())) {
        QFont f = e->font();
        f.setPointSize(14);
        f.setBold(true);
        e->setFont(f);
        e->setPlaceholderText(QStringLiteral("₹ "));
    }
    col->addWidget(m_received);
    m_changeBox = new QFrame(this);
    m_changeBox->setObjectName(QStringLiteral("posChangeBox"));
    m_changeBox->setStyleSheet(QStringLiteral("#posChangeBox { background: rgba(67,160,71,0.12); border: 1px solid #43A047; border-radius: 8px; }"));
    auto* ch = new QHBoxLayout(m_changeBox);
    ch->addWidget(pos_ui::label(loc("posUiChangeToReturn"), 10, AppColors::successGreen, true, m_changeBox));
    ch->addStretch(1);
    m_change = pos_ui::label(QString(), 13, AppColors::successGreen, true, m_changeBox);
    m_change->setObjectName(QStringLiteral("posChangeAmount"));
    ch->addWidget(m_change);
    // The box keeps its place while hidden: the dialog is sized once, when it opens.
    QSizePolicy keep = m_changeBox->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_changeBox->setSizePolicy(keep);
    col->addWidget(m_changeBox);
    col->addSpacing(6);
    m_confirm = invFilledButton(loc("posUiConfirmPayment"), this, AppColors::successGreen.name(), 48);
    m_confirm->setObjectName(QStringLiteral("posConfirmPayment"));
    m_confirm->setToolTip(pos_ui::withKey(loc("posUiConfirmPayment"), QStringLiteral("Enter")));
    col->addWidget(m_confirm);
    auto* row = new QHBoxLayout();
    m_print = invSecondaryButton(loc("posUiPrint"), this);
    m_print->setObjectName(QStringLiteral("posPaymentPrint"));
    m_print->setToolTip(pos_ui::withKey(loc("posUiPrint"), QStringLiteral("Ctrl+P")));
    m_download = invSecondaryButton(loc("posUiDownloadPdf"), this);
    m_download->setObjectName(QStringLiteral("posPaymentDownload"));
    m_download->setToolTip(pos_ui::withKey(loc("posUiDownloadPdf"), QStringLiteral("Ctrl+D")));
    m_cancel = invSecondaryButton(loc("posUiCancel"), this);
    m_cancel->setObjectName(QStringLiteral("posPaymentCancel"));
    m_cancel->setToolTip(pos_ui::withKey(loc("posUiCancel"), QStringLiteral("Esc")));
    m_cancel->setStyleSheet(m_cancel->styleSheet() + QStringLiteral("QPushButton { color: #D32F2F; }"));
    row->addWidget(m_print, 1);
    row->addWidget(m_download, 1);
    row->addWidget(m_cancel, 1);
    col->addLayout(row);
    for (auto* b : {m_confirm, m_print, m_download, m_cancel})
        b->setAutoDefault(false);

    connect(m_confirm, &QPushButton::clicked, this, [this] { processPayment(); });
    connect(m_print, &QPushButton::clicked, this, [this] { processPayment(false, true); });
    connect(m_download, &QPushButton::clicked, this, [this] { processPayment(true, false); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_processing)
            closeInvDialog(this, false);
    });
    auto key = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
        connect(s, &QShortcut::activatedAmbiguously, this, action);
    };
    key(QKeySequence(Qt::ALT | Qt::Key_C), [this] { setMethod(QStringLiteral("cash")); });
    key(QKeySequence(Qt::ALT | Qt::Key_U), [this] { setMethod(QStringLiteral("upi")); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { processPayment(false, true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { processPayment(true, false); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
    setMethod(QStringLiteral("cash"));
    refreshChange();
    QTimer::singleShot(0, this, [this] {
        if (auto* e = qobject_cast<QLineEdit*>(m_received->editor())) {
            e->setFocus();
            e->selectAll();
        }
    });
}

bool PosPaymentDialog::isUpiAvailable(const std::optional<AccountModel>& bank)
{
    return pos_upi::available(bank);
}

void PosPaymentDialog::setMethod(const QString& method)
{
    if (m_processing || (method == QLatin1String("upi") && !m_upi))
        return;
    m_method = method;
    for (auto* b : {m_cash, m_upi}) {
        if (!b)
            continue;
        const bool on = b->objectName().endsWith(m_method);
        b->setStyleSheet(on ? QStringLiteral("QPushButton { background: rgba(34,87,191,0.10); border: 2px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 8px;"
                                             " color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; }")
                            : QStringLiteral("QPushButton { background: white; border: 1px solid #E3E8F0; border-radius: 8px; color: #222B45; }"));
    }
    if (auto* e = m_received->editor())
        e->setFocus();
}

void PosPaymentDialog::refreshChange()
{
    const double received = amounts::readNumber(m_received->text(), pos_ui::kTypedAmount).value_or(0.0);
    const bool show = received > m_in.totalAmount;
    m_changeBox->setVisible(show);
    if (show)
        m_change->setText(Utils::formatAmount(received - m_in.totalAmount));
}

void PosPaymentDialog::setProcessing(bool processing)
{
    m_processing = processing;
    for (auto* b : {m_confirm, m_print, m_download, m_cancel})
        b->setEnabled(!processing);
    m_received->setEnabled(!processing);
    if (!processing) {
        if (auto* e = m_received->editor())
            e->setFocus();
    }
}

QCoro::Task<void> PosPaymentDialog::processPayment(bool isDownload, bool isPrint)
{
    if (m_processing)
        co_return;
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    const std::optional<double> received = amounts::readNumber(m_received->text(), pos_ui::kTypedAmount);
    if (!received || !std::isfinite(*received) || *received <= 0) {
        CommonSnackbar::showError(loc("posUiInvalidAmount"), true);
        co_return;
    }
    const double due = QString::number(m_in.totalAmount, 'f', 2).toDouble();
    // Compared in whole paise: 420.00 received against 420.004 due is enough.
    if (std::llround(*received * 100.0) < std::llround(due * 100.0)) {
        CommonSnackbar::showError(loc("posUiAmountBelowTotal"), true);
        co_return;
    }
    setProcessing(true);
    const bool upi = m_method == QLatin1String("upi");
    const std::optional<AccountModel>& account = upi ? m_in.defaultBankAccount : m_in.cashAccount;
    if (!account || !account->id) {
        CommonSnackbar::showError(upi ? loc("posNoDefaultBank") : loc("posNoCashAccount"), true);
        setProcessing(false);
        co_return;
    }
    TransactionPaymentModel payment;
    payment.transactionId = QString();
    payment.paymentType = code(upi ? PaymentLineType::bank : PaymentLineType::cash);
    payment.accountId = account->id;
    payment.amount = m_in.totalAmount;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    payment.paymentDate = now;
    payment.paymentStatus = code(PaymentLineStatus::pending);
    payment.isSynced = false;
    payment.createdAt = now;
    payment.updatedAt = now;
    QPointer<PosPaymentDialog> self(this);
    m_handedOver = true;
    std::shared_ptr<PosCubit> cubit = m_cubit;
    QCoro::Task<void> paying = cubit->processPayment(m_in.warehouseId, payment, isDownload, isPrint, m_in.terminalId);
    co_await std::move(paying);
    if (!self)
        co_return;
    m_handedOver = false;
    // Neither success nor failure was heard (the holder was busy): the dialog comes back.
    if (m_processing && !std::holds_alternative<PosPaymentSuccess>(m_cubit->state()))
        setProcessing(false);
}

void PosPaymentDialog::onState()
{
    const auto& st = m_cubit->state();
    if (std::holds_alternative<PosPaymentSuccess>(st)) {
        if (!m_processing)
            return;
        m_processing = false;
        CommonSnackbar::showSuccess(loc("posUiPaymentSuccess"));
        closeInvDialog(this, true);
    } else if (const auto* e = std::get_if<PosError>(&st)) {
        if (!m_processing)
            return;
        setProcessing(false);
        CommonSnackbar::showError(posErrorText(*e), true);
    }
}

QCoro::Task<bool> PosPaymentDialog::show(QWidget* context, std::shared_ptr<PosCubit> cubit, Input input)
{
    auto* dialog = new PosPaymentDialog(std::move(cubit), std::move(input));
    auto showing = showInvDialog(context, dialog, 460, true);
    const QVariant v = co_await std::move(showing);
    co_return v.toBool();
}
