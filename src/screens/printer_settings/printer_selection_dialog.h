#pragma once

#include "services/printing/printer_service.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The modal printer choice: lists the installed printers (default first), scans again on
// request, and closes with the printer the user taps, which becomes the default printer.
class PrinterSelectionDialog : public QWidget {
    Q_OBJECT
public:
    explicit PrinterSelectionDialog(QWidget* parent = nullptr);

    // Shows the dialog over the window of `context` (a tap beside it does not close it) and
    // completes with the printer picked, none when closed.
    static QCoro::Task<std::optional<PrinterModel>> run(QWidget* context);

    QString statusText() const;
    QListWidget* list() const { return m_list; }
    QPushButton* scanButton() const { return m_scan; }
    // Picks the printer of that row as a tap does.
    void choose(int row);

signals:
    void finished(const std::optional<PrinterModel>& printer);

private:
    void load(bool scanning);
    void showPrinters();
    void setBusy(bool busy, const QString& status);

    QLabel* m_status = nullptr;
    QWidget* m_spinner = nullptr;
    QPushButton* m_scan = nullptr;
    QStackedWidget* m_area = nullptr;
    QListWidget* m_list = nullptr;
    std::vector<PrinterModel> m_printers;
    std::optional<PrinterModel> m_selected;
    bool m_busy = false;
};
