#include "screens/pos/desktop/widgets/pos_customer_selector.h"

#include "composition/holders_from_registry.h"
#include "screens/pos/pos_holder_texts.h"
#include "cubit/customer_search/customer_search_cubit.h"
#include "cubit/pos/pos_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "utils/app_colors.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/layouts/desktop/internal_app_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

PosCustomerSelector::PosCustomerSelector(std::shared_ptr<PosCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("posCustomerSelector"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#posCustomerSelector { background: white; border-bottom: 1px solid #E3E8F0; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    auto* icon = new QLabel(this);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::person, 22, AppColors::primaryBlue));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    texts->addWidget(pos_ui::label(loc("posUiCustomer"), 8, AppColors::textGrey, false, this));
    m_name = pos_ui::label(loc("posWalkInCustomer"), 10, AppColors::textDark, true, this);
    m_name->setObjectName(QStringLiteral("posCustomerName"));
    m_name->setMinimumWidth(40);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->installEventFilter(this);
    texts->addWidget(m_name);
    row->addLayout(texts, 1);
    m_edit = invIconButton(InvIcon::pencil, AppColors::primaryBlue, pos_ui::withKey(loc("posUiChangeCustomer"), QStringLiteral("F3")), this);
    m_edit->setObjectName(QStringLiteral("posChangeCustomer"));
    m_edit->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_edit);
    connect(m_edit, &QToolButton::clicked, this, [this] { showCustomerSelectionDialog(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

QString PosCustomerSelector::shownName() const
{
    return m_name->text();
}

void PosCustomerSelector::render()
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded && !std::holds_alternative<PosInitial>(m_cubit->state()))
        return; // a search or payment in progress keeps the line as it was
    // The customer on the bill by the name it is stored under (the walk-in customer's is "Walking
    // Customer", English in every language).
    m_fullName = loaded && !loaded->selectedCustomer.name.isEmpty() ? loaded->selectedCustomer.name : loc("posWalkInCustomer");
    m_name->setToolTip(m_fullName);
    showName();
}

void PosCustomerSelector::showName()
{
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, std::max(60, m_name->width())));
}

bool PosCustomerSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        showName();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> PosCustomerSelector::showCustomerSelectionDialog()
{
    QPointer<PosCustomerSelector> self(this);
    std::shared_ptr<PosCubit> pos = m_cubit;
    auto search = makeShared<CustomerSearchCubit>();
    search->loadCustomers();
    auto builder = [pos, search]() -> QWidget* { return new CustomerSelectionDialog(pos, search); };
    auto showing = showRightSideModal(builder, this, 0.4);
    co_await std::move(showing);
    search->close();
    if (self) {
        self->render();
        emit self->pickerClosed();
    }
}

CustomerSelectionDialog::CustomerSelectionDialog(std::shared_ptr<PosCubit> pos, std::shared_ptr<CustomerSearchCubit> search, QWidget* parent)
    : QWidget(parent)
    , m_pos(std::move(pos))
    , m_search(std::move(search))
{
    setObjectName(QStringLiteral("customerSelectionDialog"));
    setAutoFillBackground(true);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new InternalAppBar(QString(), {}, true, this));
    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 8, 16, 16);
    m_field = new DesktopSearchField(loc("posUiSearchCustomers"), [this](const QString& t) { m_search->searchCustomers(t); }, {}, nullptr, 8, this);
    m_field->setObjectName(QStringLiteral("posCustomerSearch"));
    m_field->lineEdit()->installEventFilter(this);
    body->addWidget(m_field);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("posCustomerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    body->addWidget(m_message);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("posCustomerList"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(4);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } QListWidget::item:selected { background: rgba(34,87,191,0.10); border-radius: 8px; }"));
    body->addWidget(m_list, 1);
    col->addLayout(body, 1);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(m_list->row(item)); });
    connect(m_search.get(), &CubitBase::changed, this, [this] { render(); });
    render();
    QTimer::singleShot(0, this, [self = QPointer<CustomerSelectionDialog>(this)] {
        if (self)
            self->m_field->lineEdit()->setFocus();
    });
}

CustomerSelectionDialog::~CustomerSelectionDialog() = default;

void CustomerSelectionDialog::render()
{
    const auto& st = m_search->state();
    m_list->clear();
    m_message->hide();
    if (const auto* e = std::get_if<CustomerSearchError>(&st)) {
        m_message->setText(posHolderText(e->message));
        m_message->show();
        return;
    }
    const auto* loaded = std::get_if<CustomerSearchLoaded>(&st);
    if (!loaded)
        return;
    for (const PartyModel& p : loaded->filteredCustomers) {
        const bool isDefault = loaded->defaultCustomer && loaded->defaultCustomer->id == p.id;
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("posCustomerCard"));
        card->setProperty("customerId", p.id.value_or(QString()));
        card->setStyleSheet(isDefault ? QStringLiteral("#posCustomerCard { background: white; border: 2px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 8px; }")
                                      : QStringLiteral("#posCustomerCard { background: white; border: 1px solid #E3E8F0; border-radius: 8px; }"));
        auto* h = new QHBoxLayout(card);
        h->setContentsMargins(10, 8, 10, 8);
        auto* tile = new QLabel(card);
        tile->setFixedSize(36, 36);
        tile->setAlignment(Qt::AlignCenter);
        tile->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::person, 20, isDefault ? AppColors::primaryBlue : AppColors::textGrey));
        tile->setStyleSheet(isDefault ? QStringLiteral("background: rgba(34,87,191,0.12); border-radius: 8px;")
                                      : QStringLiteral("background: #F1F3F6; border-radius: 8px;"));
        h->addWidget(tile);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* nameRow = new QHBoxLayout();
        auto* name = pos_ui::label(p.name, 10, AppColors::textDark, true, card);
        name->setObjectName(QStringLiteral("posCustomerCardName"));
        nameRow->addWidget(name);
        if (isDefault)
            nameRow->addWidget(pos_ui::badge(loc("posDefaultBadge"), AppColors::primaryBlue, true, card));
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        if (p.mobileNo && !p.mobileNo->isEmpty())
            texts->addWidget(pos_ui::label(*p.mobileNo, 9, AppColors::textGrey, false, card));
        else if (isDefault)
            texts->addWidget(pos_ui::label(loc("posUiDefaultForQuickSales"), 9, AppColors::textGrey, false, card));
        h->addLayout(texts, 1);
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(0, 58));
        m_list->setItemWidget(item, card);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CustomerSelectionDialog::pick(int row)
{
    const auto* loaded = std::get_if<CustomerSearchLoaded>(&m_search->state());
    if (!loaded || row < 0 || row >= int(loaded->filteredCustomers.size()))
        return;
    m_pos->selectCustomer(loaded->filteredCustomers[size_t(row)]);
    closeRightSideModal(this, true);
}

bool CustomerSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int n = m_list->count();
        switch (k->key()) {
        case Qt::Key_Down:
            if (n > 0)
                m_list->setCurrentRow(std::min(n - 1, m_list->currentRow() + 1));
            return true;
        case Qt::Key_Up:
            if (n > 0)
                m_list->setCurrentRow(std::max(0, m_list->currentRow() - 1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pick(m_list->currentRow());
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
