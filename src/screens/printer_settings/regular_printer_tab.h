#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>

class AppDropdown;
class CommonTextField;
class PdfTemplateCubit;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTimer;
class PrinterChoiceCard;
class QLabel;
class QPdfDocument;
class QPdfView;

// The "Regular Printer" tab: the invoice theme with its sample, the text sizes, the regular
// default-printer card, the page size and orientation kept in the session, and per document
// kind what the A4 invoice shows (through the shared invoice template holder).
class RegularPrinterTab : public QWidget {
    Q_OBJECT
public:
    explicit RegularPrinterTab(std::function<void(const QString&)> onDefaultChoice, QWidget* parent = nullptr);

    void setDefaultChoice(const QString& choice);
    QString pdfTheme() const { return m_pdfTheme; }
    PdfTemplateCubit* templateCubit() const { return m_cubit.get(); }
    QCoro::Task<void> saveTemplateSettings(QString kindId);

private:
    struct KindPanel {
        QWidget* widget = nullptr;
        std::map<QString, QCheckBox*> boxes;
        std::map<QString, CommonTextField*> texts; // "terms", "refNotes", "advPayNote"
        QTimer* timer = nullptr;
        QPushButton* save = nullptr;
        bool filled = false;
    };
    void showSample();
    void render();
    KindPanel& panelFor(const QString& kindId);
    QCoro::Task<void> saveFontSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize);

    std::function<void(const QString&)> m_onDefaultChoice;
    PrinterChoiceCard* m_card = nullptr;
    AppDropdown* m_theme = nullptr;
    AppDropdown* m_pageSize = nullptr;
    AppDropdown* m_orientation = nullptr;
    QPdfDocument* m_sampleDoc = nullptr;
    QPdfView* m_sample = nullptr;
    QLabel* m_noSample = nullptr;
    QString m_pdfTheme;
    std::shared_ptr<PdfTemplateCubit> m_cubit;
    AppDropdown* m_invoiceSize = nullptr;
    AppDropdown* m_nameSize = nullptr;
    AppDropdown* m_template = nullptr;
    QStackedWidget* m_templateArea = nullptr;
    QStackedWidget* m_panels = nullptr;
    QLabel* m_templateMessage = nullptr;
    std::map<QString, KindPanel> m_kindPanels;
};
