#include "widgets/line_items/prefix_text_field.h"

#include "generated/app_localizations.h"

#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/styled_frame.h"

#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

PrefixTextField::PrefixTextField(Options options, QLineEdit* edit, QWidget* parent, std::unique_ptr<PrefixSettingsCubit> cubit)
    : QWidget(parent)
    , m_o(std::move(options))
    , m_edit(edit)
    , m_cubit(std::move(cubit))
    , m_selected(m_o.selectedPrefixId.value_or(QStringLiteral("NONE")))
{
    setObjectName(QStringLiteral("prefixTextField"));
    auto* v = bareLayout<QVBoxLayout>(this, 2);
    if (!m_o.label.isEmpty()) {
        auto* label = new QLabel(m_o.label, this);
        label->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:12px;"));
        v->addWidget(label);
    }
    auto* box = styledFrame(this, QStringLiteral("prefixBox"),
                            QStringLiteral("#prefixBox{background:white;border:1px solid #E3E8F0;border-radius:6px;}"));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 6, 0);
    h->setSpacing(0);
    auto* prefixHost = m_prefixHost = new QWidget(box);
    // At least 70 px, wider when a prefix (or "NONE") needs it, so the choice is never clipped.
    prefixHost->setFixedHeight(40);
    prefixHost->setMinimumWidth(70);
    // The number beside it gives way in a narrow column (a 360 px phone), never the choice.
    prefixHost->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    prefixHost->setObjectName(QStringLiteral("prefixHost"));
    prefixHost->setStyleSheet(QStringLiteral("#prefixHost{border-right:1px solid #E3E8F0;}"));
    auto* ph = new QHBoxLayout(prefixHost);
    ph->setContentsMargins(2, 0, 2, 0);
    m_combo = new QComboBox(prefixHost);
    m_combo->setObjectName(QStringLiteral("prefixCombo"));
    m_combo->setFrame(false);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_busy = new QProgressBar(prefixHost);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(4);
    m_busy->hide();
    ph->addWidget(m_combo);
    ph->addWidget(m_busy);
    h->addWidget(prefixHost);
    m_edit->setParent(box);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(m_o.hint);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{border:none;padding:0 6px;background:white;}"));
    m_edit->setMinimumHeight(38);
    // Room for a few figures is enough: in a narrow column the series choice keeps its width.
    m_edit->setMinimumWidth(44);
    h->addWidget(m_edit, 1);
    v->addWidget(box);
    connect(m_combo, &QComboBox::activated, this, [this](int i) { choose(i); });
    if (!m_cubit && getIt().isRegistered<PrefixSettingsCubit>())
        m_cubit = getIt().create<PrefixSettingsCubit>();
    if (m_cubit) {
        connect(m_cubit.get(), &CubitBase::changed, this, [this] {
            if (const auto* loaded = std::get_if<PrefixSettingsLoaded>(&m_cubit->state())) {
                m_settings = loaded->prefixList;
                updateDropdownItems();
            }
        });
    }
    loadPrefixSettings();
}

void PrefixTextField::setBoxHeight(int height)
{
    // The box's 1 px frame stands around the series choice and the number.
    const int inner = height - 2;
    m_prefixHost->setFixedHeight(inner);
    m_edit->setFixedHeight(inner);
}

PrefixTextField::~PrefixTextField()
{
    if (m_cubit)
        m_cubit->close();
    // The number field is the owner's.
    if (m_edit)
        m_edit->setParent(nullptr);
}

QCoro::Task<void> PrefixTextField::loadPrefixSettings()
{
    if (!m_cubit)
        co_return;
    QPointer<PrefixTextField> self(this);
    m_loading = true;
    m_combo->hide();
    m_busy->show();
    try {
        co_await m_cubit->getPrefixSettings();
    } catch (const std::exception& e) {
        qDebug().noquote() << "Error loading prefix settings:" << e.what();
    }
    if (!self)
        co_return;
    m_loading = false;
    m_busy->hide();
    m_combo->show();
}

void PrefixTextField::updateDropdownItems()
{
    std::vector<Entry> entries;
    entries.push_back({QStringLiteral("NONE"), loc("prefixNone")});
    std::set<QString> taken{QStringLiteral("NONE")};
    for (const auto& s : m_settings) {
        if (s.type != m_o.prefixType || !s.id || taken.count(*s.id))
            continue;
        taken.insert(*s.id);
        entries.push_back({*s.id, s.prefix});
    }
    entries.push_back({std::nullopt, loc("prefixAddNew")});
    m_entries = std::move(entries);
    if (m_selected && !taken.count(*m_selected))
        m_selected = QStringLiteral("NONE");
    showEntries();
}

void PrefixTextField::showEntries()
{
    m_showing = true;
    m_combo->clear();
    int current = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        m_combo->addItem(e.text);
        if (e.value == QStringLiteral("NONE"))
            m_combo->setItemData(int(i), QColor(0x8F9BB3), Qt::ForegroundRole);
        if (!e.value)
            m_combo->setItemData(int(i), AppColors::primaryBlue, Qt::ForegroundRole);
        if (e.value && e.value == m_selected)
            current = int(i);
    }
    m_combo->setCurrentIndex(current);
    m_showing = false;
    // The box is as wide as the longest series it can show needs in its own field (beside the
    // arrow), in the language on screen: "काही नाही" is not cut to fit a box measured for "NONE".
    // "Add New" shows only in the open list, which takes the width its rows need.
    int widest = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].value)
            widest = std::max(widest, m_combo->fontMetrics().horizontalAdvance(m_entries[i].text));
    QStyleOptionComboBox option;
    option.initFrom(m_combo);
    option.rect = QRect(0, 0, 400, std::max(m_combo->height(), 24));
    const int field = m_combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_combo).width();
    m_combo->setMinimumWidth(widest + (option.rect.width() - field) + 2);
}

void PrefixTextField::choose(int index)
{
    if (m_showing || index < 0 || index >= int(m_entries.size()))
        return;
    const Entry e = m_entries[size_t(index)];
    if (!e.value) {
        showEntries(); // the selection stays
        showAddPrefixDialog();
        return;
    }
    m_selected = e.value;
    showEntries();
    QString text = QStringLiteral("NONE");
    for (const auto& s : m_settings)
        if (s.id == e.value)
            text = s.prefix;
    if (m_o.onPrefixChanged)
        m_o.onPrefixChanged(*e.value);
    if (m_o.onPrefixTextChanged)
        m_o.onPrefixTextChanged(text);
}

std::optional<QString> PrefixTextField::acceptedPrefix(const QString& typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

void PrefixTextField::showAddPrefixDialog()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("addPrefixDialog"));
    dialog.setWindowTitle(loc("prefixAddTitle"));
    auto* v = new QVBoxLayout(&dialog);
    auto* title = new QLabel(loc("prefixAddTitle"), &dialog);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;"));
    v->addWidget(title);
    v->addWidget(new QLabel(loc("prefixAddPrompt"), &dialog));
    CommonTextField::Options o;
    o.maxLines = 1;
    o.autofocus = true;
    auto* field = new CommonTextField(loc("prefixLabel"), o, &dialog);
    field->setObjectName(QStringLiteral("addPrefixField"));
    v->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(loc("cancel"), &dialog);
    auto* add = new QPushButton(loc("prefixAdd"), &dialog);
    add->setObjectName(QStringLiteral("addPrefixAdd"));
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    v->addLayout(buttons);
    std::optional<QString> accepted;
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(add, &QPushButton::clicked, &dialog, [&] {
        accepted = acceptedPrefix(field->text());
        if (accepted)
            dialog.accept();
    });
    if (dialog.exec() == QDialog::Accepted && accepted && m_o.onAddPrefix)
        m_o.onAddPrefix(*accepted);
}

void PrefixTextField::setSelectedPrefixId(std::optional<QString> id)
{
    if (id == m_o.selectedPrefixId)
        return;
    m_o.selectedPrefixId = id;
    m_selected = id;
    showEntries();
}

void PrefixTextField::setPrefixType(qint64 type)
{
    if (type == m_o.prefixType)
        return;
    m_o.prefixType = type;
    loadPrefixSettings();
}
