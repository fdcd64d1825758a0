/*
 * Shows the pending conflicts as a list of cards and settles one of them in a dialog. The screen
 * holds two cubits: one supplies the list, the other runs the resolutions and is shared with the
 * dialog. Each change of the list cubit selects one of four stacked pages, and a tap on a card
 * opens the dialog on its record. The dialog's choice goes to the resolution cubit, whose signal
 * then reaches both sides: the dialog updates its buttons or closes, and the screen reloads the
 * list and reports the outcome.
 */
#include "screens/conflicts/conflict_screen.h"

#include "utils/bounded_json.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/tap_frame.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {

// Moves ownership out of the pointer that create() returns into a shared_ptr, because the
// resolution cubit is held by the screen and by each open dialog.
template <typename T>
std::shared_ptr<T> fromFactory()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

} // namespace

ConflictCard::ConflictCard(const Conflict& conflict, QWidget* parent)
    : RecordCard(conflict, parent)
{
    setObjectName(QStringLiteral("conflictCard"));
    setCursor(Qt::PointingHandCursor);
    // The selector names this one object, so the border and background do not spread to the labels
    // inside the card.
    setStyleSheet(QStringLiteral("#conflictCard { background: white; border: 1px solid #E4E9F2; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(this);
    auto* texts = new QVBoxLayout();
    auto* title = new QLabel(conflict.entityType + QStringLiteral(" • ") + conflict.entityId, this);
    title->setObjectName(QStringLiteral("conflictTitle"));
    QFont f = title->font();
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    // Versions 7 and 5 give "Server v7 • Client v5", with the creation time on a second line.
    auto* subtitle = new QLabel(QStringLiteral("Server v%1 • Client v%2\n%3")
                                    .arg(conflict.serverVersion)
                                    .arg(conflict.clientVersion)
                                    .arg(Utils::formatDate(conflict.createdAt, QStringLiteral("MMM d, yyyy h:mm a"), true)),
                                this);
    subtitle->setObjectName(QStringLiteral("conflictSubtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addWidget(new QLabel(QStringLiteral("›"), this));
}

QString ConflictDetailDialog::paneText(const QString& storedJson)
{
    const auto decoded = bounded_json::parseOrDiscarded(storedJson);
    // Text that does not parse comes back as a discarded value, not as an exception. Text such as
    // [1,2] parses but is no object, so it is shown as {} too.
    const auto shown = !decoded.is_discarded() && decoded.is_object() ? decoded : nlohmann::ordered_json::object();
    return QString::fromStdString(shown.dump(2));
}

// The conflict is copied because a reload of the list deletes the card whose record was passed in,
// while the dialog may still be open on it.
ConflictDetailDialog::ConflictDetailDialog(const Conflict& conflict, std::shared_ptr<ConflictResolutionCubit> resolution,
                                           QWidget* parent)
    : QDialog(parent)
    , m_conflict(conflict)
    , m_resolution(std::move(resolution))
{
    setObjectName(QStringLiteral("conflictDetailDialog"));
    setWindowTitle(conflict.entityType + QStringLiteral(" conflict"));
    setMaximumSize(960, 720);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(conflict.entityType + QStringLiteral(" conflict"), this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Entity ID: ") + conflict.entityId, this));

    auto* panes = new QHBoxLayout();
    // Builds one captioned, read-only text column. The box has no parent until addLayout() takes
    // it over; both columns get stretch 1 and so share the width evenly.
    auto pane = [this](const QString& caption, const QString& text, const QString& name) {
        auto* box = new QVBoxLayout();
        auto* label = new QLabel(caption, this);
        QFont bf = label->font();
        bf.setBold(true);
        label->setFont(bf);
        auto* edit = new QPlainTextEdit(text, this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        box->addWidget(label);
        box->addWidget(edit, 1);
        return box;
    };
    panes->addLayout(pane(QStringLiteral("Server"), paneText(conflict.serverData), QStringLiteral("serverPane")), 1);
    panes->addLayout(pane(QStringLiteral("Mine"), paneText(conflict.clientData), QStringLiteral("minePane")), 1);
    layout->addLayout(panes, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setFlat(true);
    m_keepServer = new QPushButton(QStringLiteral("Keep Server"), this);
    m_keepServer->setObjectName(QStringLiteral("keepServerButton"));
    m_keepMine = new QPushButton(QStringLiteral("Keep Mine"), this);
    m_keepMine->setObjectName(QStringLiteral("keepMineButton"));
    for (auto* b : {m_close, m_keepServer, m_keepMine})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_keepServer, &QPushButton::clicked, this, [this] { resolve(QStringLiteral("server")); });
    // What the user sees as "Mine" is called "client" in the strategy passed to the cubit.
    connect(m_keepMine, &QPushButton::clicked, this, [this] { resolve(QStringLiteral("client")); });
    connect(m_resolution.get(), &CubitBase::changed, this, &ConflictDetailDialog::render);
    // A resolution may already be running on the shared cubit, so the buttons take their state now
    // and not at the next signal.
    render();
}

void ConflictDetailDialog::resolve(const QString& strategy)
{
    if (m_resolution->isResolving())
        return;
    // Set before the call, since the cubit may signal while resolve() is still running and
    // render() reads the flag then.
    m_started = true;
    m_resolution->resolve(m_conflict, strategy);
}

void ConflictDetailDialog::render()
{
    const bool busy = m_resolution->isResolving();
    for (auto* b : {m_close, m_keepServer, m_keepMine})
        b->setEnabled(!busy);
    m_keepServer->setText(busy ? QStringLiteral("Resolving...") : QStringLiteral("Keep Server"));
    // The flag tells a resolution started here from one that was already running on the shared
    // cubit; the end of the latter only enables the buttons. After a click the dialog goes through
    // busy (buttons off) to not busy (accept), on success and failure alike. Clearing the flag
    // first keeps a later signal from accepting again.
    if (m_started && !busy) {
        m_started = false;
        accept();
    }
}

ConflictScreen::ConflictScreen(QWidget* parent)
    : QWidget(parent)
    , m_conflicts(fromFactory<ConflictCubit>())
    , m_resolution(fromFactory<ConflictResolutionCubit>())
{
    setObjectName(QStringLiteral("conflictScreen"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Conflict Center"), header);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    headerRow->addWidget(new BackButtonRow({}, title, std::nullopt, header), 1);
    auto* refresh = new QToolButton(header);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setText(QStringLiteral("⟳"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    headerRow->addWidget(refresh);
    layout->addWidget(header);

    auto* bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    m_loading = progressPage(bodyHost);
    m_failure = new QLabel(bodyHost);
    m_failure->setObjectName(QStringLiteral("failureText"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_empty = new QLabel(QStringLiteral("No pending conflicts"), bodyHost);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(bodyHost);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("conflictList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setSpacing(12);
    scroll->setWidget(m_list);
    // The order fixes the page indexes: spinner 0, failure 1, empty text 2, list 3. render()
    // selects the list by the number 3, because the scroll area is not kept as a member; a page
    // added before it would shift that number.
    for (QWidget* w : {m_loading, static_cast<QWidget*>(m_failure), static_cast<QWidget*>(m_empty), static_cast<QWidget*>(scroll)})
        m_body->addWidget(w);
    layout->addWidget(bodyHost, 1);

    connect(refresh, &QToolButton::clicked, this, [this] { m_conflicts->loadConflicts(true); });
    connect(m_conflicts.get(), &CubitBase::changed, this, &ConflictScreen::render);
    connect(m_resolution.get(), &CubitBase::changed, this, &ConflictScreen::renderResolution);
    // The signals are connected and the present state is drawn before the load starts, so no
    // change it reports is missed.
    render();
    m_conflicts->loadConflicts(true);
}

// Dropping the pointers need not end the cubits: an open dialog holds a share of m_resolution and,
// as a child widget, is deleted only after this body and the members. Hence both are closed
// explicitly.
ConflictScreen::~ConflictScreen()
{
    m_conflicts->close();
    m_resolution->close();
}

void ConflictScreen::openDetail(const Conflict& conflict)
{
    auto* dialog = new ConflictDetailDialog(conflict, m_resolution, this);
    // open() returns at once, so the dialog lives on the heap and deletes itself when it is
    // accepted or rejected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void ConflictScreen::render()
{
    const auto& state = m_conflicts->state();
    if (const auto* failure = std::get_if<ConflictFailure>(&state)) {
        m_failure->setText(failure->message);
        m_body->setCurrentWidget(m_failure);
        return;
    }
    const auto* loaded = std::get_if<ConflictLoaded>(&state);
    // Whatever is neither failed nor loaded shows the spinner, including the state before the
    // first load.
    if (!loaded) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    if (loaded->conflicts.empty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Deleting a layout item does not delete its widget, so the card is released separately. The
    // stretch at the end is an item without a widget, hence the null test; it is removed too and
    // added again after the new cards.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const auto& c : loaded->conflicts) {
        auto* card = new ConflictCard(c, m_list);
        card->setOnTap([this](const Conflict& conflict) { openDetail(conflict); });
        m_listLayout->addWidget(card);
    }
    m_listLayout->addStretch(1);
    m_body->setCurrentIndex(3);
}

void ConflictScreen::renderResolution()
{
    const auto& state = m_resolution->state();
    if (const auto* success = std::get_if<ConflictResolutionSuccess>(&state)) {
        // Passing false reads the local list again without asking the server.
        m_conflicts->loadConflicts(false);
        CommonSnackbar::showSuccess(QStringLiteral("Conflict resolved with ") + success->strategy);
    } else if (const auto* failure = std::get_if<ConflictResolutionFailure>(&state)) {
        CommonSnackbar::showError(failure->message, true);
    }
}
