#include "screens/printer_settings/regular_printer_tab.h"

#include "generated/app_localizations.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "db/repositories/template_settings_repository.h"
#include "screens/printer_settings/settings_widgets.h"
#include "screens/printer_settings/template_kinds.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_text_field.h"
#include "services/session_manager.h"
#include "theme/app_theme.h"
#include "utils/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/plain_pick_lists.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace {

std::optional<QString> read(std::optional<QString> (*getter)())
{
    try {
        return getter();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Preference cannot be read: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void store(void (*setter)(const QString&), const QString& value, const char* toastKey)
{
    try {
        setter(value);
        CommonSnackbar::showSuccess(loc(toastKey));
    } catch (const std::exception& e) {
        CommonSnackbar::showError(QString::fromUtf8(e.what()), true);
    }
}

QLabel* titleLabel(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    return l;
}

} // namespace

RegularPrinterTab::RegularPrinterTab(std::function<void(const QString&)> onDefaultChoice, QWidget* parent)
    : QWidget(parent)
    , m_onDefaultChoice(std::move(onDefaultChoice))
{
    setObjectName(QStringLiteral("regularPrinterTab"));
    m_pdfTheme = read(&SessionManager::getRegularPdfTheme).value_or(QStringLiteral("theme1"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    if (getIt().isRegistered<PdfTemplateCubit>())
        m_cubit = getIt().get<PdfTemplateCubit>();
    else
        m_cubit = std::make_shared<PdfTemplateCubit>(getIt().get<TemplateSettingsRepository>());
    auto* leftScroll = new QScrollArea;
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    auto* left = settingsCard();
    leftScroll->setWidget(left);
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(20, 20, 20, 20);
    lc->setSpacing(14);
    lc->addWidget(titleLabel(loc("printingPdfTheme")));
    AppDropdown::Options to;
    to.label = loc("printingSelectPdfTheme");
    to.value = m_pdfTheme;
    to.items = {{QStringLiteral("theme1"), QStringLiteral("Theme 1 (Default)")}, {QStringLiteral("theme2"), QStringLiteral("Theme 2 (Modern)")}};
    to.onChanged = [this](const QVariant& v) {
        if (!v.isValid())
            return;
        m_pdfTheme = v.toString();
        store(&SessionManager::setRegularPdfTheme, m_pdfTheme, "printingPdfThemeChanged");
        showSample();
    };
    m_theme = new AppDropdown(to);
    m_theme->setObjectName(QStringLiteral("regularPdfTheme"));
    lc->addWidget(m_theme);

    auto* sizes = new QHBoxLayout;
    auto sizePicker = [this](const QString& title, const QStringList& values, std::function<void(const QString&)> onPick) {
        auto* box = new QWidget;
        auto* bc = new QVBoxLayout(box);
        bc->setContentsMargins(0, 0, 0, 0);
        bc->addWidget(titleLabel(title));
        AppDropdown::Options o;
        o.label = QStringLiteral("Select");
        for (const QString& v : values)
            o.items.push_back({v, v + QStringLiteral(" pt")});
        o.onChanged = [onPick](const QVariant& v) {
            if (v.isValid())
                onPick(v.toString());
        };
        auto* d = new AppDropdown(o);
        bc->addWidget(d);
        return std::make_pair(box, d);
    };
    auto [invoiceBox, invoiceSize] = sizePicker(QStringLiteral("Invoice Text Size"), {"7", "8", "9", "10", "11", "12"}, [this](const QString& v) {
        saveFontSizes(std::nullopt, v);
    });
    auto [nameBox, nameSize] = sizePicker(QStringLiteral("Company Name Size"), {"10", "12", "14", "16", "18", "20"}, [this](const QString& v) {
        saveFontSizes(v, std::nullopt);
    });
    m_invoiceSize = invoiceSize;
    m_invoiceSize->setObjectName(QStringLiteral("regularInvoiceTextSize"));
    m_nameSize = nameSize;
    m_nameSize->setObjectName(QStringLiteral("regularCompanyNameSize"));
    sizes->addWidget(invoiceBox);
    sizes->addWidget(nameBox);
    lc->addLayout(sizes);

    auto* split = new QHBoxLayout;
    m_card = new PrinterChoiceCard(loc("printingSetRegularDefault"), QStringLiteral("regular"), [this](const QString& v) {
        try {
            SessionManager::setSetDefaultPrinter(v);
        } catch (const std::exception& e) {
            CommonSnackbar::showError(QString::fromUtf8(e.what()), true);
            return;
        }
        if (m_onDefaultChoice)
            m_onDefaultChoice(v);
    });
    split->addWidget(m_card, 1, Qt::AlignTop);
    auto* paper = new QWidget;
    paper->setFixedWidth(300);
    auto* pc = new QVBoxLayout(paper);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->addWidget(titleLabel(loc("printingPageSize")));
    AppDropdown::Options so;
    so.label = loc("printingSelectPageSize");
    so.value = read(&SessionManager::getRegularPaperSize).value_or(QStringLiteral("a4"));
    so.items = {{QStringLiteral("a4"), QStringLiteral("A4 (210mm x 297mm)")}, {QStringLiteral("a5"), QStringLiteral("A5 (148mm x 210mm)")}};
    so.onChanged = [](const QVariant& v) {
        if (v.isValid())
            store(&SessionManager::setRegularPaperSize, v.toString(), "printingPaperSizeChanged");
    };
    m_pageSize = new AppDropdown(so);
    m_pageSize->setObjectName(QStringLiteral("regularPaperSize"));
    pc->addWidget(m_pageSize);
    pc->addWidget(titleLabel(loc("printingOrientation")));
    AppDropdown::Options oo;
    oo.label = loc("printingSelectOrientation");
    oo.value = read(&SessionManager::getRegularPaperOrientation).value_or(QStringLiteral("portrait"));
    oo.items = {{QStringLiteral("portrait"), QStringLiteral("Portrait")}, {QStringLiteral("landscape"), QStringLiteral("Landscape")}};
    oo.onChanged = [](const QVariant& v) {
        if (v.isValid())
            store(&SessionManager::setRegularPaperOrientation, v.toString(), "printingOrientationChanged");
    };
    m_orientation = new AppDropdown(oo);
    m_orientation->setObjectName(QStringLiteral("regularOrientation"));
    pc->addWidget(m_orientation);
    split->addWidget(paper, 0, Qt::AlignTop);
    lc->addLayout(split);

    lc->addWidget(titleLabel(loc("printingTemplate")));
    AppDropdown::Options kinds;
    kinds.label = loc("printingSelectTemplate");
    kinds.value = QStringLiteral("purchase_order");
    for (const TemplateKindOption& k : templateKindOptions())
        kinds.items.push_back({k.id, k.label});
    kinds.onChanged = [this](const QVariant& v) {
        if (v.isValid())
            m_cubit->selectRegularTemplate(v.toString());
    };
    m_template = new AppDropdown(kinds);
    m_template->setObjectName(QStringLiteral("regularTemplate"));
    m_template->setMaximumWidth(420);
    lc->addWidget(m_template);
    m_templateArea = new QStackedWidget;
    m_templateArea->addWidget(new CircularProgressIndicator(nullptr, 32));
    m_templateMessage = new QLabel;
    m_templateMessage->setAlignment(Qt::AlignCenter);
    m_templateMessage->setWordWrap(true);
    m_templateArea->addWidget(m_templateMessage);
    m_panels = new QStackedWidget;
    m_templateArea->addWidget(m_panels);
    lc->addWidget(m_templateArea);
    lc->addStretch();
    row->addWidget(leftScroll, 1);

    auto* right = settingsCard();
    auto* stack = new QStackedLayout(right);
    m_sampleDoc = new QPdfDocument(this);
    m_sample = new QPdfView(right);
    m_sample->setDocument(m_sampleDoc);
    m_sample->setPageMode(QPdfView::PageMode::MultiPage);
    m_sample->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_noSample = new QLabel;
    m_noSample->setAlignment(Qt::AlignCenter);
    m_noSample->setStyleSheet(QStringLiteral("color:#8F9BB3;"));
    stack->addWidget(m_sample);
    stack->addWidget(m_noSample);
    row->addWidget(right, 1);
    showSample();
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    m_cubit->loadTemplateSettingsNow(true);
    render();
}

void RegularPrinterTab::render()
{
    const PdfTemplateState& state = m_cubit->state();
    if (std::holds_alternative<PdfTemplateLoading>(state)) {
        m_templateArea->setCurrentIndex(0);
        return;
    }
    if (const auto* e = std::get_if<PdfTemplateError>(&state)) {
        m_templateMessage->setText(loc("error") + QStringLiteral("\n") + e->message);
        m_templateArea->setCurrentIndex(1);
        return;
    }
    const auto* l = std::get_if<PdfTemplateSettingsLoaded>(&state);
    if (!l) {
        m_templateMessage->setText(loc("printingNoTemplates") + QStringLiteral("\n") + loc("printingNoTemplatesFound"));
        m_templateArea->setCurrentIndex(1);
        return;
    }
    m_invoiceSize->setValue(m_cubit->getInvoiceTextSize());
    m_nameSize->setValue(m_cubit->getCompanyNameSize());
    const QString kind = l->selectedTemplateId.value_or(QStringLiteral("purchase_order"));
    m_template->setValue(kind);
    for (const auto& [id, record] : l->templateSettings) {
        KindPanel& p = panelFor(id);
        const std::pair<const char*, bool> flags[] = {
            {"showCompanyLogo", record.showCompanyLogo},       {"showCompanyAddress", record.showCompanyAddress},
            {"showContactInfo", record.showContactInfo},       {"showBusinessName", record.showBusinessName},
            {"showEmailAddress", record.showEmailAddress},     {"showTermsConditions", record.showTermsConditions},
            {"showReferenceNotes", record.showReferenceNotes}, {"showAdvancePaymentNote", record.showAdvancePaymentNote},
            {"showSignatureSection", record.showSignatureSection}, {"showBankQRCode", record.showBankQRCode},
            {"showPreviousBalance", record.showPreviousBalance}};
        for (const auto& [key, on] : flags) {
            auto it = p.boxes.find(QString::fromLatin1(key));
            if (it != p.boxes.end())
                it->second->setChecked(on);
        }
        if (!p.filled) {
            // Texts come from the first loaded state only; later states never replace typing.
            const std::pair<const char*, QString> texts[] = {
                {"terms", record.termsAndConditions}, {"refNotes", record.referenceNotes}, {"advPayNote", record.advancePaymentNote}};
            for (const auto& [key, text] : texts) {
                auto it = p.texts.find(QString::fromLatin1(key));
                if (it != p.texts.end()) {
                    const QSignalBlocker b(it->second);
                    it->second->setText(text);
                }
            }
            p.filled = true;
        }
        p.texts[QStringLiteral("terms")]->setVisible(record.showTermsConditions);
        p.texts[QStringLiteral("refNotes")]->setVisible(record.showReferenceNotes);
        if (p.texts.count(QStringLiteral("advPayNote")))
            p.texts[QStringLiteral("advPayNote")]->setVisible(record.showAdvancePaymentNote);
        p.save->setEnabled(l->hasChanges.value(id));
    }
    auto it = m_kindPanels.find(kind);
    if (it != m_kindPanels.end()) {
        m_panels->setCurrentWidget(it->second.widget);
        m_templateArea->setCurrentIndex(2);
    } else {
        m_templateArea->setCurrentIndex(0);
    }
}

RegularPrinterTab::KindPanel& RegularPrinterTab::panelFor(const QString& kindId)
{
    auto found = m_kindPanels.find(kindId);
    if (found != m_kindPanels.end())
        return found->second;
    KindPanel& p = m_kindPanels[kindId];
    p.widget = new QWidget;
    p.widget->setObjectName(QStringLiteral("regularPanel_") + kindId);
    auto* col = new QVBoxLayout(p.widget);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    p.timer = new QTimer(this);
    p.timer->setSingleShot(true);
    p.timer->setInterval(500);
    connect(p.timer, &QTimer::timeout, this, [this, kindId] {
        KindPanel& k = m_kindPanels[kindId];
        m_cubit->checkForChanges(kindId, k.texts[QStringLiteral("terms")]->text(),
                                 k.texts.count(QStringLiteral("advPayNote")) ? std::optional<QString>(k.texts[QStringLiteral("advPayNote")]->text())
                                                                             : std::nullopt,
                                 k.texts[QStringLiteral("refNotes")]->text());
    });
    auto box = [this, &p, kindId](QVBoxLayout* rows, const QString& label, const QString& key) {
        auto* b = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        b->setObjectName(QStringLiteral("regular_%1_%2").arg(kindId, key));
        connect(b, &QCheckBox::clicked, this, [this, kindId, key](bool on) { m_cubit->updateTemplateSettingValue(kindId, key, on); });
        rows->addWidget(b);
        p.boxes[key] = b;
    };
    auto text = [this, &p, kindId](QVBoxLayout* rows, const QString& label, const QString& key, int lines) {
        CommonTextField::Options o;
        o.keyboardType = CommonTextField::KeyboardType::multiline;
        o.maxLines = lines;
        o.alignLabelWithHint = true;
        auto* f = new CommonTextField(label, o);
        f->setObjectName(QStringLiteral("regular_%1_%2").arg(kindId, key));
        connect(f, &CommonTextField::textChanged, p.timer, qOverload<>(&QTimer::start));
        rows->addWidget(f);
        p.texts[key] = f;
    };
    auto* header = new SettingSection(QString(), loc("printingHeaderSettings"));
    box(header->rows(), loc("printingShowCompanyLogo"), QStringLiteral("showCompanyLogo"));
    box(header->rows(), loc("printingShowCompanyAddress"), QStringLiteral("showCompanyAddress"));
    box(header->rows(), loc("printingShowContactInfo"), QStringLiteral("showContactInfo"));
    col->addWidget(header);
    auto* party = new SettingSection(QString(), loc("printingPartySettings"));
    box(party->rows(), loc("printingShowBusinessName"), QStringLiteral("showBusinessName"));
    box(party->rows(), loc("printingShowEmail"), QStringLiteral("showEmailAddress"));
    col->addWidget(party);
    auto* footer = new SettingSection(QString(), loc("printingFooterSettings"));
    box(footer->rows(), loc("printingShowTerms"), QStringLiteral("showTermsConditions"));
    text(footer->rows(), loc("printingTermsAndConditions"), QStringLiteral("terms"), 4);
    box(footer->rows(), QStringLiteral("Show Reference Notes"), QStringLiteral("showReferenceNotes"));
    text(footer->rows(), QStringLiteral("Reference Notes"), QStringLiteral("refNotes"), 2);
    if (kindId == QLatin1String("quotation")) {
        box(footer->rows(), QStringLiteral("Show Advance Payment Note"), QStringLiteral("showAdvancePaymentNote"));
        text(footer->rows(), QStringLiteral("Advance Payment Note"), QStringLiteral("advPayNote"), 2);
    }
    box(footer->rows(), loc("printingShowSignature"), QStringLiteral("showSignatureSection"));
    if (kindId == QLatin1String("sale_bill")) {
        box(footer->rows(), loc("printingShowBankQr"), QStringLiteral("showBankQRCode"));
        box(footer->rows(), loc("printingShowPreviousBalance"), QStringLiteral("showPreviousBalance"));
    }
    col->addWidget(footer);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    p.save = new QPushButton(loc("printingSaveSettings"));
    p.save->setObjectName(QStringLiteral("regularSave_") + kindId);
    p.save->setFixedSize(150, 40);
    p.save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;}"
                                         "QPushButton:disabled{background:#B0BEC5;}")
                              .arg(AppColors::primaryBlue.name()));
    connect(p.save, &QPushButton::clicked, this, [this, kindId] { saveTemplateSettings(kindId); });
    saveRow->addWidget(p.save);
    col->addLayout(saveRow);
    m_panels->addWidget(p.widget);
    return p;
}

QCoro::Task<void> RegularPrinterTab::saveTemplateSettings(QString kindId)
{
    auto it = m_kindPanels.find(kindId);
    if (it == m_kindPanels.end())
        co_return;
    it->second.timer->stop();
    auto& texts = it->second.texts;
    const std::optional<QString> adv = texts.count(QStringLiteral("advPayNote")) ? std::optional<QString>(texts[QStringLiteral("advPayNote")]->text())
                                                                                 : std::nullopt;
    QPointer<RegularPrinterTab> self(this);
    co_await m_cubit->saveTemplateSettingsToStorage(kindId, texts[QStringLiteral("terms")]->text(), texts[QStringLiteral("refNotes")]->text(), adv);
    if (self && std::holds_alternative<PdfTemplateSettingsLoaded>(m_cubit->state()))
        CommonSnackbar::showSuccess(loc("printingTemplateSaved"));
}

QCoro::Task<void> RegularPrinterTab::saveFontSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize)
{
    QPointer<RegularPrinterTab> self(this);
    m_cubit->updateTextSizes(companyNameSize, invoiceTextSize);
    if (const auto* l = std::get_if<PdfTemplateSettingsLoaded>(&m_cubit->state())) {
        std::vector<QString> ids;
        for (const auto& e : l->templateSettings)
            ids.push_back(e.first);
        for (const QString& id : ids)
            co_await m_cubit->saveTemplateSettingsToStorage(id);
    }
    if (!self)
        co_return;
    if (invoiceTextSize)
        CommonSnackbar::showSuccess(QStringLiteral("Invoice text size changed to ") + *invoiceTextSize + QStringLiteral(" pt"));
    else if (companyNameSize)
        CommonSnackbar::showSuccess(QStringLiteral("Company name size changed to ") + *companyNameSize + QStringLiteral(" pt"));
}

void RegularPrinterTab::setDefaultChoice(const QString& choice)
{
    m_card->setChosenValue(choice);
}

void RegularPrinterTab::showSample()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/theme/") + m_pdfTheme + QStringLiteral(".pdf");
    auto* stack = static_cast<QStackedLayout*>(m_sample->parentWidget()->layout());
    if (!m_pdfTheme.isEmpty() && QFileInfo::exists(path) && m_sampleDoc->load(path) == QPdfDocument::Error::None) {
        stack->setCurrentWidget(m_sample);
        return;
    }
    m_noSample->setText(m_pdfTheme);
    stack->setCurrentWidget(m_noSample);
}
