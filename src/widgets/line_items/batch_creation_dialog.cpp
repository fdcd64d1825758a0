#include "widgets/line_items/batch_creation_dialog.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/required_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString qtyText(std::optional<double> v)
{
    return v ? amounts::fmtQty(*v) : QString();
}

QString moneyText(std::optional<double> v)
{
    return v ? amounts::editableAmount(*v) : QString();
}

// Digits and decimal points only; a text with two points is refused by the validators, not here.
CommonTextField::InputFormatter digitsAndPoint()
{
    return [](const QString& proposed) {
        static const QRegularExpression re(QStringLiteral("^[0-9.]*$"));
        return re.match(proposed).hasMatch();
    };
}

std::optional<QString> requiredPositive(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return loc("gridRequired");
    const auto v = amounts::readNumber(s);
    if (!v || *v <= 0)
        return loc("gridInvalidAmount");
    return std::nullopt;
}

std::optional<QString> requiredNonNegative(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return loc("gridRequired");
    const auto v = amounts::readNumber(s);
    if (!v || *v < 0)
        return loc("gridInvalidAmount");
    return std::nullopt;
}

std::optional<QString> optionalNonNegative(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const auto v = amounts::readNumber(s);
    if (!v || *v < 0)
        return loc("gridInvalidAmount");
    return std::nullopt;
}

std::optional<double> optionalNumber(const QString& t)
{
    return t.trimmed().isEmpty() ? std::nullopt : amounts::readNumber(t);
}

} // namespace

const std::vector<std::pair<QString, int>>& BatchCreationDialog::quickChoices()
{
    static const std::vector<std::pair<QString, int>> c = {
        {QString(), 0}, {QStringLiteral("1 day"), 1}, {QStringLiteral("4 days"), 4}, {QStringLiteral("7 days"), 7},
        {QStringLiteral("30 days"), 30}, {QStringLiteral("60 days"), 60}, {QStringLiteral("90 days"), 90},
        {QStringLiteral("6 months"), 180}, {QStringLiteral("1 year"), 365}, {QStringLiteral("2 years"), 730},
        {QStringLiteral("3 years"), 1095}, {QStringLiteral("4 years"), 1460}, {QStringLiteral("5 years"), 1825},
    };
    return c;
}

int BatchCreationDialog::daysDifference(const std::optional<QDateTime>& base, const std::optional<QDateTime>& expiry)
{
    if (!expiry)
        return 0;
    const QDate from = base ? base->date() : QDate::currentDate();
    const qint64 days = from.daysTo(expiry->date());
    for (const auto& [label, n] : quickChoices())
        if (n != 0 && n == days)
            return n;
    return 0;
}

BatchCreationDialog::BatchCreationDialog(std::optional<double> initialQuantity, std::optional<double> initialCostPrice,
                                         std::optional<BatchModel> existingBatch, QWidget* parent)
    : QDialog(parent)
    , m_existing(std::move(existingBatch))
{
    setObjectName(QStringLiteral("batchCreationDialog"));
    setModal(true);
    setMaximumWidth(560);
    setMinimumWidth(480);
    setStyleSheet(QStringLiteral("QDialog{background:white;}"));
    if (m_existing) {
        m_mfg = m_existing->manufacturingDate;
        m_expiry = m_existing->expiryDate;
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(10);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("batchCreationTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#222B45;"));
    v->addWidget(m_title);

    auto field = [this](const char* labelKey, QString initial, std::function<std::optional<QString>(const QString&)> validator,
                        bool numeric, const char* name) {
        CommonTextField::Options o;
        o.initialValue = std::move(initial);
        o.validator = std::move(validator);
        o.maxLines = 1;
        if (numeric) {
            o.keyboardType = CommonTextField::KeyboardType::decimal;
            o.inputFormatters = {digitsAndPoint()};
        }
        auto* f = new CommonTextField(loc(labelKey), o, this);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    auto* numberButton = new QToolButton;
    numberButton->setObjectName(QStringLiteral("batchAutoNumber"));
    numberButton->setText(QStringLiteral("⟳"));
    numberButton->setToolTip(loc("gridAutoGenerateBatchNumber"));
    numberButton->setAutoRaise(true);
    {
        CommonTextField::Options o;
        o.initialValue = m_existing ? m_existing->batchNumber : QString();
        o.validator = required_field::notBlank([] { return loc("gridRequired"); });
        o.maxLines = 1;
        o.suffixIcon = numberButton;
        o.autofocus = true;
        m_batchNumber = new CommonTextField(loc("gridBatchNumber"), o, this);
        m_batchNumber->setObjectName(QStringLiteral("batchNumberField"));
    }
    connect(numberButton, &QToolButton::clicked, this, [this] { m_batchNumber->setText(BatchNumberGenerator::generate()); });
    v->addWidget(m_batchNumber);

    m_qty = field("gridQuantity", m_existing ? qtyText(m_existing->quantity) : qtyText(initialQuantity), requiredPositive, true, "batchQtyField");
    const std::optional<double> cost = m_existing && m_existing->costPrice ? m_existing->costPrice : initialCostPrice;
    m_cost = field("gridCostPrice", moneyText(cost), optionalNonNegative, true, "batchCostField");
    m_mrp = field("gridMrp", m_existing ? moneyText(m_existing->mrp) : QString(), requiredNonNegative, true, "batchMrpField");
    m_selling = field("gridSellingPrice", m_existing ? moneyText(m_existing->sellingPrice) : QString(), requiredNonNegative, true,
                      "batchSellingField");
    auto* pair1 = new QHBoxLayout;
    pair1->addWidget(m_qty);
    pair1->addWidget(m_cost);
    v->addLayout(pair1);
    auto* pair2 = new QHBoxLayout;
    pair2->addWidget(m_mrp);
    pair2->addWidget(m_selling);
    v->addLayout(pair2);

    CommonDatePickerField::Options mo;
    mo.selectedDate = m_mfg;
    mo.label = loc("gridManufacturingDate");
    mo.firstDate = QDate(2000, 1, 1);
    mo.lastDate = QDate(2100, 1, 1);
    mo.onDateSelected = [this](const QDateTime& d) { setManufacturingDate(d); };
    mo.validator = [](const std::optional<QDateTime>& d) -> std::optional<QString> {
        if (!d)
            return loc("gridRequired");
        return std::nullopt;
    };
    m_mfgField = new CommonDatePickerField(mo, this);
    m_mfgField->setObjectName(QStringLiteral("batchMfgField"));
    v->addWidget(m_mfgField);

    auto* expiryRow = new QHBoxLayout;
    CommonDatePickerField::Options eo;
    eo.selectedDate = m_expiry;
    eo.label = loc("gridExpiryDate") + QStringLiteral(" (Manual)");
    eo.firstDate = QDate(2000, 1, 1);
    eo.lastDate = QDate(2100, 1, 1);
    eo.onDateSelected = [this](const QDateTime& d) { setExpiryDate(d); };
    m_expiryField = new CommonDatePickerField(eo, this);
    m_expiryField->setObjectName(QStringLiteral("batchExpiryField"));
    m_quick = new QComboBox(this);
    m_quick->setObjectName(QStringLiteral("batchQuickExpiry"));
    for (const auto& [label, days] : quickChoices())
        m_quick->addItem(days == 0 ? loc("gridSelectDate") : label, days);
    m_quick->setToolTip(loc("gridExpiryDate") + QStringLiteral(" (Quick Select)"));
    connect(m_quick, &QComboBox::activated, this, [this](int i) {
        if (!m_syncing)
            chooseQuickExpiry(m_quick->itemData(i).toInt());
    });
    auto* quickBox = new QVBoxLayout;
    auto* quickLabel = new QLabel(loc("gridExpiryDate") + QStringLiteral(" (Quick Select)"), this);
    quickLabel->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:12px;"));
    quickBox->addWidget(quickLabel);
    quickBox->addWidget(m_quick);
    expiryRow->addWidget(m_expiryField, 1);
    expiryRow->addLayout(quickBox, 1);
    v->addLayout(expiryRow);
    m_expiryMessage = new QLabel(this);
    m_expiryMessage->setObjectName(QStringLiteral("batchExpiryMessage"));
    m_expiryMessage->setStyleSheet(QStringLiteral("color:#D32F2F;font-size:11px;"));
    m_expiryMessage->hide();
    v->addWidget(m_expiryMessage);

    {
        CommonTextField::Options o;
        o.initialValue = m_existing ? m_existing->notes.value_or(QString()) : QString();
        o.maxLines = 2;
        o.keyboardType = CommonTextField::KeyboardType::multiline;
        m_notes = new CommonTextField(loc("gridNotes"), o, this);
        m_notes->setObjectName(QStringLiteral("batchNotesField"));
        // The notes keep their height; room left in a taller sheet goes above the buttons, not
        // between the label and its box.
        m_notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        v->addWidget(m_notes);
        v->addStretch(1);
    }

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(loc("gridCancel"), this);
    cancel->setObjectName(QStringLiteral("batchCreationCancel"));
    auto* save = new QPushButton(loc("gridSave"), this);
    save->setObjectName(QStringLiteral("batchCreationSave"));
    save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:4px;padding:8px;}").arg(AppColors::primaryBlue.name()));
    cancel->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #E3E8F0;border-radius:4px;padding:8px;background:white;}"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(save, 1);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] { onConfirm(); });
    m_title->setText(QStringLiteral("⊞  ") + loc(m_existing ? "gridEditBatch" : "gridCreateBatch"));
    setWindowTitle(loc(m_existing ? "gridEditBatch" : "gridCreateBatch"));
    syncQuickChoice();
}

std::optional<BatchModel> BatchCreationDialog::run(QWidget* parent, std::optional<double> initialQuantity,
                                                   std::optional<double> initialCostPrice, std::optional<BatchModel> existingBatch)
{
    BatchCreationDialog dialog(initialQuantity, initialCostPrice, std::move(existingBatch), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

std::optional<QString> BatchCreationDialog::expiryError() const
{
    if (!m_expiry)
        return loc("gridRequired");
    if (m_mfg && *m_expiry <= *m_mfg)
        return loc("gridExpiryAfterManufacturing");
    return std::nullopt;
}

void BatchCreationDialog::setManufacturingDate(std::optional<QDateTime> date)
{
    m_mfg = std::move(date);
    m_mfgField->setSelectedDate(m_mfg);
    m_mfgField->validate();
    syncQuickChoice();
    if (m_expiry) {
        const auto e = expiryError();
        m_expiryMessage->setText(e.value_or(QString()));
        m_expiryMessage->setVisible(e.has_value());
    }
}

void BatchCreationDialog::setExpiryDate(std::optional<QDateTime> date)
{
    m_expiry = std::move(date);
    m_expiryField->setSelectedDate(m_expiry);
    syncQuickChoice();
    const auto e = expiryError();
    m_expiryMessage->setText(e.value_or(QString()));
    m_expiryMessage->setVisible(e.has_value());
}

void BatchCreationDialog::chooseQuickExpiry(int days)
{
    if (days == 0)
        return;
    const QDateTime base = m_mfg.value_or(QDateTime::currentDateTime());
    setExpiryDate(base.addSecs(qint64(days) * 24 * 3600));
}

void BatchCreationDialog::syncQuickChoice()
{
    m_syncing = true;
    const int days = daysDifference(m_mfg, m_expiry);
    m_quick->setCurrentIndex(std::max(0, m_quick->findData(days)));
    m_syncing = false;
}

bool BatchCreationDialog::onConfirm()
{
    bool ok = CommonTextField::validateAll(this);
    ok = m_mfgField->validate() && ok;
    const auto e = expiryError();
    m_expiryMessage->setText(e.value_or(QString()));
    m_expiryMessage->setVisible(e.has_value());
    if (!ok || e)
        return false;
    BatchModel::NewBatch n;
    n.batchNumber = m_batchNumber->text().trimmed();
    n.quantity = amounts::parseAmount(m_qty->text());
    n.mrp = optionalNumber(m_mrp->text());
    n.costPrice = optionalNumber(m_cost->text());
    n.sellingPrice = optionalNumber(m_selling->text());
    const QString notes = m_notes->text().trimmed();
    if (!notes.isEmpty())
        n.notes = notes;
    n.manufacturingDate = m_mfg;
    n.expiryDate = m_expiry;
    if (m_existing) {
        n.companyId = m_existing->companyId;
        n.itemId = m_existing->itemId;
        n.warehouseId = m_existing->warehouseId;
    }
    BatchModel b = BatchModel::create(n);
    if (m_existing) {
        BatchModel::Patch p;
        p.id = m_existing->id;
        b = b.copyWith(p);
    }
    m_result = b;
    accept();
    return true;
}

