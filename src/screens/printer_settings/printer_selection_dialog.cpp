/*
 * Lets the user pick a printer in a modal window and stores the pick as the default through
 * PrinterService. A static initializer gives PrinterDialogHelper a function that ends in run. run
 * hosts the widget in a ModalOverlay and waits; inside, load fills m_printers, showPrinters
 * mirrors that vector row by row into the list, and choose turns a row back into a printer and
 * emits finished. setBusy brackets both load and choose, and its m_busy flag keeps a rescan or a
 * second pick from starting meanwhile.
 */
#include "screens/printer_settings/printer_selection_dialog.h"

#include "generated/app_localizations.h"
#include "services/printing/printer_dialog_helper.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The application's printer choice is this dialog.
const bool dialogInstalled = [] {
    // Registration happens during static initialization, normally before a QApplication exists, so
    // just the function is handed over here and no widget is built.
    PrinterDialogHelper::installDialog([](QObject* context) -> QCoro::Task<std::optional<PrinterModel>> {
        // A null context, or one that is no widget, becomes a null parent here, and run then
        // completes at once without a printer.
        QWidget* parent = qobject_cast<QWidget*>(context);
        auto choosing = PrinterSelectionDialog::run(parent);
        co_return co_await std::move(choosing);
    });
    return true;
}();

// The printer's kind before its name: network, shared (through another computer) or local.
QString kindIcon(const PrinterModel& p)
{
    // Network wins over shared: a printer with both flags gets the network sign.
    if (p.isNetworkPrinter)
        return QStringLiteral("\u21C4");
    if (p.isShared)
        return QStringLiteral("\u2194");
    return QStringLiteral("\U0001F5A8");
}

} // namespace

PrinterSelectionDialog::PrinterSelectionDialog(QWidget* parent)
    : QWidget(parent)
{
    (void)dialogInstalled;
    setObjectName(QStringLiteral("printerSelectionDialog"));
    setMinimumWidth(460);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(12);

    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("\U0001F5A8"));
    icon->setFont(AppTheme::baseFont(20));
    auto* heading = new QLabel(loc("printingSelectPrinter"));
    heading->setFont(AppTheme::baseFont(18, QFont::DemiBold));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("printerDialogClose"));
    close->setIcon(AppIcons::icon(AppIcons::Icon::close, 20, AppColors::textDark));
    close->setAutoRaise(true);
    title->addWidget(icon);
    title->addWidget(heading, 1);
    title->addWidget(close);
    col->addLayout(title);

    auto* statusRow = new QHBoxLayout;
    m_spinner = new CircularProgressIndicator(nullptr, 16);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("printerDialogStatus"));
    m_status->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    statusRow->addWidget(m_spinner);
    statusRow->addWidget(m_status, 1);
    col->addLayout(statusRow);

    m_scan = new QPushButton(loc("printingScanAgain"));
    m_scan->setObjectName(QStringLiteral("printerDialogScan"));
    m_scan->setMinimumHeight(40);
    m_scan->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;}"
                                         "QPushButton:disabled{background:#B0BEC5;}")
                              .arg(AppColors::primaryBlue.name()));
    col->addWidget(m_scan);

    auto* listTitle = new QLabel(loc("printingAvailableDevices"));
    listTitle->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    col->addWidget(listTitle);

    m_area = new QStackedWidget;
    auto* loading = new QWidget;
    auto* lc = new QVBoxLayout(loading);
    lc->addStretch();
    lc->addWidget(new CircularProgressIndicator(nullptr, 28), 0, Qt::AlignHCenter);
    auto* lt = new QLabel(loc("printingScanningForDevices"));
    lc->addWidget(lt, 0, Qt::AlignHCenter);
    lc->addStretch();
    auto* empty = new QWidget;
    auto* ec = new QVBoxLayout(empty);
    ec->addStretch();
    auto* ei = new QLabel(QStringLiteral("\u2298"));
    ei->setFont(AppTheme::baseFont(32));
    ec->addWidget(ei, 0, Qt::AlignHCenter);
    auto* et = new QLabel(loc("printingNoDevicesFound"));
    et->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    ec->addWidget(et, 0, Qt::AlignHCenter);
    auto* es = new QLabel(loc("printingMakeSureConnected"));
    es->setWordWrap(true);
    es->setAlignment(Qt::AlignCenter);
    es->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    ec->addWidget(es);
    ec->addStretch();
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("printerDialogList"));
    m_list->setStyleSheet(QStringLiteral("QListWidget{border:1px solid #E3E8F0;border-radius:8px;}"
                                         "QListWidget::item{padding:10px;border-bottom:1px solid #E3E8F0;}"
                                         "QListWidget::item:selected{background:#F5F8FF;color:#222B45;}"));
    m_area->addWidget(loading);
    m_area->addWidget(empty);
    m_area->addWidget(m_list);
    m_area->setMinimumHeight(220);
    col->addWidget(m_area, 1);

    // Closing reports an empty choice through the same signal as a pick, so run has one place
    // where it ends.
    connect(close, &QToolButton::clicked, this, [this] { emit finished(std::nullopt); });
    connect(m_scan, &QPushButton::clicked, this, [this] { load(true); });
    // The row number is enough to find the printer because showPrinters adds one item per entry of
    // m_printers in the same order; sorting or filtering the list alone would make choose pick the
    // wrong one.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    // The busy state is set before the first load is queued, so the dialog opens on its spinner
    // page. The zero timer lets the constructor finish before the printers are read; with this as
    // context the call is dropped if the dialog is gone by then.
    setBusy(true, loc("printingScanningForDevices"));
    m_area->setCurrentIndex(0);
    QTimer::singleShot(0, this, [this] { load(false); });
}

QString PrinterSelectionDialog::statusText() const
{
    return m_status->text();
}

void PrinterSelectionDialog::setBusy(bool busy, const QString& status)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    m_status->setText(status);
    // The button takes the scanning text just for a rescan. The first load and choose pass another
    // status text, so the button then keeps its normal label and is only disabled.
    m_scan->setText(busy && status == loc("printingScanning") ? loc("printingScanning") : loc("printingScanAgain"));
    m_scan->setEnabled(!busy);
}

void PrinterSelectionDialog::load(bool scanning)
{
    // Only a rescan is refused while busy. The first load arrives with m_busy already true from
    // the constructor, so testing m_busy alone would block it and the list would not fill.
    if (m_busy && scanning)
        return;
    setBusy(true, scanning ? loc("printingScanning") : loc("printingScanningForDevices"));
    // A rescan leaves the current page in view and shows its progress in the status row and on the
    // button.
    if (!scanning)
        m_area->setCurrentIndex(0);
    try {
        PrinterService& service = PrinterService::instance();
        if (service.isInitialized())
            service.refreshPrinters();
        else
            service.initialize();
        // Both members must be set before showPrinters, which takes the rows from m_printers and
        // the highlight from m_selected.
        m_printers = service.printers();
        m_selected = service.defaultPrinter();
        showPrinters();
        // An empty first load says that nothing was found; an empty rescan gives the count
        // instead, ending in (0). showPrinters has switched to the empty page either way.
        if (m_printers.empty() && !scanning)
            setBusy(false, loc("printingNoDevicesFound"));
        else
            setBusy(false, loc("printingAvailableDevices") + QStringLiteral(" (%1)").arg(m_printers.size()));
    } catch (const std::exception&) {
        setBusy(false, loc("printingDiscoverFailed"));
        CommonSnackbar::showError(loc("printingDiscoverFailed"), true);
    }
}

void PrinterSelectionDialog::showPrinters()
{
    m_list->clear();
    for (const PrinterModel& p : m_printers) {
        QString text = kindIcon(p) + QStringLiteral("  ") + p.displayName();
        if (p.isDefault)
            text += QStringLiteral("    [") + loc("printingDefaultPrinterBadge") + QLatin1Char(']');
        auto* item = new QListWidgetItem(text);
        item->setForeground(p.isDefault ? AppColors::successGreen : AppColors::primaryBlue);
        item->setData(Qt::UserRole, p.name);
        m_list->addItem(item);
        // Selection works only for an item that is already in a list widget, so this comes after
        // addItem.
        if (m_selected && m_selected->name == p.name)
            item->setSelected(true);
    }
    // Page numbers follow the addWidget order in the constructor: 0 loading, 1 nothing found, 2
    // the list.
    m_area->setCurrentIndex(m_printers.empty() ? 1 : 2);
}

void PrinterSelectionDialog::choose(int row)
{
    // The method is public, so the row may be anything: with three printers, -1 and 3 are both
    // dropped. A pick during a load or another pick is ignored too.
    if (row < 0 || row >= int(m_printers.size()) || m_busy)
        return;
    // A copy, not a reference: m_printers is replaced below, and chosen is still needed for the
    // text and the signal.
    const PrinterModel chosen = m_printers[std::size_t(row)];
    setBusy(true, loc("printingScanningForDevices"));
    bool ok = false;
    try {
        ok = PrinterService::instance().setDefaultPrinter(chosen.name);
    } catch (const std::exception&) {
        // An exception and a plain refusal take the same path.
        ok = false;
    }
    if (ok) {
        // Fetched again so that the isDefault flags, and with them the badge and the colour,
        // follow the new default.
        m_printers = PrinterService::instance().printers();
        m_selected = chosen;
        showPrinters();
        const QString text = chosen.name + QLatin1Char(' ') + loc("printingSetAsDefault");
        setBusy(false, text);
        CommonSnackbar::showSuccess(text);
    } else {
        setBusy(false, loc("printingSetDefaultFailed"));
        CommonSnackbar::showError(loc("printingSetDefaultFailed"), true);
    }
    // Sent on both branches, so the dialog ends with the tapped printer even when it could not be
    // stored as default; m_selected and the list then stay as they were.
    emit finished(chosen);
}

QCoro::Task<std::optional<PrinterModel>> PrinterSelectionDialog::run(QWidget* context)
{
    if (!context)
        co_return std::nullopt;
    auto* dialog = new PrinterSelectionDialog;
    ModalOverlay::Options o;
    o.barrierDismissible = false;
    o.maxWidth = 520;
    o.accessibleName = loc("printingSelectPrinter");
    auto* overlay = new ModalOverlay(context, dialog, o);
    // The slot and this coroutine share the result, so it stays valid for whichever lives longer.
    // It starts empty, which is what the caller gets if the overlay ends without finished.
    auto result = std::make_shared<std::optional<PrinterModel>>();
    QPointer<ModalOverlay> guard(overlay);
    QObject::connect(dialog, &PrinterSelectionDialog::finished, overlay, [overlay, result](const std::optional<PrinterModel>& p) {
        *result = p;
        // The overlay is closed with just the printer's name, or an invalid QVariant for none; the
        // full PrinterModel travels through result, which is therefore written first.
        overlay->closeWith(p ? QVariant(p->name) : QVariant());
    });
    overlay->open();
    co_await overlay->result();
    co_return *result;
}
