/*
 * Lets the user pick quantities from batches, and hosts the batch form, each in a modal bottom
 * sheet awaited as a coroutine. Steppers and typed quantities go into m_tally, and refresh()
 * redraws totals, rows and the confirm button from it. finish() sends the answer out once and
 * closes the overlay. pick() and draftBatchInSheet() share one pattern: the content's signal
 * stores the answer in a shared optional, the overlay closes after that, and the overlay's result
 * tells whether the answer counts.
 */
#include "widgets/line_items/mobile/batch_selection_sheet.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/amounts/amount_text.h"
#include "utils/shown_dates.h"
#include "widgets/common/line_edit_release.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/line_items/batch_creation_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTouch = 48;

QPushButton* sheetButton(const QString& text, bool primary, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setMinimumHeight(kTouch);
    b->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    b->setStyleSheet(primary ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;padding:0 12px;}"
                                              "QPushButton:disabled{background:#E3E8F0;color:#8F9BB3;}")
                                   .arg(AppColors::primaryBlue.name())
                             : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:8px;padding:0 12px;}")
                                   .arg(AppColors::primaryBlue.name()));
    return b;
}

QToolButton* stepButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFixedSize(kTouch, kTouch);
    b->setStyleSheet(QStringLiteral("QToolButton{font-size:22px;color:%1;border:1px solid #E3E8F0;border-radius:8px;background:white;}"
                                    "QToolButton:disabled{color:#C5CEE0;}")
                         .arg(AppColors::primaryBlue.name()));
    return b;
}

} // namespace

// The batches are moved into the tally before the body runs, so the rows are built from
// m_tally.offered() and not from the parameter, which is left moved-from.
BatchSelectionSheet::BatchSelectionSheet(std::vector<BatchModel> available, std::optional<std::vector<BatchModel>> preselected,
                                         bool allowExceed, QWidget* parent)
    : QWidget(parent)
    , m_tally(std::move(available), preselected, allowExceed)
{
    setObjectName(QStringLiteral("batchSelectionSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(10);

    addBatchTotals(col, this, m_selected, m_available);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("batchSheetList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* list = new QWidget;
    auto* lv = addBatchList(m_tally, list, 8, loc("phBatchNone"), false);
    for (const auto& b : m_tally.offered()) {
        Row row;
        const auto [h, texts] = startBatchRow(row, b.id, list, QMargins(10, 6, 6, 6));
        h->setSpacing(6);
        auto* number = new QLabel(b.batchNumber, row.frame);
        number->setObjectName(QStringLiteral("batchNumber"));
        number->setStyleSheet(QStringLiteral("font-weight:600;color:#222B45;"));
        // The Ignored width policy keeps a long batch number from widening the row; with
        // horizontal scrolling off, a wider row would push the steppers out of reach.
        number->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(number);
        endBatchRowTexts(row, texts, b.expiryDate ? locFormat("phBatchExpiry", {ShownDates::format(*b.expiryDate)}) : QString(), true);
        h->addLayout(texts, 1);
        row.minus = stepButton(QStringLiteral("−"), QStringLiteral("batchMinus"), row.frame);
        row.field = new QLineEdit(row.frame);
        row.field->setObjectName(QStringLiteral("batchQty"));
        row.field->setFixedSize(64, kTouch);
        row.field->setAlignment(Qt::AlignCenter);
        row.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row.field->setText(amounts::fmtQty(m_tally.quantityOf(b.id)));
        row.plus = stepButton(QStringLiteral("+"), QStringLiteral("batchPlus"), row.frame);
        h->addWidget(row.minus);
        h->addWidget(row.field);
        h->addWidget(row.plus);
        // The handlers capture their own copy of the id, as they run long after the loop variable
        // is gone.
        const QString id = b.id;
        connect(row.minus, &QToolButton::clicked, this, [this, id] {
            m_tally.decrement(id);
            refresh();
        });
        connect(row.plus, &QToolButton::clicked, this, [this, id] {
            m_tally.increment(id);
            refresh();
        });
        // Only typing arrives here. Text set by code does not emit textEdited, so redrawing a row
        // cannot loop back into the tally.
        connect(row.field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            // An unreadable text counts 0 until it reads; the field keeps what is being typed.
            m_tally.setQuantity(id, amounts::readNumber(text.trimmed()).value_or(0.0));
            refresh();
        });
        // On Return or loss of focus the field takes the tally's figure, so an unreadable text,
        // counted as 0, is replaced by the formatted 0. The field pointer is captured by value
        // because `row` is a local that is copied into m_rows.
        connect(row.field, &QLineEdit::editingFinished, this, [this, f = row.field, id] {
            f->setText(amounts::fmtQty(m_tally.quantityOf(id)));
        });
        lv->addWidget(row.frame);
        m_rows.push_back(row);
    }
    lv->addStretch(1);
    scroll->setWidget(list);
    // Four batches show at once; more scroll.
    const int rows = std::max(1, std::min(int(m_tally.offered().size()), 4));
    // Each row is reckoned at 48 + 20 = 68 px: no batches still reserve 68, two reserve 136, and
    // four or more reserve 272.
    scroll->setMinimumHeight(rows * (kTouch + 20));
    col->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = sheetButton(loc("cancel"), false, this);
    m_cancel->setObjectName(QStringLiteral("batchCancel"));
    m_confirm = sheetButton(loc("phBatchConfirm"), true, this);
    m_confirm->setObjectName(QStringLiteral("batchConfirm"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    col->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    // Validity is asked again at the click, so the picks are sent only if the tally accepts them
    // at that moment, whatever the button's state was.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_tally.isSelectionValid())
            finish(m_tally.selectedBatches());
    });
    // Comes last because refresh() needs the rows and m_confirm to exist.
    refresh();
}

// The child fields are deleted by the QWidget base destructor, which runs after m_tally has been
// destroyed, so they have to be released in this body.
BatchSelectionSheet::~BatchSelectionSheet()
{
    // A quantity still focused rewrites its text from the tally as it goes: not once the tally is gone.
    releaseLineEdits(this);
}

// Runs after each change to the tally. All rows are redrawn, not just the changed one, since what
// a row may still do can depend on the total.
void BatchSelectionSheet::refresh()
{
    showBatchTotals(m_tally, m_selected, locFormat("phBatchSelected", {amounts::shortestReal(m_tally.totalSelected())}), m_available,
                    locFormat("phBatchAvailableTotal", {amounts::shortestReal(m_tally.remaining())}));
    for (Row& r : m_rows) {
        const double stock = m_tally.stockOf(r.id);
        const double picked = m_tally.quantityOf(r.id);
        const bool exceed = m_tally.allowExceed();
        // Stock limits matter only when exceeding is not allowed. Then a stock of 10 with 3 picked
        // shows 10 and the remaining 7, the same stock with nothing picked shows just 10, and a
        // stock of 0 or less reads as out of stock. With exceeding allowed, the stock is shown
        // without a remainder, which could be negative.
        const bool outOfStock = !exceed && stock <= 0;
        QString status;
        if (exceed)
            status = locFormat("phBatchInStock", {amounts::shortestReal(stock)});
        else if (outOfStock)
            status = loc("phBatchOutOfStock");
        else if (picked > 0)
            status = locFormat("phBatchAvailableRemaining", {amounts::shortestReal(stock), amounts::shortestReal(stock - picked)});
        else
            status = locFormat("phBatchAvailable", {amounts::shortestReal(stock)});
        showBatchRow(m_tally, r, status, 8);
    }
    m_confirm->setEnabled(m_tally.isSelectionValid());
}

// Answers once: m_done is set before the signal, so a second click or a call made from a slot does
// nothing. The signal goes out before the overlay closes, so pick() has the answer stored by the
// time it resumes. A valid QVariant means confirmed, an invalid one means cancelled. Outside an
// overlay only the signal is sent.
void BatchSelectionSheet::finish(const std::optional<std::vector<BatchModel>>& picks)
{
    if (m_done)
        return;
    m_done = true;
    emit finished(picks);
    if (ModalOverlay* o = ModalOverlay::of(this))
        o->closeWith(picks ? QVariant(true) : QVariant());
}

QCoro::Task<std::optional<std::vector<BatchModel>>> BatchSelectionSheet::pick(QWidget* context, std::vector<BatchModel> available,
                                                                             std::optional<std::vector<BatchModel>> preselected, bool allowExceed)
{
    // `context` is needed only up to the opening of the sheet; nothing after the co_await touches
    // it, so it may be deleted while the sheet is open.
    if (!context || !context->window())
        co_return std::nullopt;
    auto* sheet = new BatchSelectionSheet(std::move(available), std::move(preselected), allowExceed);
    // The slot and this coroutine share ownership of the answer, so it stays valid whichever of
    // the two goes first.
    auto answer = std::make_shared<std::optional<std::vector<BatchModel>>>();
    QObject::connect(sheet, &BatchSelectionSheet::finished, sheet, [answer](const std::optional<std::vector<BatchModel>>& picks) { *answer = picks; });
    ModalOverlay* overlay = AppModalBottomSheet::open(context, new AppModalBottomSheet(sheet, loc("phBatchSelectTitle")));
    QCoro::Task<QVariant> closing = overlay->result();
    const QVariant closed = co_await closing;
    // Dismissed by the barrier, Escape or Back: no picks.
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *answer;
}

QCoro::Task<std::optional<BatchModel>> draftBatchInSheet(QWidget* context, std::optional<double> initialQuantity,
                                                         std::optional<double> initialCostPrice, std::optional<BatchModel> existingBatch)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto* form = new BatchCreationDialog(initialQuantity, initialCostPrice, std::move(existingBatch));
    // The dialog's content as a plain child of the sheet: the phone is narrower than the dialog.
    form->setWindowFlags(Qt::Widget);
    // Lifts the width limits of the dialog so that the form can follow the width of the sheet.
    form->setMinimumWidth(0);
    form->setMaximumWidth(QWIDGETSIZE_MAX);
    for (auto* b : form->findChildren<QPushButton*>())
        b->setMinimumHeight(kTouch);
    for (auto* b : form->findChildren<QComboBox*>())
        b->setMinimumHeight(kTouch);
    for (auto* b : form->findChildren<QToolButton*>()) {
        // A field's own marks (the date fields' calendar) stay as the field draws them.
        if (qobject_cast<QLineEdit*>(b->parentWidget()))
            continue;
        b->setMinimumSize(kTouch, kTouch);
    }
    // Every one-line input, the manufacturing and expiry date fields' too, is a tap target of
    // the same height.
    for (auto* e : form->findChildren<QLineEdit*>())
        e->setMinimumHeight(kTouch);
    auto answer = std::make_shared<std::optional<BatchModel>>();
    // The form keeps its height and scrolls when the phone is shorter than it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("batchDraftScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    scroll->setWidget(form);
    // The form asks for its full height up to 80% of the window. In an 800 px window the cap is
    // 640: a form of 500 px gets 500, one of 700 px gets 640 and scrolls.
    const int room = int(context->window()->height() * 0.8);
    scroll->setMinimumHeight(std::min(form->sizeHint().height(), room));
    ModalOverlay* overlay = AppModalBottomSheet::open(context, new AppModalBottomSheet(scroll, QString(), 0));
    // The form can finish after the overlay has been deleted; the guarded pointer then reads null
    // and the close is skipped.
    QPointer<ModalOverlay> layer(overlay);
    // The batch is stored before the overlay is closed, because closing is what lets the waiting
    // coroutine go on and read it. Any code other than Accepted closes with an invalid QVariant,
    // which ends as no batch.
    QObject::connect(form, &QDialog::finished, form, [form, answer, layer](int code) {
        if (code == QDialog::Accepted)
            *answer = form->result();
        if (layer)
            layer->closeWith(code == QDialog::Accepted ? QVariant(true) : QVariant());
    });
    QCoro::Task<QVariant> closing = overlay->result();
    const QVariant closed = co_await closing;
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *answer;
}
