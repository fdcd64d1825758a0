#pragma once

#include "services/printing/printer_service.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class QObject;

// How the program obtains the printer to print on. A receipt goes to the stored receipt
// printer and a label to the stored label printer when that printer is installed; otherwise
// (and always for the settings screen) the user picks one in the printer selection dialog. The
// system's default printer is never taken silently. No operation throws.
class PrinterDialogHelper {
public:
    enum class Purpose { receipt, label, settings };
    // Shows the selection dialog over `context` and completes with the printer picked (none when
    // closed); installed by the user interface.
    using DialogRunner = std::function<QCoro::Task<std::optional<PrinterModel>>(QObject* context)>;
    static void installDialog(DialogRunner runner);

    // With `autoDefault`, the stored printer of the purpose when it is installed; otherwise the
    // dialog. No local printer at all: the error toast "USB printer not connected" and none.
    static QCoro::Task<std::optional<PrinterModel>> showPrinterSelectionWithAutoDefault(
        QObject* context, bool autoDefault, Purpose purpose = Purpose::settings);
    static QCoro::Task<std::optional<PrinterModel>> showPrinterSelectionDialog(QObject* context,
                                                                               Purpose purpose = Purpose::settings);

    // The stored printer name of a purpose (the label printer is kept apart from the receipt one).
    static std::optional<QString> storedPrinterName(Purpose purpose);
    static void storePrinter(Purpose purpose, const QString& name);
};
