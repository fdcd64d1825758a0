#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class BarcodeScanner;
class QLabel;
class QLineEdit;
class QPushButton;

// The scan button's sheet. With a camera it shows the viewfinder and takes the first code the
// camera reads; the field below always takes a typed code or one a USB scanner types (it ends
// with Enter), so a device without a camera still scans. Closes with the code (trimmed), or with
// nothing when cancelled or dismissed.
class BarcodeScanSheet : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeScanSheet(std::unique_ptr<BarcodeScanner> scanner, QWidget* parent = nullptr);
    ~BarcodeScanSheet() override;

    // Opens the sheet as a bottom sheet over the window of `context` with this device's scanner
    // (BarcodeScanner::create) and completes with the code, or nothing when the user backed out.
    static QCoro::Task<std::optional<QString>> scan(QWidget* context);

    bool showsViewfinder() const;
    QLineEdit* input() const { return m_input; }
    QLabel* hint() const { return m_hint; }
    QLabel* error() const { return m_error; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // The sheet's answer (also when it is not in a bottom sheet).
    void finished(const std::optional<QString>& code);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void submitTyped();
    void finish(const std::optional<QString>& code);
    void cameraFailed();

    std::unique_ptr<BarcodeScanner> m_scanner;
    QLabel* m_viewfinder = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_input = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_done = false;
};
