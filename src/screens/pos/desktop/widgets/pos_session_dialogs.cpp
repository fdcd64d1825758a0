#include "screens/pos/desktop/widgets/pos_session_dialogs.h"

#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"
#include "widgets/layouts/desktop/internal_app_bar.h"
#include "utils/amounts/amount_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

PosSessionOpenDialog::PosSessionOpenDialog(const QString& terminalName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posSessionOpenDialog"));
    setFixedWidth(440);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);
    col->addWidget(pos_ui::label(loc("posOpenSession"), 15, AppColors::textDark, true, this));
    auto* name = pos_ui::label(terminalName, 10, AppColors::textGrey, false, this);
    name->setObjectName(QStringLiteral("posOpenTerminalName"));
    col->addWidget(name);
    col->addSpacing(6);
    col->addWidget(pos_ui::label(loc("posOpeningCashLine"), 10, AppColors::textDark, false, this));
    CommonTextField::Options o;
    o.maxLines = 1;
    o.initialValue = QStringLiteral("0.00");
    o.keyboardType = CommonTextField::KeyboardType::decimal;
    o.onFieldSubmitted = [this](const QString&) { handleOpenSession(); };
    m_cash = new CommonTextField(loc("posOpeningCash"), o, this);
    m_cash->setObjectName(QStringLiteral("posOpeningCash"));
    col->addWidget(m_cash);
    auto* note = new QLabel(loc("posOpeningCashNote"), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: rgba(34,87,191,0.08); border-radius: 6px; padding: 8px;"));
    col->addWidget(note);
    col->addSpacing(8);
    auto* row = new QHBoxLayout();
    auto* cancel = invSecondaryButton(loc("posUiCancel"), this);
    cancel->setObjectName(QStringLiteral("posOpenCancel"));
    cancel->setToolTip(pos_ui::withKey(loc("posUiCancel"), QStringLiteral("Esc")));
    auto* open = invFilledButton(loc("posOpenSession"), this, AppColors::successGreen.name(), 42);
    open->setObjectName(QStringLiteral("posOpenConfirm"));
    open->setToolTip(pos_ui::withKey(loc("posOpenSession"), QStringLiteral("Enter")));
    row->addWidget(cancel, 1);
    row->addWidget(open, 1);
    col->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, [this] { closeInvDialog(this); });
    connect(open, &QPushButton::clicked, this, [this] { handleOpenSession(); });
    QTimer::singleShot(0, this, [this] {
        if (auto* e = qobject_cast<QLineEdit*>(m_cash->editor())) {
            e->setFocus();
            e->selectAll();
        }
    });
}

void PosSessionOpenDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeInvDialog(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PosSessionOpenDialog::handleOpenSession()
{
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        return;
    }
    const std::optional<double> amount = amounts::readNumber(m_cash->text(), pos_ui::kTypedAmount);
    if (!amount) {
        CommonSnackbar::showError(loc("posUiInvalidAmount"), true);
        return;
    }
    if (*amount < 0) {
        CommonSnackbar::showError(loc("posOpeningCashNegative"), true);
        return;
    }
    closeInvDialog(this, *amount);
}

QCoro::Task<std::optional<double>> PosSessionOpenDialog::show(QWidget* context, const QString& terminalName)
{
    auto* dialog = new PosSessionOpenDialog(terminalName);
    auto showing = showInvDialog(context, dialog, 460, false);
    const QVariant v = co_await std::move(showing);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toDouble();
}

namespace {

QWidget* posSummaryRow(const QString& label, const QString& value, bool isBold, const QColor& color, QWidget* parent,
                       const QString& valueName = {})
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->addWidget(pos_ui::label(label, 10, color, isBold, row));
    h->addStretch(1);
    auto* v = pos_ui::label(value, 10, isBold ? AppColors::textDark : color, isBold, row);
    if (!valueName.isEmpty())
        v->setObjectName(valueName);
    h->addWidget(v);
    return row;
}

QFrame* posDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E3E8F0;"));
    return line;
}

} // namespace

PosSessionCloseDialog::PosSessionCloseDialog(PosTerminalSessionModel session, const QString& terminalName, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
{
    setObjectName(QStringLiteral("posSessionCloseDialog"));
    setAutoFillBackground(true);
    auto* outer = bareLayout<QVBoxLayout>(this, 0);
    auto* confirm = invFilledButton(loc("posUiCloseSession"), nullptr, AppColors::primaryBlue.name(), 38);
    confirm->setObjectName(QStringLiteral("posCloseConfirm"));
    confirm->setToolTip(pos_ui::withKey(loc("posUiCloseSession"), QStringLiteral("Enter")));
    outer->addWidget(new InternalAppBar(terminalName, {confirm}, true, this));
    connect(confirm, &QPushButton::clicked, this, [this] { handleCloseSession(); });

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(6);
    body->setMaximumWidth(720);

    auto* summary = styledFrame(body, QStringLiteral("posCloseSummary"),
                                QStringLiteral("#posCloseSummary { background: #F5F8FF; border-radius: 8px; }"));
    auto* s = new QVBoxLayout(summary);
    s->setContentsMargins(16, 10, 16, 10);
    const qint64 seconds = m_session.startedAt.secsTo(QDateTime::currentDateTime());
    s->addWidget(posSummaryRow(loc("posUiSessionDuration"), formatDuration(seconds), false, AppColors::textGrey, summary,
                               QStringLiteral("posCloseDuration")));
    s->addWidget(posDivider(summary));
    s->addWidget(posSummaryRow(loc("posUiTotalTransactions"), QString::number(m_session.totalTransactions), false, AppColors::textGrey,
                               summary, QStringLiteral("posCloseTransactions")));
    s->addWidget(posDivider(summary));
    s->addWidget(posSummaryRow(loc("posUiTotalSales"), Utils::formatAmount(m_session.totalSales), true, AppColors::textDark, summary,
                               QStringLiteral("posCloseTotalSales")));
    s->addWidget(posSummaryRow(QStringLiteral("  ") + loc("posUiCashSales"), Utils::formatAmount(m_session.totalCashSales), false,
                               AppColors::textGrey, summary));
    s->addWidget(posSummaryRow(QStringLiteral("  ") + loc("posUiUpiSales"), Utils::formatAmount(m_session.totalUpiSales), false,
                               AppColors::textGrey, summary));
    col->addWidget(summary);
    col->addSpacing(10);
    col->addWidget(pos_ui::label(loc("posUiCashReconciliation"), 12, AppColors::textDark, true, body));
    col->addWidget(posSummaryRow(loc("posUiOpeningCash"), Utils::formatAmount(m_session.openingCash), false, AppColors::textGrey, body));
    col->addWidget(posSummaryRow(loc("posUiCashSales"), Utils::formatAmount(m_session.totalCashSales), false, AppColors::successGreen, body));
    col->addWidget(posDivider(body));
    col->addWidget(posSummaryRow(loc("posUiExpectedCash"), Utils::formatAmount(expectedCash()), true, AppColors::primaryBlue, body,
                                 QStringLiteral("posCloseExpected")));
    col->addSpacing(10);

    CommonTextField::Options o;
    o.maxLines = 1;
    o.initialValue = QString::number(expectedCash(), 'f', 2);
    o.keyboardType = CommonTextField::KeyboardType::decimal;
    o.onChanged = [this](const QString&) { refreshDiscrepancy(); };
    o.onFieldSubmitted = [this](const QString&) { handleCloseSession(); };
    m_cash = new CommonTextField(loc("posUiActualClosingCash"), o, body);
    m_cash->setObjectName(QStringLiteral("posClosingCash"));
    col->addWidget(m_cash);

    m_box = new QFrame(body);
    m_box->setObjectName(QStringLiteral("posDiscrepancyBox"));
    auto* b = new QVBoxLayout(m_box);
    b->setContentsMargins(14, 10, 14, 10);
    m_boxTitle = pos_ui::label(QString(), 11, AppColors::successGreen, true, m_box);
    m_boxTitle->setObjectName(QStringLiteral("posDiscrepancyTitle"));
    m_boxAmount = pos_ui::label(QString(), 14, AppColors::successGreen, true, m_box);
    m_boxAmount->setObjectName(QStringLiteral("posDiscrepancyAmount"));
    b->addWidget(m_boxTitle);
    b->addWidget(m_boxAmount);
    col->addWidget(m_box);

    CommonTextField::Options n;
    n.keyboardType = CommonTextField::KeyboardType::multiline;
    n.maxLines = 3;
    m_notes = new CommonTextField(loc("posUiNotes") + QStringLiteral(" (") + loc("posUiOptional") + QStringLiteral(")"), n, body);
    m_notes->setObjectName(QStringLiteral("posClosingNotes"));
    col->addWidget(m_notes);
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    refreshDiscrepancy();
    QTimer::singleShot(0, this, [this] {
        if (auto* e = qobject_cast<QLineEdit*>(m_cash->editor())) {
            e->setFocus();
            e->selectAll();
        }
    });
}

double PosSessionCloseDialog::expectedCash() const
{
    return m_session.openingCash + m_session.totalCashSales;
}

std::optional<double> PosSessionCloseDialog::closingCash() const
{
    return amounts::readNumber(m_cash->text(), pos_ui::kTypedAmount);
}

double PosSessionCloseDialog::discrepancy() const
{
    return closingCash().value_or(0.0) - expectedCash();
}

QString PosSessionCloseDialog::formatDuration(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QString::number(seconds / 3600) + QStringLiteral("h ") + QString::number((seconds % 3600) / 60) + QStringLiteral("m");
}

void PosSessionCloseDialog::refreshDiscrepancy()
{
    // Amounts are compared in whole paise so that 1,750.00 typed against 1,750 shows no box.
    const double d = std::round(discrepancy() * 100.0) / 100.0;
    const bool show = d != 0.0;
    m_box->setVisible(show);
    m_notes->setVisible(show);
    if (!show)
        return;
    const QColor c = d > 0 ? AppColors::successGreen : AppColors::errorRed;
    m_box->setStyleSheet(QStringLiteral("#posDiscrepancyBox { background: rgba(%1,%2,%3,25); border: 1px solid %4; border-radius: 8px; }")
                             .arg(c.red())
                             .arg(c.green())
                             .arg(c.blue())
                             .arg(c.name()));
    m_boxTitle->setText(d > 0 ? loc("posUiCashSurplus") : loc("posUiCashShortage"));
    m_boxTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
    m_boxAmount->setText(Utils::formatAmount(std::fabs(d)));
    m_boxAmount->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
}

void PosSessionCloseDialog::handleCloseSession()
{
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        return;
    }
    const std::optional<double> amount = closingCash();
    if (!amount) {
        CommonSnackbar::showError(loc("posUiInvalidAmount"), true);
        return;
    }
    if (*amount < 0) {
        CommonSnackbar::showError(loc("posClosingCashNegative"), true);
        return;
    }
    const QString notes = m_notes->text().trimmed();
    QVariantMap result;
    result.insert(QStringLiteral("closingCash"), *amount);
    if (!notes.isEmpty())
        result.insert(QStringLiteral("notes"), notes);
    closeRightSideModal(this, result);
}

QCoro::Task<std::optional<PosSessionClosing>> PosSessionCloseDialog::show(QWidget* context, PosTerminalSessionModel session,
                                                                         const QString& terminalName)
{
    auto builder = [session, terminalName]() -> QWidget* { return new PosSessionCloseDialog(session, terminalName); };
    auto showing = showRightSideModal(builder, context, 0.82);
    const QVariant v = co_await std::move(showing);
    if (!v.isValid())
        co_return std::nullopt;
    const QVariantMap m = v.toMap();
    PosSessionClosing c;
    c.closingCash = m.value(QStringLiteral("closingCash")).toDouble();
    if (m.contains(QStringLiteral("notes")))
        c.notes = m.value(QStringLiteral("notes")).toString();
    co_return c;
}
