#include "screens/pos/desktop/widgets/pos_cart_panel.h"

#include "cubit/pos/pos_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_payment_dialog.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/styled_frame.h"
#include "widgets/empty_state_message.h"
#include "utils/amounts/amount_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The number a field holds (unreadable as 0), for the resync rules.
double posFieldNumber(const QLineEdit* field)
{
    return amounts::readNumber(field->text(), pos_ui::kTypedAmount).value_or(0.0);
}

bool posSameNumber(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

void posReplaceText(QLineEdit* field, const QString& text)
{
    const int caret = field->cursorPosition();
    const QSignalBlocker block(field);
    field->setText(text);
    field->setCursorPosition(std::min(caret, int(text.size())));
}

QLineEdit* posNumberField(const QString& name, int width, const QString& placeholder, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setFixedSize(width, 32);
    f->setPlaceholderText(placeholder);
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), f));
    f->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E3E8F0; border-radius: 6px; padding: 0 6px; background: white; }"
                                    "QLineEdit:focus { border: 1.5px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; }"
                                    "QLineEdit[invalid=\"true\"] { border: 1.5px solid #D32F2F; }"));
    return f;
}

QToolButton* posStepButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #E3E8F0; border-radius: 6px; background: #F5F8FF; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; }"
                                    "QToolButton:hover { border-color: ") + AppColors::primaryBlue.name() + QStringLiteral("; }"));
    return b;
}

QLabel* posCaption(const QString& text, QWidget* parent)
{
    return pos_ui::label(text, 8, AppColors::textGrey, false, parent);
}

} // namespace

PosCartLineRow::PosCartLineRow(std::shared_ptr<PosCubit> cubit, const PosCartItemModel& line, QWidget* parent)
    : QFrame(parent)
    , m_cubit(std::move(cubit))
    , m_itemId(line.item.id)
    , m_line(line)
{
    setObjectName(QStringLiteral("posCartLine"));
    setProperty("itemId", m_itemId);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(10, 8, 10, 8);
    col->setSpacing(4);
    auto* top = new QHBoxLayout();
    m_name = pos_ui::label(line.item.name, 10, AppColors::textDark, true, this);
    m_name->setObjectName(QStringLiteral("posCartLineName"));
    m_name->setWordWrap(true);
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2 + 2);
    top->addWidget(m_name, 1);
    auto* remove = invIconButton(InvIcon::bin, AppColors::errorRed, pos_ui::withKey(loc("posUiRemoveLine"), QStringLiteral("Delete")), this, 18);
    remove->setObjectName(QStringLiteral("posCartLineRemove"));
    remove->setFocusPolicy(Qt::NoFocus);
    top->addWidget(remove, 0, Qt::AlignTop);
    col->addLayout(top);

    auto* mid = new QHBoxLayout();
    mid->setSpacing(4);
    auto* minus = posStepButton(QStringLiteral("−"), QStringLiteral("-"), this);
    minus->setObjectName(QStringLiteral("posCartLineMinus"));
    m_qty = posNumberField(QStringLiteral("posCartLineQty"), 65, loc("posUiQuantity"), this);
    m_qty->setMaxLength(7);
    m_qty->setAlignment(Qt::AlignCenter);
    m_qty->setToolTip(pos_ui::withKey(loc("posUiQuantity"), QStringLiteral("F6")));
    m_qty->setText(pos_ui::quantityText(line.quantity));
    auto* plus = posStepButton(QStringLiteral("+"), QStringLiteral("+"), this);
    plus->setObjectName(QStringLiteral("posCartLinePlus"));
    mid->addWidget(minus);
    mid->addWidget(m_qty);
    mid->addWidget(plus);
    mid->addSpacing(4);
    if (line.unitOptions.empty()) {
        auto* none = new QLabel(QStringLiteral("-"), this);
        none->setObjectName(QStringLiteral("posCartLineNoUnit"));
        none->setAlignment(Qt::AlignCenter);
        none->setFixedSize(90, 32);
        none->setStyleSheet(QStringLiteral("border: 1px solid #E3E8F0; border-radius: 6px; color: #8F9BB3;"));
        m_unit = none;
    } else {
        CustomSearchableDropdownDesktop<UnitModel>::Options o;
        o.items = line.unitOptions;
        o.selectedItem = line.unit ? line.unit : std::optional<UnitModel>(line.unitOptions.front());
        o.itemLabel = [](const UnitModel& u) { return u.shortName; };
        o.itemBuilder = [](const UnitModel& u) -> QWidget* { return new QLabel(u.name + QStringLiteral(" (") + u.shortName + QStringLiteral(")")); };
        o.onChanged = [this](std::optional<UnitModel> u) {
            if (!u)
                return;
            m_cubit->updateCartItemUnit(m_itemId, *u);
            emit editDone();
        };
        m_unitPick = new CustomSearchableDropdownDesktop<UnitModel>(std::move(o), this);
        m_unitPick->setObjectName(QStringLiteral("posCartLineUnit"));
        m_unitPick->setFixedWidth(90);
        m_unit = m_unitPick;
    }
    mid->addWidget(m_unit);
    mid->addStretch(1);
    m_total = pos_ui::label(Utils::formatAmount(line.total()), 11, AppColors::primaryBlue, true, this);
    m_total->setObjectName(QStringLiteral("posCartLineTotal"));
    mid->addWidget(m_total);
    col->addLayout(mid);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(6);
    auto* priceCol = new QVBoxLayout();
    priceCol->setSpacing(1);
    priceCol->addWidget(posCaption(loc("posUiPrice"), this));
    m_price = posNumberField(QStringLiteral("posCartLinePrice"), 110, loc("posUiPrice"), this);
    m_price->setToolTip(pos_ui::withKey(loc("posUiPrice"), QStringLiteral("F7")));
    m_price->setText(QString::number(line.unitPrice, 'f', 2));
    priceCol->addWidget(m_price);
    bottom->addLayout(priceCol);
    auto* discCol = new QVBoxLayout();
    discCol->setSpacing(1);
    discCol->addWidget(posCaption(loc("posUiDiscount"), this));
    auto* discRow = new QHBoxLayout();
    discRow->setSpacing(0);
    m_discount = posNumberField(QStringLiteral("posCartLineDiscount"), 103, loc("posUiDiscount"), this);
    m_discount->setToolTip(pos_ui::withKey(loc("posUiDiscount"), QStringLiteral("F8")));
    m_discountType = new QComboBox(this);
    m_discountType->setObjectName(QStringLiteral("posCartLineDiscountType"));
    m_discountType->setFixedSize(77, 32);
    m_discountType->setFocusPolicy(Qt::ClickFocus);
    m_discountType->addItem(QStringLiteral("Fixed"), QStringLiteral("fixed"));
    m_discountType->addItem(QStringLiteral("Percent"), QStringLiteral("percent"));
    const bool percent = line.discountPercent > 0;
    m_discountType->setCurrentIndex(percent ? 1 : 0);
    m_discount->setMaxLength(percent ? 6 : 32767);
    m_discount->setText(discountTextOf(line));
    discRow->addWidget(m_discount);
    discRow->addWidget(m_discountType);
    discCol->addLayout(discRow);
    bottom->addLayout(discCol);
    bottom->addStretch(1);
    col->addLayout(bottom);

    connect(remove, &QToolButton::clicked, this, [this] {
        m_cubit->removeFromCart(m_itemId);
        emit editDone();
    });
    connect(minus, &QToolButton::clicked, this, [this] {
        m_cubit->updateCartItemQuantity(m_itemId, m_line.quantity - 1);
        emit editDone();
    });
    connect(plus, &QToolButton::clicked, this, [this] {
        m_cubit->updateCartItemQuantity(m_itemId, m_line.quantity + 1);
        emit editDone();
    });
    connect(m_qty, &QLineEdit::textEdited, this, &PosCartLineRow::onQuantityEdited);
    connect(m_price, &QLineEdit::textEdited, this, &PosCartLineRow::onPriceEdited);
    connect(m_discount, &QLineEdit::textEdited, this, &PosCartLineRow::onDiscountEdited);
    connect(m_discountType, &QComboBox::activated, this, [this] { onDiscountTypeChanged(); });
    for (QLineEdit* f : {m_qty, m_price, m_discount}) {
        f->installEventFilter(this);
        connect(f, &QLineEdit::returnPressed, this, [this] { emit editDone(); });
    }
    setSelected(false);
}

QString PosCartLineRow::discountTextOf(const PosCartItemModel& line)
{
    if (line.discountPercent > 0)
        return QString::number(line.discountPercent, 'f', 2);
    if (line.discountAmount > 0)
        return QString::number(line.discountAmount, 'f', 2);
    return QString();
}

void PosCartLineRow::setLine(const PosCartItemModel& line)
{
    m_line = line;
    if (!posSameNumber(posFieldNumber(m_qty), line.quantity))
        posReplaceText(m_qty, pos_ui::quantityText(line.quantity));
    if (!posSameNumber(posFieldNumber(m_price), line.unitPrice)) {
        posReplaceText(m_price, QString::number(line.unitPrice, 'f', 2));
        markInvalid(m_price, false);
    }
    const QString expected = discountTextOf(line);
    if (!posSameNumber(posFieldNumber(m_discount), amounts::readNumber(expected, pos_ui::kTypedAmount).value_or(0.0))) {
        posReplaceText(m_discount, expected);
        markInvalid(m_discount, false);
    }
    if (m_unitPick) {
        m_unitPick->setItems(line.unitOptions);
        m_unitPick->setSelectedItem(line.unit ? line.unit : (line.unitOptions.empty() ? std::nullopt : std::optional<UnitModel>(line.unitOptions.front())));
    }
    m_total->setText(Utils::formatAmount(line.total()));
}

void PosCartLineRow::setSelected(bool selected)
{
    m_selected = selected;
    setStyleSheet(selected ? QStringLiteral("#posCartLine { background: #F5F8FF; border: 1.5px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 8px; }")
                           : QStringLiteral("#posCartLine { background: white; border: 1px solid #E3E8F0; border-radius: 8px; }"));
}

void PosCartLineRow::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    QFrame::mousePressEvent(event);
}

bool PosCartLineRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit pressed();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit editDone();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void PosCartLineRow::markInvalid(QLineEdit* field, bool invalid)
{
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    field->style()->unpolish(field);
    field->style()->polish(field);
}

void PosCartLineRow::onQuantityEdited(const QString& text)
{
    // An empty or unreadable text is 0: the line stays and "Pay Now" names it.
    m_cubit->setCartItemQuantity(m_itemId, amounts::readNumber(text, pos_ui::kTypedAmount).value_or(0.0));
}

void PosCartLineRow::onPriceEdited(const QString& text)
{
    const std::optional<double> v = amounts::readNumber(text, pos_ui::kTypedAmount);
    const bool ok = v && *v > 0;
    markInvalid(m_price, !ok);
    m_price->setToolTip(ok ? pos_ui::withKey(loc("posUiPrice"), QStringLiteral("F7")) : loc("posUiInvalidAmount"));
    if (ok)
        m_cubit->updateCartItemPrice(m_itemId, *v);
}

void PosCartLineRow::onDiscountEdited(const QString& text)
{
    const bool percent = m_discountType->currentData().toString() == QLatin1String("percent");
    const std::optional<double> v = amounts::readNumber(text, pos_ui::kTypedAmount);
    bool ok = v && *v >= 0;
    if (ok && percent && *v > 100)
        ok = false;
    if (ok && !percent && *v > m_line.unitPrice * m_line.quantity + 1e-9)
        ok = false;
    markInvalid(m_discount, !ok);
    m_discount->setToolTip(ok ? pos_ui::withKey(loc("posUiDiscount"), QStringLiteral("F8")) : loc("posUiInvalidAmount"));
    if (!ok)
        return;
    if (percent)
        m_cubit->updateCartItemDiscount(m_itemId, 0.0, *v);
    else
        m_cubit->updateCartItemDiscount(m_itemId, *v, 0.0);
}

void PosCartLineRow::onDiscountTypeChanged()
{
    const bool percent = m_discountType->currentData().toString() == QLatin1String("percent");
    m_discount->setMaxLength(percent ? 6 : 32767);
    {
        const QSignalBlocker block(m_discount);
        m_discount->clear();
    }
    markInvalid(m_discount, false);
    m_cubit->updateCartItemDiscount(m_itemId, 0.0, 0.0);
    m_discount->setFocus();
}

PosCartPanel::PosCartPanel(std::shared_ptr<PosCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("posCartPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    auto* spinner = progressPage(m_stack);
    m_stack->addWidget(spinner);
    auto* page = new QWidget(m_stack);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(10, 8, 10, 10);
    col->setSpacing(6);
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(page);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::shoppingCart, 20, AppColors::primaryBlue));
    header->addWidget(icon);
    header->addWidget(pos_ui::label(loc("posCart"), 12, AppColors::textDark, true, page));
    m_count = pos_ui::badge(QString(), AppColors::primaryBlue, true, page);
    m_count->setObjectName(QStringLiteral("posCartCount"));
    header->addWidget(m_count);
    header->addStretch(1);
    auto* keys = new QLabel(QStringLiteral("⌨"), page);
    keys->setToolTip(loc("posUiKeyCartLines"));
    keys->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 14px;"));
    header->addWidget(keys);
    col->addLayout(header);
    m_lines = new QStackedWidget(page);
    m_lines->addWidget(new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::shoppingCart, 48, AppColors::textGrey), loc("posUiCartEmpty"),
                                             loc("posUiSelectProducts"), m_lines));
    m_scroll = new QScrollArea(m_lines);
    m_scroll->setObjectName(QStringLiteral("posCartScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* rows = new QWidget(m_scroll);
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 4, 0);
    m_rowsColumn->setSpacing(6);
    m_rowsColumn->addStretch(1);
    m_scroll->setWidget(rows);
    m_lines->addWidget(m_scroll);
    col->addWidget(m_lines, 1);

    auto* footer = styledFrame(page, QStringLiteral("posCartFooter"), QStringLiteral("#posCartFooter { border-top: 1px solid #E3E8F0; }"));
    auto* f = new QVBoxLayout(footer);
    f->setContentsMargins(0, 6, 0, 0);
    f->setSpacing(2);
    auto totalRow = [footer, f](const QString& text, const QString& name, bool big) {
        auto* row = new QHBoxLayout();
        row->addWidget(pos_ui::label(text, big ? 12 : 10, big ? AppColors::textDark : AppColors::textGrey, big, footer));
        row->addStretch(1);
        auto* value = pos_ui::label(Utils::formatAmount(0), big ? 14 : 10, big ? AppColors::primaryBlue : AppColors::textDark, big, footer);
        value->setObjectName(name);
        row->addWidget(value);
        f->addLayout(row);
        return value;
    };
    m_subtotal = totalRow(loc("posUiSubtotal"), QStringLiteral("posCartSubtotal"), false);
    m_tax = totalRow(loc("posUiTax"), QStringLiteral("posCartTax"), false);
    m_discount = totalRow(loc("posUiDiscount"), QStringLiteral("posCartDiscount"), false);
    auto* divider = new QFrame(footer);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E3E8F0;"));
    f->addWidget(divider);
    m_total = totalRow(loc("posUiTotalAmount"), QStringLiteral("posCartTotal"), true);
    f->addSpacing(4);
    m_pay = invFilledButton(loc("posUiPayNow"), footer, AppColors::primaryBlue.name(), 48,
                            FrameIcons::icon(FrameIcons::Icon::payment, 20, Qt::white));
    m_pay->setObjectName(QStringLiteral("posPayNow"));
    m_pay->setFocusPolicy(Qt::NoFocus);
    m_pay->setToolTip(pos_ui::withKey(loc("posUiPayNow"), QStringLiteral("F12")));
    f->addWidget(m_pay);
    col->addWidget(footer);
    m_stack->addWidget(page);
    outer->addWidget(m_stack);
    connect(m_pay, &QPushButton::clicked, this, [this] { payNow(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

void PosCartPanel::setPaymentContext(std::optional<QString> warehouseId, std::optional<QString> terminalId,
                                     std::optional<AccountModel> defaultBank, std::optional<AccountModel> cashAccount)
{
    m_warehouseId = std::move(warehouseId);
    m_terminalId = std::move(terminalId);
    m_bank = std::move(defaultBank);
    m_cash = std::move(cashAccount);
}

QList<PosCartLineRow*> PosCartPanel::rows() const
{
    QList<PosCartLineRow*> out;
    for (int i = 0; i < m_rowsColumn->count(); ++i) {
        if (auto* r = qobject_cast<PosCartLineRow*>(m_rowsColumn->itemAt(i)->widget()))
            out << r;
    }
    return out;
}

void PosCartPanel::render()
{
    const auto& st = m_cubit->state();
    const auto* loaded = std::get_if<PosLoaded>(&st);
    if (!loaded) {
        // The bill stays on screen while a search or a payment runs; only the first load spins.
        if (std::holds_alternative<PosInitial>(st) || (std::holds_alternative<PosLoading>(st) && m_stack->currentIndex() == 0))
            m_stack->setCurrentIndex(0);
        m_pay->setEnabled(false);
        return;
    }
    m_stack->setCurrentIndex(1);
    const auto& cart = loaded->cartItems;
    std::map<QString, PosCartLineRow*> next;
    for (const PosCartItemModel& line : cart) {
        const QString id = line.item.id;
        auto it = m_rows.find(id);
        PosCartLineRow* row = nullptr;
        if (it != m_rows.end()) {
            row = it->second;
            row->setLine(line);
            m_rows.erase(it);
        } else {
            row = new PosCartLineRow(m_cubit, line, m_scroll->widget());
            connect(row, &PosCartLineRow::editDone, this, &PosCartPanel::actionDone);
            connect(row, &PosCartLineRow::pressed, this, [this, id] { select(id); });
        }
        next[id] = row;
    }
    for (auto& [id, row] : m_rows) {
        m_rowsColumn->removeWidget(row);
        row->deleteLater();
    }
    m_rows = std::move(next);
    int at = 0;
    for (const PosCartItemModel& line : cart) {
        PosCartLineRow* row = m_rows[line.item.id];
        if (m_rowsColumn->indexOf(row) != at) {
            m_rowsColumn->removeWidget(row);
            m_rowsColumn->insertWidget(at, row);
        }
        ++at;
    }
    // A new line is marked, so that + and - act on what was just scanned.
    if (cart.size() > m_lastLineCount && !cart.empty())
        select(cart.back().item.id);
    else if (m_selected && !m_rows.count(*m_selected))
        select(cart.empty() ? std::optional<QString>() : std::optional<QString>(cart.back().item.id));
    else
        select(m_selected);
    m_lastLineCount = cart.size();
    m_lines->setCurrentIndex(cart.empty() ? 0 : 1);
    m_count->setVisible(!cart.empty());
    m_count->setText(QString::number(cart.size()));
    m_subtotal->setText(Utils::formatAmount(loaded->subtotal()));
    m_tax->setText(Utils::formatAmount(loaded->totalTax()));
    m_discount->setText(Utils::formatAmount(loaded->totalDiscount()));
    m_total->setText(Utils::formatAmount(loaded->grandTotal()));
    m_pay->setText(loc("posUiPayNow") + QStringLiteral("  ") + (cart.empty() ? QString() : Utils::formatAmount(loaded->grandTotal())));
    m_pay->setEnabled(!cart.empty());
}

void PosCartPanel::select(const std::optional<QString>& itemId)
{
    m_selected = itemId && m_rows.count(*itemId) ? itemId : std::nullopt;
    for (auto& [id, row] : m_rows)
        row->setSelected(m_selected && id == *m_selected);
    if (m_selected)
        m_scroll->ensureWidgetVisible(m_rows[*m_selected], 0, 8);
}

void PosCartPanel::moveSelection(int step)
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded || loaded->cartItems.empty())
        return;
    const auto& cart = loaded->cartItems;
    int index = -1;
    for (size_t i = 0; i < cart.size(); ++i) {
        if (m_selected && cart[i].item.id == *m_selected)
            index = int(i);
    }
    index = index < 0 ? (step > 0 ? 0 : int(cart.size()) - 1) : std::clamp(index + step, 0, int(cart.size()) - 1);
    select(cart[size_t(index)].item.id);
}

void PosCartPanel::changeSelectedQuantity(double delta)
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded || !m_selected)
        return;
    if (const PosCartItemModel* line = loaded->lineOf(*m_selected))
        m_cubit->updateCartItemQuantity(*m_selected, line->quantity + delta);
}

void PosCartPanel::removeSelected()
{
    if (m_selected)
        m_cubit->removeFromCart(*m_selected);
}

bool PosCartPanel::focusSelected(Field field)
{
    if (!m_selected || !m_rows.count(*m_selected))
        return false;
    PosCartLineRow* row = m_rows[*m_selected];
    QLineEdit* f = field == Field::quantity ? row->quantityField() : field == Field::price ? row->priceField() : row->discountField();
    f->setFocus(Qt::ShortcutFocusReason);
    f->selectAll();
    return true;
}

QCoro::Task<void> PosCartPanel::payNow()
{
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!loaded || loaded->cartItems.empty() || m_paymentOpen)
        co_return;
    for (const PosCartItemModel& line : loaded->cartItems) {
        if (line.quantity <= 0) {
            CommonSnackbar::showError(QStringLiteral("\"") + line.item.name
                                          + QStringLiteral("\" has invalid quantity. Please enter a quantity greater than 0."),
                                      true);
            select(line.item.id);
            co_return;
        }
    }
    PosPaymentDialog::Input in;
    in.totalAmount = loaded->grandTotal();
    in.warehouseId = m_warehouseId.value_or(QString());
    in.terminalId = m_terminalId;
    in.defaultBankAccount = m_bank;
    in.cashAccount = m_cash;
    QPointer<PosCartPanel> self(this);
    m_paymentOpen = true;
    auto showing = PosPaymentDialog::show(this, m_cubit, std::move(in));
    co_await std::move(showing);
    if (!self)
        co_return;
    m_paymentOpen = false;
    emit actionDone();
}
