/*
 * Shows the barcode lines held by a BarcodeGeneratorCubit as cards with an editable label count,
 * and prints them or opens the generator to add more. The cubit's state is the single source of
 * the lines: edits and removals go to the cubit, its changed signal calls render, and render
 * brings the widgets in line with the state. Cards are rebuilt only when the list of item ids
 * differs from the one last shown, so typing a count does not destroy the field in use. The paper
 * size is read from and stored through SessionManager.
 */
#include "screens/items/mobile/barcode_list_screen_mobile.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "screens/printer_settings/barcode_generator_screen.h"
#include "composition/service_locator.h"
#include "services/printing/print_jobs.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/styled_frame.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Any value other than "3inch" gets the 2 inch label, so a further paper size needs its own case
// here.
QString paperLabel(const QString& value)
{
    if (value == QLatin1String("3inch"))
        return QStringLiteral("3 Inch (80mm)");
    return QStringLiteral("2 Inch (58mm)");
}

// Treats an empty configuration like no configuration, so callers test one pointer. It points into
// the state passed in and must not be kept once that state changes.
const BarcodeGeneratorConfig* linesOf(const BarcodeGeneratorState& st)
{
    const auto* updated = std::get_if<BarcodeGeneratorConfigUpdated>(&st);
    return updated && !updated->config.items.empty() ? &updated->config : nullptr;
}

} // namespace

BarcodeListScreenMobile::BarcodeListScreenMobile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barcodeListScreenMobile"));
    // A registered cubit is shared with its other users, so lines can change from outside this
    // screen; when none is registered the screen has its own.
    m_cubit = getIt().isRegistered<BarcodeGeneratorCubit>() ? getIt().get<BarcodeGeneratorCubit>() : std::make_shared<BarcodeGeneratorCubit>();
    auto* col = bareLayout<QVBoxLayout>(this, 0);

    auto* paperBox = new QWidget(this);
    auto* pcol = new QVBoxLayout(paperBox);
    pcol->setContentsMargins(16, 16, 16, 8);
    AppDropdown::Options o;
    o.label = loc("printingSelectPageSize");
    o.value = m_paperSize;
    for (const auto& opt : thermalPaperSizeOptions())
        o.items.push_back({opt.value, paperLabel(opt.value)});
    // The choice is kept in the member first, so a failure to store it is only logged and the
    // screen goes on with the new size.
    o.onChanged = [this](const QVariant& v) {
        m_paperSize = v.toString();
        try {
            SessionManager::setLablePaperSize(m_paperSize);
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] BarcodeListScreenMobile paper size not stored: ") + QString::fromUtf8(e.what()));
        }
    };
    m_paper = new AppDropdown(o, paperBox);
    m_paper->setObjectName(QStringLiteral("barcodePaperSize"));
    pcol->addWidget(m_paper);
    col->addWidget(paperBox);

    m_empty = invEmptyPage(InvIcon::code, loc("printingNoBarcodeItems"), QString(), this);
    m_empty->setObjectName(QStringLiteral("barcodeListEmpty"));
    // This page and the list host both have stretch 1, but render shows just one of them at a
    // time, so that one fills the space above the bar.
    col->addWidget(m_empty, 1);
    m_listHost = new QWidget(this);
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(16, 8, 16, 16);
    m_list->setSpacing(12);
    m_list->setAlignment(Qt::AlignTop);
    col->addWidget(m_listHost, 1);

    auto* bar = styledFrame(this, QStringLiteral("barcodeListBar"),
                            QStringLiteral("#barcodeListBar { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* brow = new QHBoxLayout(bar);
    brow->setContentsMargins(16, 10, 16, 10);
    brow->setSpacing(16);
    m_generate = invSecondaryButton(loc("items2GenerateBarcode"), bar);
    m_generate->setObjectName(QStringLiteral("barcodeListGenerate"));
    m_generate->setMinimumHeight(48);
    m_print = invFilledButton(loc("itemsPrint"), bar, AppColors::primaryBlue.name(), 48);
    m_print->setObjectName(QStringLiteral("barcodeListPrint"));
    brow->addWidget(m_generate, 1);
    brow->addWidget(m_print, 1);
    col->addWidget(bar);
    connect(m_generate, &QPushButton::clicked, this, [this] { openGenerator(); });
    // The returned task is dropped on purpose of the click handler's void form; a QCoro coroutine
    // keeps running without it, and print deals with its own errors.
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });

    // With this screen as the context the connection ends when the screen is destroyed, which
    // matters because a shared cubit can live longer. A failure state carries no lines, so after
    // the toast render shows the empty page.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] {
        if (const auto* f = std::get_if<BarcodeGeneratorFailure>(&m_cubit->state()))
            CommonSnackbar::showError(f->message);
        render();
    });
    // Both calls need the widgets built above: the first sets the dropdown, the second switches
    // the pages and fills the list.
    loadPaperSize();
    render();
}

// A missing or empty stored size, or a failed read, leaves the default in place; the dropdown is
// set in each of these cases.
void BarcodeListScreenMobile::loadPaperSize()
{
    try {
        if (const auto stored = SessionManager::getLablePaperSize(); stored && !stored->isEmpty())
            m_paperSize = *stored;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] BarcodeListScreenMobile paper size not read: ") + QString::fromUtf8(e.what()));
    }
    m_paper->setValue(m_paperSize);
}

// Lines with no labels wanted are left out: counts of 3, 0 and 2 give the first and third line.
std::vector<BarcodeGeneratorItem> BarcodeListScreenMobile::linesToPrint(const BarcodeGeneratorConfig& config)
{
    std::vector<BarcodeGeneratorItem> out;
    for (const auto& line : config.items)
        if (line.numberOfLabels > 0)
            out.push_back(line);
    return out;
}

QLineEdit* BarcodeListScreenMobile::countField(const QString& itemId) const
{
    const auto it = m_counts.find(itemId);
    return it == m_counts.end() ? nullptr : it->second;
}

void BarcodeListScreenMobile::render()
{
    const BarcodeGeneratorConfig* config = linesOf(m_cubit->state());
    // The paper width is locked while lines exist (their labels were laid out for it).
    m_paper->comboBox()->setEnabled(config == nullptr);
    m_empty->setVisible(config == nullptr);
    m_listHost->setVisible(config != nullptr);
    // The ids in order decide between updating and rebuilding. Going from A, B to A, B only
    // refreshes counts; going to B, or to B, A, rebuilds all cards.
    std::vector<QString> ids;
    if (config)
        for (const auto& line : config->items)
            ids.push_back(line.itemId);
    if (ids == m_shownIds) {
        // Same lines: only counts change, and the field being typed in keeps its text.
        if (config)
            for (const auto& line : config->items)
                if (QLineEdit* e = countField(line.itemId); e && !e->hasFocus())
                    e->setText(QString::number(line.numberOfLabels));
        return;
    }
    m_shownIds = ids;
    // The field pointers are forgotten before their cards go, so countField cannot return one that
    // is about to be deleted.
    m_counts.clear();
    // takeAt hands over the layout item, which is deleted here at once. The card itself waits for
    // deleteLater because render can run inside the click of that card's own remove button, which
    // must survive until the click is handled.
    while (QLayoutItem* it = m_list->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    if (!config)
        return;
    for (const auto& line : config->items) {
        auto* card = styledFrame(m_listHost, QStringLiteral("barcodeLineCard"),
                                 QStringLiteral("#barcodeLineCard { background: white; border-radius: 10px; }"));
        addDropShadow(card, 6, QPointF(0, 1), 40);
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(16, 16, 16, 16);
        c->setSpacing(8);
        auto* head = new QHBoxLayout();
        head->addWidget(invTitle(line.header, 12, AppColors::textDark, card), 1);
        auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), card);
        del->setObjectName(QStringLiteral("barcodeLineRemove"));
        del->setMinimumSize(44, 44);
        // The handlers keep a copy of the id, because the line belongs to the cubit's state and
        // may be gone when they run.
        const QString itemId = line.itemId;
        connect(del, &QToolButton::clicked, this, [this, itemId] {
            try {
                m_cubit->removeBarcodeItem(itemId);
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] BarcodeListScreenMobile _onRemoveBarcodeItem e:") + QString::fromUtf8(e.what()));
                CommonSnackbar::showError(loc("phItemsFailedToRemove") + QString::fromUtf8(e.what()));
            }
        });
        head->addWidget(del);
        c->addLayout(head);
        auto* countRow = new QHBoxLayout();
        countRow->addWidget(new QLabel(loc("phItemsNumberOfLabels"), card));
        auto* count = new QLineEdit(QString::number(line.numberOfLabels), card);
        count->setObjectName(QStringLiteral("barcodeLineCount"));
        count->setFixedSize(120, 45);
        count->setValidator(new QIntValidator(0, 99999, count));
        count->setInputMethodHints(Qt::ImhDigitsOnly);
        count->addAction(invIcon(InvIcon::pencil, AppColors::primaryBlue, 16), QLineEdit::TrailingPosition);
        // textEdited reports typing only, not the setText calls in render, so refreshing the
        // counts does not send them back to the cubit.
        connect(count, &QLineEdit::textEdited, this, [this, itemId](const QString& t) {
            bool ok = false;
            const int n = t.toInt(&ok);
            // An empty field or 0 is not passed on, so the cubit keeps the last valid count.
            // Typing 12 sends 1 and then 12; clearing the field afterwards leaves 12 in force.
            if (ok && n > 0)
                m_cubit->updateItemBarcodeConfig(itemId, n);
        });
        m_counts[itemId] = count;
        countRow->addWidget(count);
        countRow->addStretch(1);
        c->addLayout(countRow);
        for (const QString& text : {line.line1.trimmed(), line.line2.trimmed()}) {
            auto* l = new QLabel(text, card);
            l->setWordWrap(true);
            c->addWidget(l);
        }
        m_list->addWidget(card);
    }
}

void BarcodeListScreenMobile::openGenerator()
{
    // Without a navigator above this widget there is nowhere to push the page, so the button does
    // nothing.
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    auto* generator = new BarcodeGeneratorScreen();
    generator->setKeepsLinesOnClose(true);
    PageRoute route;
    route.page = MobilePage::innerPage(loc("printingGenerateBarcodes"), generator);
    nav->push(route);
}

// Prints the lines of the current state. Without a configuration it ends silently; with one whose
// counts are all 0 it tells the user to select items.
QCoro::Task<void> BarcodeListScreenMobile::print()
{
    const auto* updated = std::get_if<BarcodeGeneratorConfigUpdated>(&m_cubit->state());
    if (!updated)
        co_return;
    // A copy, since the cubit's state can change while the print job is awaited. The paper size
    // also comes from this copy and not from the dropdown.
    const BarcodeGeneratorConfig snapshot = updated->config;
    auto lines = linesToPrint(snapshot);
    if (lines.empty()) {
        CommonSnackbar::showError(loc("phItemsSelectItemsToPrint"));
        co_return;
    }
    // The user can leave the screen while printing. After the wait the code uses this guarded
    // pointer, which turns null when the screen is destroyed, and touches no members.
    QPointer<BarcodeListScreenMobile> self(this);
    QString error;
    try {
        auto task = PrintJobs::printBarcodePdf(this, std::move(lines), snapshot.paperSize);
        const PrintOutcome outcome = co_await task;
        error = outcome.error;
    } catch (const std::exception& e) {
        // A thrown exception and an error in the outcome end up in the same string, so both are
        // reported in one place.
        error = QString::fromUtf8(e.what());
    }
    // The failure is logged even if the screen is gone; the toast appears only while it still
    // exists.
    if (!error.isEmpty()) {
        loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] BarcodeListScreenMobile _printSelectedBarcodes e:") + error);
        if (self)
            CommonSnackbar::showError(QStringLiteral("Print failed: ") + error);
    }
}
