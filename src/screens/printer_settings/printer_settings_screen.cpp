/*
 * Builds the printer settings page: a header with the default printer button above two tabs for
 * regular and thermal printing. The default printer choice is the state its parts share.
 * fetchDefaultPrinterType reads it from SessionManager, sets the button and passes it through
 * setDefaultChoice to both tabs. A choice made on a tab enters at setDefaultChoice too, and the
 * printer dialog leads back to fetchDefaultPrinterType.
 */
#include "screens/printer_settings/printer_settings_screen.h"

#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "generated/app_localizations.h"
#include "screens/printer_settings/regular_printer_tab.h"
#include "screens/printer_settings/thermal_printer_tab.h"
#include "composition/service_locator.h"
#include "services/printing/printer_dialog_helper.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/tab_switcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

PrinterSettingsScreen::PrinterSettingsScreen(QWidget* parent)
    : QWidget(parent)
    , m_thermalCubit(getIt().create<ThermalPrinterSettingsCubit>())
{
    setObjectName(QStringLiteral("printerSettingsScreen"));
    setStyleSheet(QStringLiteral("#printerSettingsScreen{background:#F6F8FA;}"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 14, 20, 14);
    col->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(loc("printingSettingsTitle"));
    title->setObjectName(QStringLiteral("printerSettingsTitle"));
    title->setFont(AppTheme::baseFont(20, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::primaryBlue.name()));
    m_printerButton = new QPushButton;
    m_printerButton->setObjectName(QStringLiteral("choosePrinterButton"));
    m_printerButton->setFixedSize(250, 40);
    m_printerButton->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;padding:0 8px;}")
                                       .arg(AppColors::primaryBlue.name()));
    header->addWidget(title, 1);
    header->addWidget(m_printerButton);
    col->addLayout(header);

    m_tabs = new TabSwitcher({loc("printingRegularPrinter"), loc("printingThermalPrinter")}, 0, [this](int i) { selectTab(i); });
    m_tabs->setObjectName(QStringLiteral("printerSettingsTabs"));
    col->addWidget(m_tabs);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    col->addWidget(rule);

    m_stack = new QStackedWidget;
    // Both tabs get the same callback, so a choice on one tab also updates the card on the other.
    auto onChoice = [this](const QString& v) { setDefaultChoice(v); };
    m_regularTab = new RegularPrinterTab(onChoice);
    m_thermalTab = new ThermalPrinterTab(m_thermalCubit.get(), onChoice);
    // Page order must match the labels given to TabSwitcher, since selectTab uses one index for
    // both: 0 regular, 1 thermal.
    m_stack->addWidget(m_regularTab);
    m_stack->addWidget(m_thermalTab);
    col->addWidget(m_stack, 1);

    connect(m_printerButton, &QPushButton::clicked, this, [this] { choosePrinter(); });
    m_thermalCubit->loadThermalPrinterSettings();
    // Comes last because it ends in setDefaultChoice, which uses both tab pointers without a null
    // check.
    fetchDefaultPrinterType();
}

PrinterSettingsScreen::~PrinterSettingsScreen()
{
    // The cubit is closed while the tabs still exist. They are deleted later, by the QWidget base,
    // when m_thermalCubit is already destroyed, so the thermal tab must not use its cubit pointer
    // during its own destruction.
    m_thermalCubit->close();
}

void PrinterSettingsScreen::selectTab(int index)
{
    m_tabs->setSelectedIndex(index);
    m_stack->setCurrentIndex(index);
}

void PrinterSettingsScreen::setDefaultChoice(const QString& choice)
{
    m_defaultPrinterChoice = choice;
    m_thermalTab->setDefaultChoice(choice);
    m_regularTab->setDefaultChoice(choice);
}

void PrinterSettingsScreen::fetchDefaultPrinterType()
{
    std::optional<QString> name;
    try {
        // If reading throws, name stays empty and the screen behaves as if no printer were stored.
        name = SessionManager::getDefaultPrinter().name;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Default printer cannot be read: ") + QString::fromUtf8(e.what()));
    }
    if (name && !name->isEmpty()) {
        const QString text = loc("printingDefaultPrinterBadge") + QStringLiteral(": ") + *name;
        // The button is 250 pixels wide with 8 of padding on each side, which leaves 234, so the
        // text is cut at 230; the tooltip keeps the full text.
        m_printerButton->setText(m_printerButton->fontMetrics().elidedText(text, Qt::ElideRight, 230));
        m_printerButton->setToolTip(text);
    } else {
        m_printerButton->setText(loc("printingChoosePrinter"));
        m_printerButton->setToolTip(QString());
    }
    setDefaultChoice(name && !name->isEmpty() ? *name : QStringLiteral("thermal"));
}

void PrinterSettingsScreen::choosePrinter()
{
    QPointer<PrinterSettingsScreen> self(this);
    // The lambda captures nothing: the pointer is a parameter, which the coroutine copies into its
    // own frame, while captures would be lost with the temporary lambda at the first suspension.
    // The screen may be closed while the dialog is open, hence the test after the await.
    [](QPointer<PrinterSettingsScreen> self) -> QCoro::Task<void> {
        co_await PrinterDialogHelper::showPrinterSelectionWithAutoDefault(self.data(), false,
                                                                          PrinterDialogHelper::Purpose::settings);
        if (self)
            self->fetchDefaultPrinterType();
    }(self);
}
