#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class AppDropdown;
class BarcodeGeneratorCubit;
class BarcodeSymbolWidget;
class CommonTextField;
class ItemCubit;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class SearchableDropdownCore;
struct ItemWithRelational;

// The label composer: printer type, label paper width and label size, then items one by one
// with header, two free lines and copies; the list of lines and "Generate Barcodes", which opens
// the sheet preview. Works on the process-wide generator holder and empties it when it closes.
class BarcodeGeneratorScreen : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeGeneratorScreen(QWidget* parent = nullptr);
    ~BarcodeGeneratorScreen() override;

    BarcodeGeneratorCubit* cubit() const { return m_cubit.get(); }
    // Opened over the phone label list the lines stay when the screen closes (the list shows
    // them); otherwise closing empties the shared holder.
    void setKeepsLinesOnClose(bool keep) { m_keepLines = keep; }
    QString labelSize() const { return m_labelSize; }
    QString paperSize() const { return m_paperSize; }
    void selectItem(const std::optional<ItemWithRelational>& item);
    void addItemToBarcode();
    void generateBarcodes();

private:
    void initializeDefaults();
    void render();
    void refreshPreview();
    void refreshItemChoices();

    std::shared_ptr<BarcodeGeneratorCubit> m_cubit;
    std::shared_ptr<ItemCubit> m_itemCubit;
    bool m_keepLines = false;
    QString m_companyName;
    QString m_printerType;
    QString m_paperSize = QStringLiteral("2inch");
    QString m_labelSize;
    std::unique_ptr<ItemWithRelational> m_selected;

    AppDropdown* m_printer = nullptr;
    AppDropdown* m_paper = nullptr;
    AppDropdown* m_size = nullptr;
    QPushButton* m_add = nullptr;
    SearchableDropdownCore* m_itemPicker = nullptr;
    CommonTextField* m_count = nullptr;
    CommonTextField* m_header = nullptr;
    CommonTextField* m_line1 = nullptr;
    CommonTextField* m_line2 = nullptr;
    QLabel* m_previewHeader = nullptr;
    BarcodeSymbolWidget* m_previewBars = nullptr;
    QLabel* m_previewCode = nullptr;
    QLabel* m_previewLine1 = nullptr;
    QLabel* m_previewLine2 = nullptr;
    QStackedWidget* m_listArea = nullptr;
    QTableWidget* m_table = nullptr;
};
