#include "screens/printer_settings/thermal_printer_tab.h"

#include "generated/app_localizations.h"
#include "screens/printer_settings/settings_widgets.h"
#include "screens/printer_settings/template_kinds.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/empty_state_message.h"
#include "widgets/common/app_icons.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

using namespace printer_settings;

bool isSaleKind(const QString& id)
{
    return id == QLatin1String("sale_order") || id == QLatin1String("sale_bill") || id == QLatin1String("sale_return");
}

} // namespace

ThermalPrinterTab::ThermalPrinterTab(ThermalPrinterSettingsCubit* cubit, std::function<void(const QString&)> onDefaultChoice,
                                     QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit)
    , m_onDefaultChoice(std::move(onDefaultChoice))
{
    setObjectName(QStringLiteral("thermalPrinterTab"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    col->addWidget(m_pages);

    auto* loading = new QWidget;
    auto* lc = new QVBoxLayout(loading);
    lc->addWidget(new CircularProgressIndicator(nullptr, 36), 0, Qt::AlignCenter);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = settingsCard();
    auto* cc = new QVBoxLayout(m_content);
    cc->setContentsMargins(20, 20, 20, 20);
    cc->setSpacing(16);

    auto* top = new QHBoxLayout;
    m_card = defaultPrinterCard(loc("printingSetThermalDefault"), QStringLiteral("thermal"), m_onDefaultChoice);
    top->addWidget(m_card, 1, Qt::AlignTop);
    m_paper = preferencePicker(QStringLiteral("thermalPaperSize"), loc("printingSelectPageSize"), &SessionManager::getThermalPaperSize,
                               &SessionManager::setThermalPaperSize, QStringLiteral("2inch"),
                               {{QStringLiteral("2inch"), loc("printPaper2Inch")}, {QStringLiteral("3inch"), loc("printPaper3Inch")}},
                               loc("printingPaperSizeChanged"));
    top->addWidget(titledPicker(loc("printingPageSize"), m_paper, 300), 0, Qt::AlignTop);
    cc->addLayout(top);

    cc->addWidget(titleLabel(loc("printingTemplate")));
    AppDropdown::Options to;
    to.label = loc("printingSelectTemplate");
    to.value = QStringLiteral("purchase_order");
    for (const TemplateKindOption& k : templateKindOptions())
        to.items.push_back({k.id, k.label});
    to.onChanged = [this](const QVariant& v) {
        if (v.isValid())
            m_cubit->selectThermalTemplate(v.toString());
    };
    m_template = new AppDropdown(to);
    m_template->setObjectName(QStringLiteral("thermalTemplate"));
    m_template->setMaximumWidth(420);
    cc->addWidget(m_template);

    m_panels = new QStackedWidget;
    cc->addWidget(m_panels);
    cc->addStretch();
    scroll->setWidget(m_content);

    m_error = addTemplateStatePages(m_pages, loading, scroll);

    connect(m_cubit, &CubitBase::changed, this, [this] { render(m_cubit->state()); });
    render(m_cubit->state());
}

ThermalPrinterTab::~ThermalPrinterTab() = default;

void ThermalPrinterTab::setDefaultChoice(const QString& choice)
{
    m_card->setChosenValue(choice);
}

QString ThermalPrinterTab::shownKind() const
{
    if (const auto* l = std::get_if<ThermalPrinterSettingsLoaded>(&m_cubit->state()))
        return l->selectedTemplateId.value_or(QStringLiteral("purchase_order"));
    return QStringLiteral("purchase_order");
}

void ThermalPrinterTab::render(const ThermalPrinterSettingsState& state)
{
    const auto* l = showTemplateState<ThermalPrinterSettingsLoading, ThermalPrinterSettingsError, ThermalPrinterSettingsLoaded>(state, m_pages, m_error);
    if (!l)
        return;
    m_paper->setValue(readPreference(&SessionManager::getThermalPaperSize).value_or(QStringLiteral("2inch")));
    const QString kind = l->selectedTemplateId.value_or(QStringLiteral("purchase_order"));
    m_template->setValue(kind);
    for (const auto& [id, record] : l->templateSettings)
        fillPanel(panelFor(id), id, record, l->hasUnsavedChanges);
    auto it = m_kindPanels.find(kind);
    if (it != m_kindPanels.end())
        m_panels->setCurrentWidget(it->second.widget);
    m_pages->setCurrentIndex(3);
}

ThermalPrinterTab::KindPanel& ThermalPrinterTab::panelFor(const QString& kindId)
{
    auto found = m_kindPanels.find(kindId);
    if (found != m_kindPanels.end())
        return found->second;
    KindPanel& p = m_kindPanels[kindId];
    QVBoxLayout* col = p.start(QStringLiteral("thermalPanel_") + kindId);
    auto box = [&p, this, kindId](QVBoxLayout* rows, const QString& label, const QString& key) {
        QCheckBox* b = settingCheckBox(label, QStringLiteral("thermal_%1_%2").arg(kindId, key));
        connect(b, &QCheckBox::clicked, this, [this, kindId, key](bool on) { m_cubit->updateTemplateSettingValue(kindId, key, on); });
        rows->addWidget(b);
        p.boxes[key] = b;
    };
    col->addWidget(templateHeaderSection(box));

    auto* footer = new SettingSection(QString(), loc("printingFooterSettings"));
    box(footer->rows(), loc("printingShowTerms"), QStringLiteral("showTermsConditions"));
    p.termsTimer = debounceTimer(this, [this, kindId] { m_cubit->checkForThermalChanges(kindId, m_kindPanels[kindId].terms->text()); });
    p.terms = settingTextField(loc("printingTermsAndConditions"), QStringLiteral("thermalTerms_") + kindId, 4, p.termsTimer);
    footer->rows()->addWidget(p.terms);
    if (isSaleKind(kindId)) {
        p.thankYouTimer = debounceTimer(this, [this, kindId] {
            m_cubit->checkForThermalThankYouChanges(kindId, m_kindPanels[kindId].thankYou->text());
        });
        p.thankYou = settingTextField(loc("printingThankYouMessage"), QStringLiteral("thermalThankYou_") + kindId, 3, p.thankYouTimer);
        footer->rows()->addWidget(p.thankYou);
    }
    if (kindId == QLatin1String("sale_bill"))
        addSaleBillBalanceBoxes(footer->rows(), box);
    col->addWidget(footer);
    p.save = saveSettingsButton(QStringLiteral("thermalSave_") + kindId, col);
    connect(p.save, &QPushButton::clicked, this, [this, kindId] { saveThermalTemplateSettings(kindId); });
    // Kinds with fewer rows keep their rows together when the panel stack is taller.
    col->addStretch();
    m_panels->addWidget(p.widget);
    return p;
}

void ThermalPrinterTab::fillPanel(KindPanel& p, const QString& kindId, const OrderedJson& record, bool hasUnsaved)
{
    for (auto& [key, box] : p.boxes) {
        if (const auto stored = ThermalPrinterSettingsCubit::thermalKeyFor(key))
            box->setChecked(ThermalPrinterSettingsCubit::flag(record, *stored));
    }
    p.terms->setVisible(p.boxes[QStringLiteral("showTermsConditions")]->isChecked());
    if (!p.filled) {
        // Texts come from the first loaded state only, so what the user types is never replaced.
        const QSignalBlocker b1(p.terms);
        p.terms->setText(ThermalPrinterSettingsCubit::text(record, "th_terms_and_conditions"));
        if (p.thankYou) {
            const QSignalBlocker b2(p.thankYou);
            p.thankYou->setText(ThermalPrinterSettingsCubit::text(record, "th_thank_you_message"));
        }
        p.filled = true;
    }
    (void)kindId;
    p.save->setEnabled(hasUnsaved);
}

QCoro::Task<void> ThermalPrinterTab::saveThermalTemplateSettings(QString templateId)
{
    auto it = m_kindPanels.find(templateId);
    if (it == m_kindPanels.end())
        co_return;
    KindPanel& p = it->second;
    p.termsTimer->stop();
    m_cubit->checkForThermalChanges(templateId, p.terms->text());
    if (p.thankYou) {
        p.thankYouTimer->stop();
        m_cubit->checkForThermalThankYouChanges(templateId, p.thankYou->text());
    }
    QPointer<ThermalPrinterTab> self(this);
    const bool stored = co_await m_cubit->saveThermalPrinterSettings(templateId);
    if (self && stored)
        CommonSnackbar::showSuccess(loc("printingThermalSaved"));
}
