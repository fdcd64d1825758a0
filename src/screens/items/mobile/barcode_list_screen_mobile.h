#pragma once

#include "cubit/printer_settings/barcode_generator_cubit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <map>
#include <memory>

class AppDropdown;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The phone label list: the label lines of the shared barcode generator holder as cards whose
// copies can be changed or which can be removed, the label paper width, the generator to add
// lines, and printing without a preview. It uses the holder without owning it: leaving the
// screen keeps the lines, and so does coming back from the generator opened here.
class BarcodeListScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeListScreenMobile(QWidget* parent = nullptr);

    // The lines "Print" hands on: those with at least one copy, in list order.
    static std::vector<BarcodeGeneratorItem> linesToPrint(const BarcodeGeneratorConfig& config);

    QString paperSize() const { return m_paperSize; }
    AppDropdown* paperSizeDropdown() const { return m_paper; }
    QLineEdit* countField(const QString& itemId) const;
    QCoro::Task<void> print();
    // Opens the generator over this screen (its lines stay when it closes).
    void openGenerator();

private:
    void render();
    void loadPaperSize();

    std::shared_ptr<BarcodeGeneratorCubit> m_cubit;
    QString m_paperSize = QStringLiteral("2inch");
    AppDropdown* m_paper;
    QWidget* m_empty;
    QWidget* m_listHost;
    QVBoxLayout* m_list;
    std::vector<QString> m_shownIds;
    std::map<QString, QLineEdit*> m_counts;
    QPushButton* m_generate;
    QPushButton* m_print;
};
