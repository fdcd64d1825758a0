#include "screens/items/mobile/unit_selection_screen.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "screens/items/mobile/mobile_id_pick_list.h"
#include "screens/items/unit_selection_parts.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/styled_frame.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/pushed_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

UnitSelectionScreen::UnitSelectionScreen(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions,
                                         QWidget* parent)
    : QWidget(parent)
    , m_form(std::move(given), std::move(units), std::move(conversions))
{
    setObjectName(QStringLiteral("unitSelectionScreenMobile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#unitSelectionScreenMobile { background: #F6F8FA; }"));
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreen initState"));

    auto* col = bareLayout<QVBoxLayout>(this, 0);
    col->addWidget(new InternalPageAppBar(loc("itemsSelectUnits"), {}, true, std::nullopt, this));
    auto* inner = new QVBoxLayout();
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(12);
    col->addLayout(inner, 1);

    auto* unitCard = styledFrame(this, QStringLiteral("unitCard"), QStringLiteral("#unitCard { background: white; border-radius: 12px; }"));
    auto* cardCol = new QVBoxLayout(unitCard);
    auto addRow = [&](InvIcon icon, MobileIdPickList*& pick, QWidget*& status, const QString& label, bool primary) {
        pick = new MobileIdPickList(label, QString(), [this, primary](std::optional<QString> id) { primary ? onPrimary(id) : onSecondary(id); },
                                    unitCard);
        status = addUnitPickRow(cardCol, unitCard, icon, pick, primary, Qt::AlignVCenter);
    };
    addRow(InvIcon::ruler, m_primary, m_primaryStatus, loc("itemsPrimaryUnitRequired"), true);
    addRow(InvIcon::swap, m_secondary, m_secondaryStatus, loc("itemsSecondaryUnitOptional"), false);
    inner->addWidget(unitCard);

    m_card = unitRateCard(this, m_list);
    m_card->setStyleSheet(QStringLiteral("#conversionCard { background: white; border-radius: 12px; }"));
    inner->addWidget(m_card, 1);
    inner->addStretch(0);

    auto* bar = styledFrame(this, QStringLiteral("unitButtons"),
                            QStringLiteral("#unitButtons { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 10, 12, 10);
    addUnitButtons(buttons, bar, m_form.choice(), 48, 8, m_delete, m_save);
    col->addWidget(bar);
    connect(m_delete, &QPushButton::clicked, this, [this] { finish(UnitSelectionForm::clearingMap()); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (canSave())
            finish(m_form.result());
    });

    connect(m_form.unitHolder().get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_form.conversionHolder().get(), &CubitBase::changed, this, [this] { renderConversions(); });
    render();
}

UnitSelectionScreen::~UnitSelectionScreen()
{
    if (m_form.conversionHolder())
        QObject::disconnect(m_form.conversionHolder().get(), nullptr, this, nullptr);
    m_form.close();
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreen dispose"));
}

QCoro::Task<std::optional<QVariantMap>> UnitSelectionScreen::open(QWidget* context, UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                                 std::shared_ptr<UnitConversationCubit> conversions)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        co_return std::nullopt;
    auto* page = new UnitSelectionScreen(std::move(given), std::move(units), std::move(conversions));
    QCoro::Task<QVariant> popped = pushPageForResult(nav, page);
    const QVariant v = co_await popped;
    if (v.typeId() == QMetaType::QVariantMap)
        co_return v.toMap();
    co_return std::nullopt;
}

void UnitSelectionScreen::finish(const QVariant& result)
{
    if (Navigator* nav = Navigator::of(this); nav && nav->currentPage() == this)
        nav->pop(result);
}

void UnitSelectionScreen::render()
{
    if (showUnitPicks(m_form, m_primary, m_primaryStatus, m_secondary, m_secondaryStatus, loc("error")))
        renderConversions();
}

void UnitSelectionScreen::renderConversions()
{
    m_card->setVisible(m_form.offersRates());
    UnitRateLook look;
    look.rowMargin = 4;
    look.fieldWidth = 84;
    look.touchHeight = 40;
    look.errorPrefix = loc("error") + QStringLiteral(": ");
    look.wrapError = true;
    drawUnitRates(m_form, m_list, look, this, m_rate, [this] { renderConversions(); }, [this] { m_save->setEnabled(canSave()); });
    m_save->setEnabled(canSave());
}

void UnitSelectionScreen::onPrimary(std::optional<QString> id)
{
    m_form.pickPrimary(id);
    m_primary->setSelectedItem(id);
    m_secondary->setSelectedItem(std::nullopt);
    renderConversions();
}

void UnitSelectionScreen::onSecondary(std::optional<QString> id)
{
    m_form.pickSecondary(id);
    m_secondary->setSelectedItem(id);
    renderConversions();
}

