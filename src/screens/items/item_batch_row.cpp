/*
 * Builds one row of batch fields and turns what was typed into an ItemFormBatchInput. The texts
 * live in the fields themselves, while both dates, the warehouse and the stored batch live in
 * members, and input() gathers the two halves. check() and toBatch() each take a fresh input() and
 * hand it to ItemFormState, so the batch rules and the conversion stay out of the widget. A date
 * is held twice, in its member and in its date field, so code that sets one must update the other
 * as well.
 */
#include "screens/items/item_batch_row.h"

#include "generated/app_localizations.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes the one-line box behind the number, the amounts and the notes. Just the decimal boxes get
// a validator; the text ones keep whatever the options start with.
CommonTextField* field(const QString& label, const QString& value, bool editable, CommonTextField::KeyboardType kb, QWidget* parent)
{
    CommonTextField::Options o;
    // The amounts show "Enter a valid number" when the form's batch check finds one unreadable.
    if (kb == CommonTextField::KeyboardType::decimal)
        o.validator = ItemFormState::optionalNumber;
    o.initialValue = value;
    o.keyboardType = kb;
    o.readOnly = !editable;
    o.maxLines = 1;
    return new CommonTextField(label, o, parent);
}

// A price that was never set gives an empty box. A stored price of 0 is a value like any other and
// goes through editableAmount, so the two cases stay apart.
QString money(const std::optional<double>& v) { return v ? amounts::editableAmount(*v) : QString(); }

} // namespace

// Without `stored` this is a new row: the boxes start empty and there is no id, warehouse or date.
// The members are filled before the fields are made because the date fields read their first value
// from them.
ItemBatchRow::ItemBatchRow(std::optional<BatchModel> stored, bool editable, bool removable, std::function<void(ItemBatchRow*)> onRemove,
                           QWidget* parent, Layout layout)
    : QWidget(parent)
    , m_editable(editable)
{
    setObjectName(QStringLiteral("itemBatchRow"));
    // The whole batch is kept beside the copies below, since the warehouse and the dates can
    // change while input() still has to pass on the batch as it was stored.
    m_original = stored;
    if (stored) {
        m_storedId = stored->id;
        m_warehouseId = stored->warehouseId;
        m_mfg = stored->manufacturingDate;
        m_expiry = stored->expiryDate;
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(10);
    const auto dec = CommonTextField::KeyboardType::decimal;
    // The row's texts are English in every language.
    m_number = field(loc("batchRowNumber"), stored ? stored->batchNumber : QString(), editable, CommonTextField::KeyboardType::text,
                     this);
    m_number->setObjectName(QStringLiteral("batchNumber"));
    // A row that can't be edited has no Auto button. m_auto then stays null, which is why the
    // layout code tests it before use.
    if (editable) {
        m_auto = new QToolButton(this);
        m_auto->setObjectName(QStringLiteral("batchAuto"));
        m_auto->setText(loc("batchRowAuto"));
        m_auto->setCursor(Qt::PointingHandCursor);
        m_auto->setStyleSheet(QStringLiteral("QToolButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; border: none; }"));
        connect(m_auto, &QToolButton::clicked, this, [this] { m_number->setText(BatchNumberGenerator::generate()); });
        // Auto is offered just while the number is blank. Spaces count as blank here, so a number
        // of two spaces keeps the button in view.
        connect(m_number, &CommonTextField::textChanged, this, [this](const QString& t) { m_auto->setVisible(t.trimmed().isEmpty()); });
        // The first text went in before the signal was connected, so the starting visibility has
        // to be set by hand.
        m_auto->setVisible(m_number->text().trimmed().isEmpty());
    }
    // The callback keeps `target`, a pointer to m_mfg or m_expiry, so a picked date goes straight
    // into the member that input() reads. The pointer holds good because the members live as long
    // as the row. The lambda itself captures by reference and must not be used after the
    // constructor.
    auto dateField = [&](const QString& label, std::optional<QDateTime>* target) {
        CommonDatePickerField::Options o;
        o.label = label;
        o.selectedDate = *target;
        o.enabled = editable;
        o.onDateSelected = [target](const QDateTime& d) { *target = d; };
        return new CommonDatePickerField(o, this);
    };
    m_mfgField = dateField(loc("batchRowMfgDate"), &m_mfg);
    m_mfgField->setObjectName(QStringLiteral("batchMfgDate"));
    m_expiryField = dateField(loc("batchRowExpiryDate"), &m_expiry);
    m_expiryField->setObjectName(QStringLiteral("batchExpiryDate"));
    m_quick = new QComboBox(this);
    m_quick->setObjectName(QStringLiteral("batchQuickSelect"));
    // Each entry carries its number of days as item data. The prompt carries 0, which the handler
    // below takes as "nothing chosen".
    m_quick->addItem(loc("batchRowQuickSelect"), 0);
    for (int days : {30, 90, 180})
        m_quick->addItem(locFormat("batchRowPlusDays", {QString::number(days)}), days);
    m_quick->addItem(loc("batchRowPlusOneYear"), 365);
    m_quick->addItem(loc("batchRowPlusTwoYears"), 730);
    m_quick->setEnabled(editable);
    // `activated` fires for the user's picks alone, so the setCurrentIndex(0) at the end, which
    // brings the prompt back, doesn't run this handler again.
    connect(m_quick, &QComboBox::activated, this, [this](int index) {
        const int days = m_quick->itemData(index).toInt();
        if (days <= 0)
            return;
        // Counts from the manufacturing date, or from midnight today when there is none: made on 1
        // March, plus 30 days, gives 31 March. The old expiry plays no part, so a second pick
        // replaces the first instead of adding to it.
        const QDateTime base = m_mfg.value_or(QDateTime(QDate::currentDate(), QTime(0, 0)));
        m_expiry = base.addDays(days);
        // The field doesn't watch m_expiry, so it has to be told the new date too.
        m_expiryField->setSelectedDate(m_expiry);
        m_quick->setCurrentIndex(0);
    });
    m_quantity = field(loc("batchRowQuantity"), stored ? shortQty(stored->quantity) : QString(), editable, dec, this);
    m_quantity->setObjectName(QStringLiteral("batchQuantity"));
    auto* remove = invIconButton(InvIcon::bin, AppColors::errorRed, loc("batchRowRemove"), this);
    remove->setObjectName(QStringLiteral("batchRemove"));
    // The row doesn't remove itself; it passes its own pointer to the holder. `onRemove` must hold
    // a function, because calling an empty std::function throws.
    connect(remove, &QToolButton::clicked, this, [this, onRemove] { onRemove(this); });
    remove->setVisible(removable);
    m_mrp = field(loc("batchRowMrp"), stored ? money(stored->mrp) : QString(), editable, dec, this);
    m_mrp->setObjectName(QStringLiteral("batchMrp"));
    m_cost = field(loc("batchRowCost"), stored ? money(stored->costPrice) : QString(), editable, dec, this);
    m_cost->setObjectName(QStringLiteral("batchCost"));
    m_selling = field(loc("batchRowSelling"), stored ? money(stored->sellingPrice) : QString(), editable, dec, this);
    m_selling->setObjectName(QStringLiteral("batchSelling"));
    m_notes = field(loc("batchRowNotes"), stored ? stored->notes.value_or(QString()) : QString(), editable,
                    CommonTextField::KeyboardType::text, this);

    auto* numberBox = new QWidget(this);
    auto* nb = new QHBoxLayout(numberBox);
    nb->setContentsMargins(0, 0, 0, 0);
    nb->addWidget(m_number, 1);
    if (layout == Layout::narrow) {
        // Two columns for a phone: number and remove, then quantity and the dates, prices, notes.
        // Boxes and buttons are touch-sized, and the buttons stand level with the number's box.
        for (auto* edit : findChildren<QLineEdit*>())
            edit->setMinimumHeight(48);
        m_quick->setMinimumHeight(48);
        remove->setFixedSize(48, 48);
        // Without the right to remove, the button's place stays empty so the rows line up.
        QSizePolicy keep = remove->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        remove->setSizePolicy(keep);
        // The top margin moves the widget down to where the number's box starts, and the stretch
        // below takes the spare height so the widget stays at the top.
        auto besideNumberBox = [this](QWidget* w) {
            auto* column = new QVBoxLayout;
            column->setContentsMargins(0, m_number->boxTop(), 0, 0);
            column->addWidget(w);
            column->addStretch(1);
            return column;
        };
        if (m_auto) {
            m_auto->setMinimumSize(48, 48);
            nb->addLayout(besideNumberBox(m_auto));
        }
        // Three columns: 0 and 1 share the width, and 2 is as wide as the remove button needs.
        // Fields on the right span columns 1 and 2 so that they end level with that button.
        grid->addWidget(numberBox, 0, 0, 1, 2);
        grid->addLayout(besideNumberBox(remove), 0, 2);
        grid->addWidget(m_quantity, 1, 0);
        grid->addWidget(m_mfgField, 1, 1, 1, 2);
        grid->addWidget(m_expiryField, 2, 0);
        grid->addWidget(m_quick, 2, 1, 1, 2, Qt::AlignBottom);
        grid->addWidget(m_mrp, 3, 0);
        grid->addWidget(m_cost, 3, 1, 1, 2);
        grid->addWidget(m_selling, 4, 0);
        grid->addWidget(m_notes, 5, 0, 1, 3);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // The wide layout below must not run as well, or it would place the same widgets a second
        // time.
        return;
    }
    if (m_auto)
        nb->addWidget(m_auto, 0, Qt::AlignVCenter);
    // The number takes two columns because its box shares the space with Auto. Six columns share
    // the width equally; column 6 is left out of the loop so that it stays as narrow as the remove
    // button.
    grid->addWidget(numberBox, 0, 0, 1, 2);
    grid->addWidget(m_mfgField, 0, 2);
    grid->addWidget(m_expiryField, 0, 3);
    grid->addWidget(m_quick, 0, 4, Qt::AlignBottom);
    grid->addWidget(m_quantity, 0, 5);
    grid->addWidget(remove, 0, 6, Qt::AlignVCenter);
    grid->addWidget(m_mrp, 1, 0);
    grid->addWidget(m_cost, 1, 1);
    grid->addWidget(m_selling, 1, 2);
    grid->addWidget(m_notes, 1, 3, 1, 3);
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, 1);
}

// Sets members and fields together. The arguments are moved from, so the fields are given the
// members. An empty date clears the earlier one.
void ItemBatchRow::setDates(std::optional<QDateTime> mfg, std::optional<QDateTime> expiry)
{
    m_mfg = std::move(mfg);
    m_expiry = std::move(expiry);
    m_mfgField->setSelectedDate(m_mfg);
    m_expiryField->setSelectedDate(m_expiry);
}

// Trimmed, so a number of spaces alone comes back empty. input() passes the number on untrimmed.
QString ItemBatchRow::batchNumber() const { return m_number->text().trimmed(); }

// Amounts go out as text, without parsing. The warehouse is the row's current one, which
// setWarehouseId() may have changed since the batch was stored.
ItemFormBatchInput ItemBatchRow::input() const
{
    ItemFormBatchInput in;
    in.stored = m_original;
    in.warehouseId = m_warehouseId;
    in.number = m_number->text();
    in.quantity = m_quantity->text();
    in.mrp = m_mrp->text();
    in.cost = m_cost->text();
    in.selling = m_selling->text();
    in.notes = m_notes->text();
    in.mfg = m_mfg;
    in.expiry = m_expiry;
    return in;
}

// Asks for the date checks first, so with several faults in a row a date fault is the one told.
std::optional<QString> ItemBatchRow::check() const
{
    if (auto e = ItemFormState::checkBatch(input(), ItemFormState::BatchOrder::datesFirst))
        return e->first;
    return std::nullopt;
}

// Runs no check of its own; call check() first if the row has to be valid.
BatchModel ItemBatchRow::toBatch(const std::optional<QString>& newRowWarehouse) const
{
    return ItemFormState::batchModel(input(), newRowWarehouse);
}

// Parts without a case here give null, so the caller has to test the result.
CommonTextField* ItemBatchRow::fieldFor(ItemFormBatchInput::Part part) const
{
    using Part = ItemFormBatchInput::Part;
    switch (part) {
    case Part::number:
        return m_number;
    case Part::quantity:
        return m_quantity;
    case Part::mrp:
        return m_mrp;
    case Part::cost:
        return m_cost;
    case Part::selling:
        return m_selling;
    default:
        return nullptr;
    }
}
