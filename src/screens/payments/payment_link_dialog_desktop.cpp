#include "screens/payments/payment_link_dialog_desktop.h"
#include "utils/amounts/editable_amount.h"

#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/line_edit_release.h"
#include "widgets/common/modal_overlay.h"

#include "models/shown_names.h"
#include "utils/amounts/amount_text.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString typeNameOf(const TransactionModel& t)
{
    return ShownNames::transactionKind(t);
}

QString receiptText(const TransactionModel& t)
{
    const QString prefix = t.prefix.value_or(QString());
    return QStringLiteral("# ") + prefix + (t.receiptNo ? *t.receiptNo : QStringLiteral("N/A"));
}

} // namespace

PaymentLinkDialogDesktop::PaymentLinkDialogDesktop(PaymentLinkArgs args, QWidget* parent)
    : PaymentLinkView(std::move(args), parent)
{
    setObjectName(QStringLiteral("paymentLinkDialog"));
    // White also where the dialog is shown without its card (a plain widget paints a style sheet
    // background only with a styled background).
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#paymentLinkDialog { background: white; border-radius: 8px; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->addWidget(money_ui::pageTitle(loc("msLinkTitle"), this));
    titles->addWidget(new QLabel(loc("msParty") + QStringLiteral(": ") + m_link.args().party.name, this));
    titles->addWidget(new QLabel(loc("msLinkPaidAmount") + QStringLiteral(": ") + Utils::formatAmount(m_link.args().paidAmount), this));
    header->addLayout(titles, 1);
    auto* autoLink = money_ui::outlineButton(loc("msLinkAutoLink"), this);
    autoLink->setObjectName(QStringLiteral("linkAutoButton"));
    autoLink->setToolTip(loc("msLinkAutoLink"));
    auto* reset = money_ui::outlineButton(loc("msReset"), this, AppColors::errorRed);
    reset->setObjectName(QStringLiteral("linkResetButton"));
    reset->setToolTip(loc("msReset"));
    auto* close = money_ui::outlineButton(loc("msClose"), this, AppColors::textGrey);
    close->setObjectName(QStringLiteral("linkCloseButton"));
    close->setToolTip(loc("msClose"));
    header->addWidget(autoLink, 0, Qt::AlignTop);
    header->addWidget(reset, 0, Qt::AlignTop);
    header->addWidget(close, 0, Qt::AlignTop);
    root->addLayout(header);

    m_body = new QStackedWidget(this);
    auto* loadingPage = progressPage(m_body);
    auto* emptyPage = new QLabel(loc("msLinkNoTransactions"), m_body);
    emptyPage->setObjectName(QStringLiteral("linkEmpty"));
    emptyPage->setAlignment(Qt::AlignCenter);
    auto* tablePage = new QWidget(m_body);
    auto* tp = new QVBoxLayout(tablePage);
    tp->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(loc("msLinkAvailable"), tablePage);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    tp->addWidget(heading);
    m_table = new QTableWidget(0, 7, tablePage);
    m_table->setObjectName(QStringLiteral("linkTable"));
    m_table->setHorizontalHeaderLabels({QString(), loc("date"), loc("type"), loc("msLinkRefNo"), loc("msTotal"), loc("msPayBalance"),
                                        loc("msLinkLinkedAmount")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_table->setColumnWidth(0, 40);
    m_table->verticalHeader()->setDefaultSectionSize(44);
    tp->addWidget(m_table, 1);
    m_body->addWidget(loadingPage);
    m_body->addWidget(emptyPage);
    m_body->addWidget(tablePage);
    root->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout();
    auto* unusedBox = new QVBoxLayout();
    m_unused = new QLabel(this);
    m_unused->setObjectName(QStringLiteral("linkUnused"));
    m_overWarning = new QLabel(loc("msLinkExceeds"), this);
    m_overWarning->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));
    unusedBox->addWidget(m_unused);
    unusedBox->addWidget(m_overWarning);
    footer->addLayout(unusedBox, 1);
    m_done = money_ui::primaryButton(loc("msDone"), this);
    m_done->setObjectName(QStringLiteral("linkDoneButton"));
    footer->addWidget(m_done);
    root->addLayout(footer);

    connect(autoLink, &QPushButton::clicked, this, &PaymentLinkDialogDesktop::onAutoLink);
    connect(reset, &QPushButton::clicked, this, &PaymentLinkDialogDesktop::onReset);
    connect(close, &QPushButton::clicked, this, [this] { emit finished(std::nullopt); });
    connect(m_done, &QPushButton::clicked, this, &PaymentLinkDialogDesktop::onDone);
    connect(m_link.reader(), &CubitBase::changed, this, &PaymentLinkDialogDesktop::onTransactions);

    render();
    m_link.fetch();
}

PaymentLinkDialogDesktop::~PaymentLinkDialogDesktop()
{
    releaseLineEdits(this);
}

void PaymentLinkDialogDesktop::onTransactions()
{
    std::optional<QString> failure;
    if (!m_link.takeLoaded(&failure))
        return;
    if (failure)
        CommonSnackbar::showError(*failure);
    render();
}

void PaymentLinkDialogDesktop::renderFooter()
{
    const double unused = m_link.model()->unusedBalance();
    m_unused->setText(loc("msLinkUnusedBalance") + QStringLiteral(": ") + Utils::formatAmount(unused));
    const bool over = m_link.model()->overLinked();
    m_unused->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg((over ? AppColors::errorRed : AppColors::textDark).name()));
    m_overWarning->setVisible(over);
    m_done->setEnabled(!over);
}

void PaymentLinkDialogDesktop::render()
{
    renderFooter();
    const Page shown = page();
    m_body->setCurrentIndex(int(shown));
    if (shown != Page::offered)
        return;
    const auto& offered = m_link.model()->offered();
    m_table->setRowCount(int(offered.size()));
    for (int row = 0; row < int(offered.size()); ++row) {
        const TransactionModel& t = offered[size_t(row)];
        const int item = m_link.model()->itemFor(row);
        const auto& it = m_link.model()->items()[size_t(item)];
        auto* check = new QCheckBox(m_table);
        check->setObjectName(QStringLiteral("linkCheck%1").arg(row));
        check->setChecked(it.isSelected);
        check->setEnabled(m_link.model()->canToggle(item));
        connect(check, &QCheckBox::clicked, this, [this, row] { toggleRow(row); });
        auto* holder = new QWidget(m_table);
        auto* hl = new QHBoxLayout(holder);
        hl->setContentsMargins(8, 0, 0, 0);
        hl->addWidget(check);
        m_table->setCellWidget(row, 0, holder);
        auto cell = [&](int column, const QString& text, const QColor& color = QColor()) {
            auto* i = new QTableWidgetItem(text);
            if (color.isValid())
                i->setForeground(color);
            if (it.isSelected)
                i->setBackground(AppColors::primaryBlue.lighter(190));
            m_table->setItem(row, column, i);
        };
        cell(1, t.transactionDate ? ShownDates::format(*t.transactionDate) : QString());
        cell(2, typeNameOf(t));
        cell(3, receiptText(t));
        cell(4, Utils::formatAmount(t.amount));
        const double left = t.balanceAmount - it.linkedAmount;
        cell(5, Utils::formatAmount(left), PaymentLinkModel::leftOpen(left) ? AppColors::errorRed : AppColors::successGreen);
        if (it.isSelected) {
            auto* edit = new QLineEdit(amounts::editableAmount(it.linkedAmount), m_table);
            edit->setObjectName(QStringLiteral("linkAmount%1").arg(row));
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), edit));
            connect(edit, &QLineEdit::textEdited, this, [this, row](const QString& text) { typeAmount(row, text); });
            connect(edit, &QLineEdit::editingFinished, this, [this, row] { m_link.model()->settle(m_link.model()->itemFor(row)); });
            delete m_table->takeItem(row, 6);
            m_table->setCellWidget(row, 6, edit);
        } else {
            m_table->removeCellWidget(row, 6);
            cell(6, Utils::formatAmount(0), AppColors::textGrey);
        }
    }
}

void PaymentLinkDialogDesktop::toggleRow(int row)
{
    if (row < 0 || row >= int(m_link.model()->offered().size()))
        return;
    m_link.model()->toggle(m_link.model()->itemFor(row));
    render();
}

void PaymentLinkDialogDesktop::typeAmount(int row, const QString& text)
{
    const int item = m_link.model()->itemFor(row);
    const double amount = amounts::readNumber(text).value_or(0.0);
    const auto result = m_link.model()->setLinkedAmount(item, amount);
    if (result == PaymentLinkModel::AmountResult::overBalance) {
        CommonSnackbar::showError(loc("msLinkOverBalance"));
        // The refused amount does not stay in the box: it shows the amount the row is linked with.
        if (auto* edit = qobject_cast<QLineEdit*>(m_table->cellWidget(row, 6)))
            edit->setText(amounts::editableAmount(m_link.model()->items()[size_t(item)].linkedAmount));
    }
    // Only the numbers around the box change while the user types in it.
    renderFooter();
    const TransactionModel& t = m_link.model()->offered()[size_t(row)];
    const double left = t.balanceAmount - m_link.model()->items()[size_t(item)].linkedAmount;
    if (auto* i = m_table->item(row, 5)) {
        i->setText(Utils::formatAmount(left));
        i->setForeground(PaymentLinkModel::leftOpen(left) ? AppColors::errorRed : AppColors::successGreen);
    }
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (auto* holder = m_table->cellWidget(r, 0)) {
            if (auto* check = holder->findChild<QCheckBox*>())
                check->setEnabled(m_link.model()->canToggle(m_link.model()->itemFor(r)));
        }
    }
}

QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> showPaymentLinkDialogDesktop(QWidget* context, PaymentLinkArgs args,
                                                                                       bool barrierDismissible)
{
    auto* dialog = new PaymentLinkDialogDesktop(std::move(args));
    QWidget* window = context ? context->window() : nullptr;
    if (window) {
        dialog->setMinimumSize(std::min(1100, int(window->width() * 0.7)), std::min(640, int(window->height() * 0.8)));
    } else {
        dialog->setMinimumSize(900, 560);
    }
    // The white rounded card the dialog is drawn on (the dialog itself paints no background).
    auto* card = new DialogCard(8);
    card->setBody(dialog);
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::center;
    o.barrierDismissible = barrierDismissible;
    o.maxWidth = window ? int(window->width() * 0.9) : 1200;
    auto* overlay = new ModalOverlay(context, card, o);
    auto result = std::make_shared<std::optional<std::vector<PaymentLinkEntry>>>();
    QPointer<ModalOverlay> guard(overlay);
    QObject::connect(dialog, &PaymentLinkDialogDesktop::finished, overlay, [result, guard](const auto& links) {
        *result = links;
        if (guard)
            guard->closeWith(links ? QVariant(true) : QVariant());
    });
    overlay->open();
    co_await overlay->result();
    co_return *result;
}
