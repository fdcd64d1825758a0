#include "screens/settings/export_data_panel.h"

#include "cubit/export/export_cubit.h"
#include "generated/app_localizations.h"
#include "screens/settings/settings_panel_parts.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace {

QWidget* tintedIcon(FrameIcons::Icon icon, int box, int size, QWidget* parent)
{
    auto* square = new QLabel(parent);
    square->setFixedSize(box, box);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(FrameIcons::pixmap(icon, size, AppColors::primaryBlue));
    square->setStyleSheet(QStringLiteral("background:#E8EEFA;border-radius:8px;"));
    return square;
}

} // namespace

ExportDataPanel::ExportDataPanel(QWidget* parent)
    : QWidget(parent)
    , m_cubit(getIt().create<ExportCubit>())
{
    QVBoxLayout* col = nullptr;
    QHBoxLayout* header = startSettingsPanel(this, QStringLiteral("exportDataPanel"), 14, QStringLiteral("exportPanelBack"), col);
    auto* title = new QLabel(loc("tallyPanelTitle"), this);
    title->setObjectName(QStringLiteral("exportPanelTitle"));
    title->setFont(AppTheme::baseFont(18, QFont::Bold));
    header->addWidget(title, 1);
    col->addLayout(header);

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("exportTallyRow"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#exportTallyRow{background:white;border:1px solid #E3E8F0;border-radius:10px;}"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(tintedIcon(FrameIcons::Icon::uploadFile, 44, 24, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(loc("tallyExportTitle"), card);
    name->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    texts->addWidget(name);
    auto* hint = new QLabel(loc("tallyExportHint"), card);
    hint->setObjectName(QStringLiteral("exportTallyHint"));
    hint->setWordWrap(true);
    hint->setFont(AppTheme::baseFont(12));
    hint->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    texts->addWidget(hint);
    row->addLayout(texts, 1);

    auto* holder = new QWidget(card);
    holder->setFixedSize(40, 40);
    auto* stack = new QStackedLayout(holder);
    m_button = new QToolButton(holder);
    m_button->setObjectName(QStringLiteral("exportTallyButton"));
    m_button->setToolTip(loc("tallyExportButton"));
    m_button->setAccessibleName(loc("tallyExportButton"));
    m_button->setIcon(FrameIcons::icon(FrameIcons::Icon::download, 20, AppColors::primaryBlue));
    m_button->setIconSize(QSize(20, 20));
    m_button->setFixedSize(40, 40);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setStyleSheet(QStringLiteral("QToolButton{background:#E8EEFA;border:none;border-radius:8px;}"
                                           "QToolButton:hover,QToolButton:focus{background:#D6E1F7;}"
                                           "QToolButton::menu-indicator{image:none;width:0;}"));
    m_menu = new QMenu(m_button);
    m_menu->setObjectName(QStringLiteral("exportFormatMenu"));
    for (const auto& [label, value] : {std::pair{"tallyFormatXml", "xml"}, std::pair{"tallyFormatJson", "json"}}) {
        QAction* a = m_menu->addAction(loc(label));
        a->setData(QString::fromLatin1(value));
        const QString format = QString::fromLatin1(value);
        connect(a, &QAction::triggered, this, [this, format] { startExport(format); });
    }
    m_button->setMenu(m_menu);
    stack->addWidget(m_button);
    m_ring = new CircularProgressIndicator(holder, 22);
    m_ring->setObjectName(QStringLiteral("exportTallyProgress"));
    auto* ringBox = new QWidget(holder);
    auto* ringLayout = new QHBoxLayout(ringBox);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    ringLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    stack->addWidget(ringBox);
    row->addWidget(holder);
    col->addWidget(card);
    col->addStretch(1);

    connect(m_cubit.get(), &CubitBase::changed, this, &ExportDataPanel::render);
    render();
    m_button->setFocus();
}

ExportDataPanel::~ExportDataPanel()
{
    // A running export ends by itself and writes its files; nobody hears of it any more.
    // (The holder's steps look for it after every wait, so it may go now.)
    m_cubit->close();
}

void ExportDataPanel::startExport(const QString& format)
{
    if (std::holds_alternative<ExportLoading>(m_cubit->state()))
        return;
    auto task = m_cubit->exportAllBills(format);
    Q_UNUSED(task);
}

void ExportDataPanel::render()
{
    const ExportState& state = m_cubit->state();
    const bool loading = std::holds_alternative<ExportLoading>(state);
    auto* stack = static_cast<QStackedLayout*>(m_button->parentWidget()->layout());
    stack->setCurrentIndex(loading ? 1 : 0);
    m_button->setEnabled(!loading);
    m_menu->setEnabled(!loading);
    if (const auto* error = std::get_if<ExportError>(&state)) {
        CommonSnackbar::showError(loc("tallyErrorPrefix") + error->message, true);
        m_cubit->reset();
    } else if (const auto* done = std::get_if<ExportSuccess>(&state)) {
        CommonSnackbar::showSuccess(loc("tallyExportedTo") + done->path);
        m_cubit->reset();
    } else if (std::holds_alternative<ExportInitial>(state) && !m_button->hasFocus() && isVisible()) {
        m_button->setFocus();
    }
}
