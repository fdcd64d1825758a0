#include "widgets/layouts/desktop/company_switcher_popup.h"

#include "cubit/company_switch/company_switch_cubit.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

CompanySwitcherPopup::CompanySwitcherPopup(QWidget* window, QPoint anchor, std::function<void(const CompanyModel&)> onChosen,
                                           std::function<void()> onClose)
    : QWidget(window)
    , m_cubit(getIt().create<CompanySwitchCubit>())
    , m_onChosen(std::move(onChosen))
    , m_onClose(std::move(onClose))
    , m_anchor(anchor)
{
    setObjectName(QStringLiteral("companySwitcher"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("companySwitcherCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#companySwitcherCard{background:white;border:1px solid %1;border-radius:8px;}")
                              .arg(cssColor(AppColors::border)));
    addDropShadow(m_card, 24, QPointF(0, 4), 60);
    auto* col = new QVBoxLayout(m_card);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    auto* title = new QLabel(loc("selectCompany"), m_card);
    title->setFont(AppTheme::baseFont(15, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textDark)));
    col->addWidget(title);
    auto* scroll = new QScrollArea(m_card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    m_list = new QVBoxLayout(inner);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(6);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    m_card->setGeometry(anchor.x(), anchor.y(), 320, 120);
    connect(m_cubit.get(), &CubitBase::changed, this, &CompanySwitcherPopup::render);
    m_cubit->loadCompanies();
    show();
    raise();
}

void CompanySwitcherPopup::render()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    int rows = 0;
    int extra = 0;
    if (m_onAdd) {
        auto* add = new CustomButton(loc("companyAddCompany"), [this] {
            if (m_onAdd)
                m_onAdd();
        }, nullptr, 48);
        add->setObjectName(QStringLiteral("companySwitcherAdd"));
        add->setIcon(AppIcons::icon(AppIcons::Icon::add, 18, Qt::white));
        m_list->addWidget(add);
        extra = 62;
    }
    if (const auto* failure = std::get_if<CompanySwitchFailure>(&m_cubit->state())) {
        auto* l = new QLabel(failure->message);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
        m_list->addWidget(l);
        rows = 1;
    } else if (const auto* loaded = std::get_if<CompanySwitchLoaded>(&m_cubit->state())) {
        for (const CompanySwitchEntry& e : loaded->companies) {
            const bool current = loaded->selectedCompanyId == e.company.id;
            auto* card = new QWidget;
            card->setObjectName(QStringLiteral("companySwitcherEntry"));
            card->setProperty("companyId", e.company.id.value_or(QString()));
            card->setAttribute(Qt::WA_StyledBackground);
            card->setCursor(Qt::PointingHandCursor);
            card->setStyleSheet(QStringLiteral("#companySwitcherEntry{background:%1;border:1px solid %2;border-radius:6px;}")
                                    .arg(cssColor(current ? AppColors::lightBlue : QColor(Qt::white)),
                                         cssColor(current ? AppColors::primaryBlue : AppColors::border)));
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(10, 8, 10, 8);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* name = new ElidedLabel(e.company.businessName, 1, card);
            name->setFont(AppTheme::baseFont(14, QFont::DemiBold));
            name->setColor(AppColors::textDark);
            texts->addWidget(name);
            auto* count = new QLabel(loc("menuCustomers") + QStringLiteral(": ") + QLocale(QStringLiteral("en_IN")).toString(e.customerCount), card);
            count->setFont(AppTheme::baseFont(12));
            count->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;").arg(cssColor(AppColors::textGrey)));
            texts->addWidget(count);
            row->addLayout(texts, 1);
            auto* radio = new QRadioButton(card);
            radio->setObjectName(QStringLiteral("companySwitcherRadio"));
            radio->setChecked(current);
            radio->setCursor(Qt::PointingHandCursor);
            row->addWidget(radio);
            const CompanyModel company = e.company;
            // The radio mark chooses; the rest of the row edits the company when editing is offered.
            connect(radio, &QRadioButton::clicked, this, [this, company] {
                if (m_onChosen)
                    m_onChosen(company);
            });
            card->installEventFilter(this);
            m_list->addWidget(card);
            ++rows;
        }
        if (loaded->companies.empty()) {
            auto* l = new QLabel(loc("noCompaniesFound"));
            l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
            m_list->addWidget(l);
            rows = 1;
        }
    }
    m_list->addStretch(1);
    const int h = std::min(52 + extra + std::max(rows, 1) * 62, std::max(160, height() - m_anchor.y() - 24));
    m_card->setGeometry(m_anchor.x(), m_anchor.y(), 320, h);
}

void CompanySwitcherPopup::setOnAddCompany(std::function<void()> onAdd)
{
    m_onAdd = std::move(onAdd);
    render();
}

void CompanySwitcherPopup::setOnEditCompany(std::function<void(const CompanyModel&)> onEdit)
{
    m_onEdit = std::move(onEdit);
}

void CompanySwitcherPopup::mousePressEvent(QMouseEvent* event)
{
    if (!m_card->geometry().contains(event->position().toPoint()) && m_onClose)
        m_onClose();
}

bool CompanySwitcherPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->objectName() == QLatin1String("companySwitcherEntry")
                                                    && event->type() == QEvent::MouseButtonRelease) {
        const QString id = w->property("companyId").toString();
        if (const auto* loaded = std::get_if<CompanySwitchLoaded>(&m_cubit->state())) {
            for (const CompanySwitchEntry& e : loaded->companies) {
                if (e.company.id != id)
                    continue;
                if (m_onEdit) {
                    const CompanyModel company = e.company;
                    m_onEdit(company);
                    return true;
                }
                if (m_onChosen) {
                    m_onChosen(e.company);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
