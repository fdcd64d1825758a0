#include "screens/items/unit_selection_screen_desktop.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        else if (QLayout* l = it->layout())
            clearLayout(l);
        delete it;
    }
}

QLabel* bold(const QString& text)
{
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString text(const std::optional<QString>& v) { return v.value_or(QString()); }

} // namespace

UnitSelectionScreenDesktop::UnitSelectionScreenDesktop(UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                       std::shared_ptr<UnitConversationCubit> conversions, QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(given))
    , m_units(std::move(units))
    , m_conversions(std::move(conversions))
{
    setObjectName(QStringLiteral("unitSelectionScreen"));
    if (m_c.secondaryUnitId && m_c.secondaryUnitId->isEmpty())
        m_c.secondaryUnitId.reset();
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop initState"));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 12, 20, 16);
    col->setSpacing(12);
    auto* header = new QHBoxLayout();
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("unitSelectionBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { closeInvDialog(this); });
    header->addWidget(back);
    header->addWidget(invTitle(loc("itemsSelectUnits"), 14, AppColors::primaryBlue, this), 1);
    col->addLayout(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);

    auto* unitCard = new QFrame(this);
    unitCard->setObjectName(QStringLiteral("unitCard"));
    unitCard->setStyleSheet(QStringLiteral("#unitCard { background: #F5F8FF; border-radius: 8px; }"));
    auto* cardCol = new QVBoxLayout(unitCard);
    auto addRow = [&](InvIcon icon, IdPickList*& pick, QWidget*& status, const QString& label, bool primary) {
        auto* row = new QHBoxLayout();
        auto* ic = new QLabel(unitCard);
        ic->setPixmap(invIcon(icon, AppColors::primaryBlue, 22).pixmap(22, 22));
        row->addWidget(ic);
        pick = new IdPickList(label, QString(), [this, primary](std::optional<QString> id) {
            primary ? onPrimary(id) : onSecondary(id);
        }, true, {}, unitCard);
        pick->setObjectName(primary ? QStringLiteral("primaryUnitPick") : QStringLiteral("secondaryUnitPick"));
        row->addWidget(pick, 1);
        status = new QWidget(unitCard);
        status->setLayout(new QHBoxLayout);
        status->layout()->setContentsMargins(0, 0, 0, 0);
        row->addWidget(status, 1);
        cardCol->addLayout(row);
    };
    addRow(InvIcon::ruler, m_primary, m_primaryStatus, loc("itemsPrimaryUnitRequired"), true);
    addRow(InvIcon::swap, m_secondary, m_secondaryStatus, loc("itemsSecondaryUnitOptional"), false);
    col->addWidget(unitCard);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("conversionCard"));
    auto* convCol = new QVBoxLayout(m_card);
    auto* convHead = new QHBoxLayout();
    auto* sync = new QLabel(m_card);
    sync->setPixmap(invIcon(InvIcon::swap, AppColors::primaryBlue, 20).pixmap(20, 20));
    convHead->addWidget(sync);
    convHead->addWidget(bold(loc("conversionRateSection")), 1);
    convCol->addLayout(convHead);
    auto* scroll = new QScrollArea(m_card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listHost = new QWidget(scroll);
    m_list = new QVBoxLayout(listHost);
    m_list->setAlignment(Qt::AlignTop);
    scroll->setWidget(listHost);
    convCol->addWidget(scroll, 1);
    col->addWidget(m_card, 1);
    // Without the conversion card the free height goes below the units, not around the title.
    col->addStretch(1);
    m_freeSpace = col->count() - 1;
    m_column = col;

    auto* rule2 = new QFrame(this);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule2);
    auto* buttons = new QHBoxLayout();
    m_delete = new QPushButton(loc("delete"), this);
    m_delete->setObjectName(QStringLiteral("unitSelectionDelete"));
    m_delete->setMinimumHeight(44);
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background: #D32F2F; color: white; border-radius: 6px; font-weight: bold; }"));
    m_save = new QPushButton(loc("save"), this);
    m_save->setObjectName(QStringLiteral("unitSelectionSave"));
    m_save->setMinimumHeight(44);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: #2257BF; color: white; border-radius: 6px; font-weight: bold; }"
                                         "QPushButton:disabled { background: #B0BEDA; }"));
    buttons->addWidget(m_delete, 1);
    buttons->addWidget(m_save, 1);
    m_delete->setVisible(choiceOffersDelete(m_c));
    col->addLayout(buttons);
    connect(m_delete, &QPushButton::clicked, this, [this] { closeInvDialog(this, clearingMap()); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!canSave())
            return;
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onPressed result:") + QVariant(result()).toString());
        closeInvDialog(this, result());
    });

    connect(m_units.get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_conversions.get(), &CubitBase::changed, this, [this] { renderConversions(); });
    setMinimumHeight(480);
    render();
}

UnitSelectionScreenDesktop::~UnitSelectionScreenDesktop()
{
    if (m_conversions) {
        QObject::disconnect(m_conversions.get(), nullptr, this, nullptr);
        m_conversions->reset();
    }
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop dispose"));
}

QCoro::Task<std::optional<QVariantMap>> UnitSelectionScreenDesktop::open(QWidget* context, UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                                        std::shared_ptr<UnitConversationCubit> conversions)
{
    auto* screen = new UnitSelectionScreenDesktop(std::move(given), std::move(units), std::move(conversions));
    screen->setMinimumWidth(760);
    const QVariant v = co_await showInvDialog(context, screen, 800);
    if (v.typeId() == QMetaType::QVariantMap)
        co_return v.toMap();
    co_return std::nullopt;
}

bool UnitSelectionScreenDesktop::choiceOffersDelete(const UnitChoice& given)
{
    return given.primaryUnitId && !given.primaryUnitId->isEmpty();
}

QString UnitSelectionScreenDesktop::unitName(const QString& id) const
{
    if (const auto* loaded = std::get_if<UnitLoaded>(&m_units->state()))
        for (const auto& u : loaded->units)
            if (u.id && *u.id == id)
                return u.name;
    return QString();
}

void UnitSelectionScreenDesktop::render()
{
    const auto& st = m_units->state();
    const auto* loaded = std::get_if<UnitLoaded>(&st);
    for (auto [pick, status] : {std::pair{m_primary, m_primaryStatus}, std::pair{m_secondary, m_secondaryStatus}}) {
        clearLayout(status->layout());
        pick->setVisible(loaded != nullptr);
        status->setVisible(loaded == nullptr);
        if (std::holds_alternative<UnitLoading>(st))
            status->layout()->addWidget(new CircularProgressIndicator(status, 22));
        else if (const auto* f = std::get_if<UnitFailure>(&st)) {
            Q_UNUSED(f);
            auto* e = new QLabel(QStringLiteral("Error"), status);
            e->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            status->layout()->addWidget(e);
        }
    }
    // Asked after both lists are drawn: the holder answers at once, and its answer draws again
    // (asked inside the loop, the second list was drawn from the state before the answer).
    if (std::holds_alternative<UnitInitial>(st)) {
        m_units->getUnits();
        return;
    }
    if (loaded) {
        std::vector<IdPickList::Entry> entries;
        for (const auto& u : loaded->units)
            if (u.id)
                entries.push_back({*u.id, u.name});
        m_primary->setEntries(entries, m_c.primaryUnitId);
        m_secondary->setEntries(entries, m_c.secondaryUnitId);
    }
    renderConversions();
}

void UnitSelectionScreenDesktop::renderConversions()
{
    const bool both = m_c.primaryUnitId && !m_c.primaryUnitId->isEmpty() && m_c.secondaryUnitId;
    m_card->setVisible(both);
    m_column->setStretch(m_freeSpace, both ? 0 : 1);
    clearLayout(m_list);
    m_rate = nullptr;
    if (both) {
        const auto& st = m_conversions->state();
        if (std::holds_alternative<UnitConversationInitial>(st)) {
            m_conversions->loadConversations(*m_c.primaryUnitId, *m_c.secondaryUnitId);
        } else if (std::holds_alternative<UnitConversationLoading>(st)) {
            m_list->addWidget(new CircularProgressIndicator(nullptr, 24), 0, Qt::AlignCenter);
        } else if (const auto* e = std::get_if<UnitConversationError>(&st)) {
            auto* l = new QLabel(QStringLiteral("Error: ") + e->message);
            l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            m_list->addWidget(l);
        } else if (const auto* loaded = std::get_if<UnitConversationLoaded>(&st)) {
            auto* group = new QButtonGroup(m_list);
            const QString pName = unitName(*m_c.primaryUnitId);
            const QString sName = unitName(*m_c.secondaryUnitId);
            auto addRow = [&](bool typed, const UnitConversationModel* conv) {
                auto* row = new QWidget;
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 2, 0, 2);
                auto* radio = new QRadioButton(row);
                radio->setObjectName(typed ? QStringLiteral("typedRateRadio") : QStringLiteral("storedRateRadio"));
                radio->setChecked(typed ? !m_c.conversionId || m_c.conversionId->isEmpty() : m_c.conversionId == conv->id);
                group->addButton(radio);
                h->addWidget(radio);
                h->addWidget(new QLabel(QStringLiteral("1")));
                h->addWidget(bold(pName));
                h->addWidget(new QLabel(QStringLiteral("=")));
                auto* field = new QLineEdit(row);
                field->setFixedWidth(110);
                field->setPlaceholderText(loc("itemsRate"));
                if (typed) {
                    field->setObjectName(QStringLiteral("typedRateField"));
                    const bool editable = radio->isChecked();
                    field->setReadOnly(!editable);
                    field->setEnabled(editable);
                    if (editable && m_c.rate)
                        field->setText(realText(*m_c.rate));
                    m_rate = field;
                    connect(field, &QLineEdit::textEdited, this, [this](const QString& t) {
                        m_c.rate = readDecimal(t);
                        m_save->setEnabled(canSave());
                    });
                    connect(radio, &QRadioButton::clicked, this, [this] {
                        m_c.conversionId.reset();
                        renderConversions();
                    });
                } else {
                    field->setReadOnly(true);
                    field->setText(realText(conv->conversationRate));
                    const QString id = conv->id;
                    const double rate = conv->conversationRate;
                    connect(radio, &QRadioButton::clicked, this, [this, id, rate] {
                        m_c.conversionId = id;
                        m_c.rate = rate;
                        renderConversions();
                    });
                }
                h->addWidget(field);
                h->addWidget(bold(sName));
                h->addStretch(1);
                m_list->addWidget(row);
            };
            addRow(true, nullptr);
            for (const auto& c : loaded->conversions)
                if (c.primaryUnitId == *m_c.primaryUnitId && c.secondaryUnitId == *m_c.secondaryUnitId)
                    addRow(false, &c);
        }
    }
    m_save->setEnabled(canSave());
}

void UnitSelectionScreenDesktop::onPrimary(std::optional<QString> id)
{
    m_c.primaryUnitId = id;
    m_primary->setSelectedItem(id);
    m_c.primaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onChanged primary unit selected:") + text(m_c.primaryUnitName));
    m_c.secondaryUnitId.reset();
    m_c.secondaryUnitName.reset();
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
    m_secondary->setSelectedItem(std::nullopt);
    renderConversions();
}

void UnitSelectionScreenDesktop::onSecondary(std::optional<QString> id)
{
    m_c.secondaryUnitId = id;
    m_secondary->setSelectedItem(id);
    m_c.secondaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onChanged secondary unit selected:") + text(m_c.secondaryUnitName));
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
    renderConversions();
}

bool UnitSelectionScreenDesktop::canSave() const { return choiceCanSave(m_c); }

bool UnitSelectionScreenDesktop::choiceCanSave(const UnitChoice& c)
{
    if (!c.primaryUnitId || c.primaryUnitId->isEmpty())
        return false;
    if (c.secondaryUnitId && (!c.rate || *c.rate == 0))
        return false;
    return true;
}

QVariantMap UnitSelectionScreenDesktop::result() const { return resultOf(m_c); }

QVariantMap UnitSelectionScreenDesktop::resultOf(const UnitChoice& c)
{
    auto opt = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    QVariantMap m;
    m.insert(QStringLiteral("primaryUnitId"), c.primaryUnitId.value_or(QString()));
    m.insert(QStringLiteral("secondaryUnitId"), opt(c.secondaryUnitId));
    m.insert(QStringLiteral("primaryUnitName"), opt(c.primaryUnitName));
    m.insert(QStringLiteral("secondaryUnitName"), opt(c.secondaryUnitName));
    m.insert(QStringLiteral("rate"), c.rate ? QVariant(*c.rate) : QVariant());
    m.insert(QStringLiteral("conversionId"), opt(c.conversionId));
    return m;
}

QVariantMap UnitSelectionScreenDesktop::clearingMap()
{
    QVariantMap m;
    for (const char* k : {"primaryUnitId", "secondaryUnitId", "primaryUnitName", "secondaryUnitName", "conversionId"})
        m.insert(QString::fromLatin1(k), QString());
    m.insert(QStringLiteral("rate"), 0);
    return m;
}
