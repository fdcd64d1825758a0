#include "screens/printer_settings/regular_printer_tab.h"

#include "generated/app_localizations.h"
#include "screens/printer_settings/settings_widgets.h"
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

    auto* left = settingsCard();
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(20, 20, 20, 20);
    lc->setSpacing(14);
    lc->addWidget(titleLabel(QStringLiteral("\U0001F3A8 ") + loc("printingPdfTheme")));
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
    lc->addStretch();
    row->addWidget(left, 1);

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
