#include "screens/items/unit_selection_screen_desktop.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "screens/items/unit_selection_parts.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/styled_frame.h"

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

UnitSelectionScreenDesktop::UnitSelectionScreenDesktop(UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                       std::shared_ptr<UnitConversationCubit> conversions, QWidget* parent)
    : QWidget(parent)
    , m_form(std::move(given), std::move(units), std::move(conversions))
{
    setObjectName(QStringLiteral("unitSelectionScreen"));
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

    auto* unitCard = styledFrame(this, QStringLiteral("unitCard"),
                                 QStringLiteral("#unitCard { background: #F5F8FF; border-radius: 8px; }"));
    auto* cardCol = new QVBoxLayout(unitCard);
    auto addRow = [&](InvIcon icon, IdPickList*& pick, QWidget*& status, const QString& label, bool primary) {
        pick = new IdPickList(label, QString(), [this, primary](std::optional<QString> id) {
            primary ? onPrimary(id) : onSecondary(id);
        }, true, {}, unitCard);
        status = addUnitPickRow(cardCol, unitCard, icon, pick, primary);
    };
    addRow(InvIcon::ruler, m_primary, m_primaryStatus, loc("itemsPrimaryUnitRequired"), true);
    addRow(InvIcon::swap, m_secondary, m_secondaryStatus, loc("itemsSecondaryUnitOptional"), false);
    col->addWidget(unitCard);

    m_card = unitRateCard(this, m_list);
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
    addUnitButtons(buttons, this, m_form.choice(), 44, 6, m_delete, m_save);
    col->addLayout(buttons);
    connect(m_delete, &QPushButton::clicked, this, [this] { closeInvDialog(this, clearingMap()); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!canSave())
            return;
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onPressed result:") + QVariant(result()).toString());
        closeInvDialog(this, result());
    });

    connect(m_form.unitHolder().get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_form.conversionHolder().get(), &CubitBase::changed, this, [this] { renderConversions(); });
    setMinimumHeight(480);
    render();
}

UnitSelectionScreenDesktop::~UnitSelectionScreenDesktop()
{
    if (m_form.conversionHolder())
        QObject::disconnect(m_form.conversionHolder().get(), nullptr, this, nullptr);
    m_form.close();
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

void UnitSelectionScreenDesktop::render()
{
    if (showUnitPicks(m_form, m_primary, m_primaryStatus, m_secondary, m_secondaryStatus, QStringLiteral("Error")))
        renderConversions();
}

void UnitSelectionScreenDesktop::renderConversions()
{
    const bool both = m_form.offersRates();
    m_card->setVisible(both);
    m_column->setStretch(m_freeSpace, both ? 0 : 1);
    UnitRateLook look;
    look.errorPrefix = QStringLiteral("Error: ");
    drawUnitRates(m_form, m_list, look, this, m_rate, [this] { renderConversions(); }, [this] { m_save->setEnabled(canSave()); });
    m_save->setEnabled(canSave());
}

void UnitSelectionScreenDesktop::onPrimary(std::optional<QString> id)
{
    m_form.pickPrimary(id);
    m_primary->setSelectedItem(id);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onChanged primary unit selected:")
                           + m_form.choice().primaryUnitName.value_or(QString()));
    m_secondary->setSelectedItem(std::nullopt);
    renderConversions();
}

void UnitSelectionScreenDesktop::onSecondary(std::optional<QString> id)
{
    m_form.pickSecondary(id);
    m_secondary->setSelectedItem(id);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitSelectionScreenDesktop onChanged secondary unit selected:")
                           + m_form.choice().secondaryUnitName.value_or(QString()));
    renderConversions();
}
