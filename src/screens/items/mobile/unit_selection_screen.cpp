#include "screens/items/mobile/unit_selection_screen.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"

#include <QCoro/QCoroSignal>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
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

class UnitPageResult : public QObject {
    Q_OBJECT
public:
    void finish(const QVariant& value)
    {
        if (m_done)
            return;
        m_done = true;
        emit finished(value);
    }
signals:
    void finished(const QVariant& value);

private:
    bool m_done = false;
};

} // namespace

UnitSelectionScreen::UnitSelectionScreen(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions,
                                         QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(given))
    , m_units(std::move(units))
    , m_conversions(std::move(conversions))
{
    setObjectName(QStringLiteral("unitSelectionScreenMobile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#unitSelectionScreenMobile { background: #F6F8FA; }"));
    if (m_c.secondaryUnitId && m_c.secondaryUnitId->isEmpty())
        m_c.secondaryUnitId.reset();
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreen initState"));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new InternalPageAppBar(loc("itemsSelectUnits"), {}, true, std::nullopt, this));
    auto* inner = new QVBoxLayout();
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(12);
    col->addLayout(inner, 1);

    auto* unitCard = new QFrame(this);
    unitCard->setObjectName(QStringLiteral("unitCard"));
    unitCard->setStyleSheet(QStringLiteral("#unitCard { background: white; border-radius: 12px; }"));
    auto* cardCol = new QVBoxLayout(unitCard);
    auto addRow = [&](InvIcon icon, MobileIdPickList*& pick, QWidget*& status, const QString& label, bool primary) {
        auto* row = new QHBoxLayout();
        auto* ic = new QLabel(unitCard);
        ic->setPixmap(invIcon(icon, AppColors::primaryBlue, 22).pixmap(22, 22));
        row->addWidget(ic, 0, Qt::AlignVCenter);
        pick = new MobileIdPickList(label, QString(), [this, primary](std::optional<QString> id) { primary ? onPrimary(id) : onSecondary(id); },
                                    unitCard);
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
    inner->addWidget(unitCard);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("conversionCard"));
    m_card->setStyleSheet(QStringLiteral("#conversionCard { background: white; border-radius: 12px; }"));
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
    inner->addWidget(m_card, 1);
    inner->addStretch(0);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("unitButtons"));
    bar->setStyleSheet(QStringLiteral("#unitButtons { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 10, 12, 10);
    m_delete = new QPushButton(loc("delete"), bar);
    m_delete->setObjectName(QStringLiteral("unitSelectionDelete"));
    m_delete->setMinimumHeight(48);
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background: #D32F2F; color: white; border-radius: 8px; font-weight: bold; }"));
    m_save = new QPushButton(loc("save"), bar);
    m_save->setObjectName(QStringLiteral("unitSelectionSave"));
    m_save->setMinimumHeight(48);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: #2257BF; color: white; border-radius: 8px; font-weight: bold; }"
                                         "QPushButton:disabled { background: #B0BEDA; }"));
    buttons->addWidget(m_delete, 1);
    m_delete->setVisible(UnitSelectionScreenDesktop::choiceOffersDelete(m_c));
    buttons->addWidget(m_save, 1);
    col->addWidget(bar);
    connect(m_delete, &QPushButton::clicked, this, [this] { finish(UnitSelectionScreenDesktop::clearingMap()); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (canSave())
            finish(UnitSelectionScreenDesktop::resultOf(m_c));
    });

    connect(m_units.get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_conversions.get(), &CubitBase::changed, this, [this] { renderConversions(); });
    render();
}

UnitSelectionScreen::~UnitSelectionScreen()
{
    if (m_conversions) {
        QObject::disconnect(m_conversions.get(), nullptr, this, nullptr);
        m_conversions->reset();
    }
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreen dispose"));
}

QCoro::Task<std::optional<QVariantMap>> UnitSelectionScreen::open(QWidget* context, UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                                 std::shared_ptr<UnitConversationCubit> conversions)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        co_return std::nullopt;
    auto* page = new UnitSelectionScreen(std::move(given), std::move(units), std::move(conversions));
    auto* result = new UnitPageResult;
    QPointer<UnitPageResult> guard(result);
    QObject::connect(page, &QObject::destroyed, result, [result] { result->finish(QVariant()); });
    PageRoute route;
    route.page = page;
    route.onPopped = [guard](const QVariant& value) {
        if (guard)
            guard->finish(value);
    };
    nav->push(route);
    const QVariant v = co_await qCoro(result, &UnitPageResult::finished);
    result->deleteLater();
    if (v.typeId() == QMetaType::QVariantMap)
        co_return v.toMap();
    co_return std::nullopt;
}

void UnitSelectionScreen::finish(const QVariant& result)
{
    if (Navigator* nav = Navigator::of(this); nav && nav->currentPage() == this)
        nav->pop(result);
}

QString UnitSelectionScreen::unitName(const QString& id) const
{
    if (const auto* loaded = std::get_if<UnitLoaded>(&m_units->state()))
        for (const auto& u : loaded->units)
            if (u.id && *u.id == id)
                return u.name;
    return QString();
}

void UnitSelectionScreen::render()
{
    const auto& st = m_units->state();
    const auto* loaded = std::get_if<UnitLoaded>(&st);
    for (auto [pick, status] : {std::pair{m_primary, m_primaryStatus}, std::pair{m_secondary, m_secondaryStatus}}) {
        clearLayout(status->layout());
        pick->setVisible(loaded != nullptr);
        status->setVisible(loaded == nullptr);
        if (std::holds_alternative<UnitLoading>(st)) {
            status->layout()->addWidget(new CircularProgressIndicator(status, 22));
        } else if (std::holds_alternative<UnitFailure>(st)) {
            auto* e = new QLabel(loc("error"), status);
            e->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            status->layout()->addWidget(e);
        }
    }
    // Asked after both lists are drawn: the holder answers at once, and its answer draws again.
    if (std::holds_alternative<UnitInitial>(st)) {
        m_units->getUnits();
        return;
    }
    if (loaded) {
        std::vector<MobileIdPickList::Entry> entries;
        for (const auto& u : loaded->units)
            if (u.id)
                entries.push_back({*u.id, u.name});
        m_primary->setEntries(entries, m_c.primaryUnitId);
        m_secondary->setEntries(entries, m_c.secondaryUnitId);
    }
    renderConversions();
}

void UnitSelectionScreen::renderConversions()
{
    const bool both = m_c.primaryUnitId && !m_c.primaryUnitId->isEmpty() && m_c.secondaryUnitId;
    m_card->setVisible(both);
    clearLayout(m_list);
    m_rate = nullptr;
    if (both) {
        const auto& st = m_conversions->state();
        if (std::holds_alternative<UnitConversationInitial>(st)) {
            m_conversions->loadConversations(*m_c.primaryUnitId, *m_c.secondaryUnitId);
        } else if (std::holds_alternative<UnitConversationLoading>(st)) {
            m_list->addWidget(new CircularProgressIndicator(nullptr, 24), 0, Qt::AlignCenter);
        } else if (const auto* e = std::get_if<UnitConversationError>(&st)) {
            auto* l = new QLabel(loc("error") + QStringLiteral(": ") + e->message);
            l->setWordWrap(true);
            l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            m_list->addWidget(l);
        } else if (const auto* loaded = std::get_if<UnitConversationLoaded>(&st)) {
            auto* group = new QButtonGroup(m_list);
            const QString pName = unitName(*m_c.primaryUnitId);
            const QString sName = unitName(*m_c.secondaryUnitId);
            auto addRow = [&](bool typed, const UnitConversationModel* conv) {
                auto* row = new QWidget;
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 4, 0, 4);
                auto* radio = new QRadioButton(row);
                radio->setObjectName(typed ? QStringLiteral("typedRateRadio") : QStringLiteral("storedRateRadio"));
                radio->setMinimumSize(32, 40);
                radio->setChecked(typed ? !m_c.conversionId || m_c.conversionId->isEmpty() : m_c.conversionId == conv->id);
                group->addButton(radio);
                h->addWidget(radio);
                h->addWidget(new QLabel(QStringLiteral("1")));
                h->addWidget(bold(pName));
                h->addWidget(new QLabel(QStringLiteral("=")));
                auto* field = new QLineEdit(row);
                field->setFixedWidth(84);
                field->setMinimumHeight(40);
                field->setPlaceholderText(loc("itemsRate"));
                field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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

void UnitSelectionScreen::onPrimary(std::optional<QString> id)
{
    m_c.primaryUnitId = id;
    m_primary->setSelectedItem(id);
    m_c.primaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    m_c.secondaryUnitId.reset();
    m_c.secondaryUnitName.reset();
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
    m_secondary->setSelectedItem(std::nullopt);
    renderConversions();
}

void UnitSelectionScreen::onSecondary(std::optional<QString> id)
{
    m_c.secondaryUnitId = id;
    m_secondary->setSelectedItem(id);
    m_c.secondaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
    renderConversions();
}

#include "unit_selection_screen.moc"
