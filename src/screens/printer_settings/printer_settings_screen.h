#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class TabSwitcher;
class ThermalPrinterSettingsCubit;
class ThermalPrinterTab;
class RegularPrinterTab;

// "Printer & Layout Settings": the default printer, and the regular (A4 invoice) and thermal
// (receipt) printing of each document kind in two tabs. The screen owns its own thermal settings
// holder; edits not saved are lost when it closes.
class PrinterSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PrinterSettingsScreen(QWidget* parent = nullptr);
    ~PrinterSettingsScreen() override;

    ThermalPrinterSettingsCubit* thermalCubit() const { return m_thermalCubit.get(); }
    ThermalPrinterTab* thermalTab() const { return m_thermalTab; }
    RegularPrinterTab* regularTab() const { return m_regularTab; }
    TabSwitcher* tabs() const { return m_tabs; }
    QPushButton* printerButton() const { return m_printerButton; }
    // Reads the stored default printer again: the header button and the two printer cards.
    void fetchDefaultPrinterType();

private:
    void selectTab(int index);
    void setDefaultChoice(const QString& choice);
    void choosePrinter();

    std::unique_ptr<ThermalPrinterSettingsCubit> m_thermalCubit;
    QPushButton* m_printerButton = nullptr;
    TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    ThermalPrinterTab* m_thermalTab = nullptr;
    RegularPrinterTab* m_regularTab = nullptr;
    QString m_defaultPrinterChoice = QStringLiteral("thermal");
};
