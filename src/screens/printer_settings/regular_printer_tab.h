#pragma once

#include <QWidget>

#include <functional>

class AppDropdown;
class PrinterChoiceCard;
class QLabel;
class QPdfDocument;
class QPdfView;

// The "Regular Printer" tab: the invoice theme with its sample, the regular default-printer
// card, and the page size and orientation kept in the session.
class RegularPrinterTab : public QWidget {
    Q_OBJECT
public:
    explicit RegularPrinterTab(std::function<void(const QString&)> onDefaultChoice, QWidget* parent = nullptr);

    void setDefaultChoice(const QString& choice);
    QString pdfTheme() const { return m_pdfTheme; }

private:
    void showSample();

    std::function<void(const QString&)> m_onDefaultChoice;
    PrinterChoiceCard* m_card = nullptr;
    AppDropdown* m_theme = nullptr;
    AppDropdown* m_pageSize = nullptr;
    AppDropdown* m_orientation = nullptr;
    QPdfDocument* m_sampleDoc = nullptr;
    QPdfView* m_sample = nullptr;
    QLabel* m_noSample = nullptr;
    QString m_pdfTheme;
};
