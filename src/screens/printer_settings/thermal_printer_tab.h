#pragma once

#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "screens/printer_settings/settings_widgets.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <map>

class AppDropdown;
class CommonTextField;
class EmptyStateMessage;
class PrinterChoiceCard;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTimer;

// The "Thermal Printer" tab: the receipt paper width, the thermal default-printer card and, per
// document kind, what the receipt shows. Follows the screen's own thermal settings holder.
class ThermalPrinterTab : public QWidget {
    Q_OBJECT
public:
    ThermalPrinterTab(ThermalPrinterSettingsCubit* cubit, std::function<void(const QString&)> onDefaultChoice,
                      QWidget* parent = nullptr);
    ~ThermalPrinterTab() override;

    void setDefaultChoice(const QString& choice);
    void render(const ThermalPrinterSettingsState& state);
    // Saves the shown kind (the text still waiting in a debounce goes with it).
    QCoro::Task<void> saveThermalTemplateSettings(QString templateId);
    QString shownKind() const;

private:
    struct KindPanel : printer_settings::TemplateKindPanel {
        CommonTextField* terms = nullptr;
        CommonTextField* thankYou = nullptr;
        QTimer* termsTimer = nullptr;
        QTimer* thankYouTimer = nullptr;
    };
    KindPanel& panelFor(const QString& kindId);
    void fillPanel(KindPanel& panel, const QString& kindId, const OrderedJson& record, bool hasUnsaved);

    ThermalPrinterSettingsCubit* m_cubit;
    std::function<void(const QString&)> m_onDefaultChoice;
    QStackedWidget* m_pages = nullptr;
    EmptyStateMessage* m_error = nullptr;
    QWidget* m_content = nullptr;
    PrinterChoiceCard* m_card = nullptr;
    AppDropdown* m_paper = nullptr;
    AppDropdown* m_template = nullptr;
    QStackedWidget* m_panels = nullptr;
    std::map<QString, KindPanel> m_kindPanels;
};
