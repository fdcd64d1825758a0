#pragma once

#include "screens/printer_settings/settings_widgets.h"

#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class AppDropdown;
class QBuffer;
class CommonTextField;
class EmptyStateMessage;
class PdfTemplateCubit;
struct PdfTemplateSettingsData;
class QCheckBox;
class QGridLayout;
class QPushButton;
class QStackedWidget;
class QTimer;
class PrinterChoiceCard;
class QLabel;
class QPdfDocument;
class QPdfView;

// The "Regular Printer" tab: the invoice theme with its sample, the text sizes, the regular
// default-printer card, the page size and orientation kept in the session, and per document
// kind what the A4 invoice shows (through the shared invoice template holder), with the
// item-table columns and, for dairies, the dairy-card items.
class RegularPrinterTab : public QWidget {
    Q_OBJECT
public:
    explicit RegularPrinterTab(std::function<void(const QString&)> onDefaultChoice, QWidget* parent = nullptr);

    void setDefaultChoice(const QString& choice);
    QString pdfTheme() const { return m_pdfTheme; }
    bool isDairyIndustry() const { return m_isDairyIndustry; }
    PdfTemplateCubit* templateCubit() const { return m_cubit.get(); }
    QCoro::Task<void> saveTemplateSettings(QString kindId);
    // Opens the item-table dialog with the kind's columns; a saved result goes to every kind.
    QCoro::Task<void> openItemTableCustomization(QString kindId);
    // Opens the dairy-card items dialog; a saved result goes to every kind.
    QCoro::Task<void> openMilkCollectionItemsDialog();
    // The names on the dairy-card chips, as last looked up.
    const QStringList& milkItemNames() const { return m_milkItemNames; }

private:
    struct KindPanel : printer_settings::TemplateKindPanel {
        std::map<QString, CommonTextField*> texts; // "terms", "refNotes", "advPayNote", "cashDiscount"
        QTimer* timer = nullptr;
        QTimer* cashTimer = nullptr;
        QWidget* cashBlock = nullptr;
        AppDropdown* cashType = nullptr;
    };
    void showSample();
    void render();
    KindPanel& panelFor(const QString& kindId);
    void fillPanel(KindPanel& panel, const QString& kindId, const PdfTemplateSettingsData& record, bool changed);
    QWidget* itemTableBox(const QString& kindId);
    QWidget* milkItemsBox();
    void showMilkItems(const QStringList& itemIds);
    void checkForChanges(const QString& kindId);
    QCoro::Task<void> saveFontSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize);
    // Stores every kind's current record; true when each one was stored.
    QCoro::Task<bool> saveEveryKind();

    std::function<void(const QString&)> m_onDefaultChoice;
    PrinterChoiceCard* m_card = nullptr;
    AppDropdown* m_theme = nullptr;
    AppDropdown* m_pageSize = nullptr;
    AppDropdown* m_orientation = nullptr;
    QPdfDocument* m_sampleDoc = nullptr;
    QBuffer* m_sampleBytes = nullptr;
    QPdfView* m_sample = nullptr;
    QLabel* m_noSample = nullptr;
    QString m_pdfTheme;
    bool m_isDairyIndustry = false;
    std::shared_ptr<PdfTemplateCubit> m_cubit;
    AppDropdown* m_invoiceSize = nullptr;
    AppDropdown* m_nameSize = nullptr;
    AppDropdown* m_template = nullptr;
    QStackedWidget* m_templateArea = nullptr;
    QStackedWidget* m_panels = nullptr;
    EmptyStateMessage* m_error = nullptr;
    std::map<QString, KindPanel> m_kindPanels;
    QGridLayout* m_milkChips = nullptr;
    std::optional<QStringList> m_milkItemIds;
    QStringList m_milkItemNames;
};
