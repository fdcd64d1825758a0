#include "widgets/document_editor/document_editor_frame.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/frame_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

DocumentEditorFrame::DocumentEditorFrame(LeftButtons left, QWidget* parent)
    : QWidget(parent)
    , m_left(left)
{
    setObjectName(QStringLiteral("documentEditorFrame"));
    setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 8);
    col->setSpacing(8);

    // header
    auto* titleBox = new QWidget(this);
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel(titleBox);
    m_title->setObjectName(QStringLiteral("editorTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: %1;").arg(AppColors::textDark.name()));
    m_number = new QLabel(titleBox);
    m_number->setObjectName(QStringLiteral("editorNumberDisplay"));
    m_number->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppColors::textGrey.name()));
    titles->addWidget(m_title);
    titles->addWidget(m_number);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    m_pickers = new QHBoxLayout;
    m_pickers->setSpacing(12);
    titleRow->addLayout(m_pickers);
    m_header = new BackButtonRow([this] { emit exitRequested(); }, titleBox, std::nullopt, this);
    col->addWidget(m_header);

    // body
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("editorBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("editorBodyContent"));
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 8, 0);
    m_body->setSpacing(16);
    m_scroll->setWidget(content);
    col->addWidget(m_scroll, 1);

    // bottom bar
    auto* bar = new QFrame(this);
    m_bar = bar;
    bar->setObjectName(QStringLiteral("editorBottomBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 6, 0, 0);
    barRow->setSpacing(8);
    if (left == LeftButtons::returnLinks) {
        m_link = button(QStringLiteral("linkPaymentButton"), false);
        m_link->setIcon(FrameIcons::icon(FrameIcons::Icon::payment, 18, AppColors::primaryBlue));
        m_history = button(QStringLiteral("paymentHistoryButton"), false);
        m_history->setIcon(FrameIcons::icon(FrameIcons::Icon::hourglass, 18, AppColors::primaryBlue));
        barRow->addWidget(m_link);
        barRow->addWidget(m_history);
        connect(m_link, &QPushButton::clicked, this, &DocumentEditorFrame::linkPaymentRequested);
        connect(m_history, &QPushButton::clicked, this, &DocumentEditorFrame::paymentHistoryRequested);
    } else {
        if (left == LeftButtons::uploadAndPrint) {
            m_upload = button(QStringLiteral("uploadBillButton"), false);
            m_upload->setIcon(FrameIcons::icon(FrameIcons::Icon::uploadFile, 18, AppColors::primaryBlue));
            barRow->addWidget(m_upload);
            connect(m_upload, &QPushButton::clicked, this, &DocumentEditorFrame::uploadBillRequested);
        }
        m_print = button(QStringLiteral("printButton"), false);
        m_print->setIcon(FrameIcons::icon(FrameIcons::Icon::pdf, 18, AppColors::primaryBlue));
        barRow->addWidget(m_print);
        connect(m_print, &QPushButton::clicked, this, &DocumentEditorFrame::printRequested);
    }
    barRow->addStretch(1);
    auto* note = new QFrame(bar);
    note->setObjectName(QStringLiteral("shortcutsNote"));
    note->setStyleSheet(QStringLiteral("QFrame#shortcutsNote { border: 1px solid %1; border-radius: 4px; }").arg(AppColors::border.name()));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(8, 4, 8, 4);
    noteRow->setSpacing(0);
    m_shortcutsLabel = new QLabel(note);
    m_shortcutsLabel->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 600; color: %1;").arg(AppColors::textDark.name()));
    m_shortcutsText = new QLabel(loc("editorShortcutKeys"), note);
    m_shortcutsText->setObjectName(QStringLiteral("shortcutsText"));
    m_shortcutsText->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(AppColors::textGrey.name()));
    noteRow->addWidget(m_shortcutsLabel);
    noteRow->addWidget(m_shortcutsText);
    barRow->addWidget(note);
    barRow->addStretch(1);
    m_saveNew = button(QStringLiteral("saveAndNewButton"), false);
    m_save = button(QStringLiteral("saveButton"), true);
    barRow->addWidget(m_saveNew);
    barRow->addWidget(m_save);
    connect(m_saveNew, &QPushButton::clicked, this, [this] { emit saveRequested(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { emit saveRequested(false); });
    col->addWidget(bar);

    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
        // The window's own shortcuts share some of these keys (Ctrl+Shift+S opens the sale bills):
        // inside the editor its own action is meant, also when Qt finds the keys ambiguous.
        connect(s, &QShortcut::activatedAmbiguously, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { emit saveRequested(false); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { emit saveRequested(true); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { emit printRequested(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { emit exitRequested(); });
    retranslateUi();
}

QPushButton* DocumentEditorFrame::button(const QString& objectName, bool primary)
{
    auto* b = new QPushButton(this);
    b->setObjectName(objectName);
    b->setProperty("variant", primary ? QStringLiteral("primary") : QStringLiteral("secondary"));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    if (primary)
        b->setMinimumWidth(110);
    return b;
}

void DocumentEditorFrame::retranslateUi()
{
    m_shortcutsLabel->setText(loc("saleEdShortcuts") + QLatin1Char(' '));
    if (m_print)
        m_print->setText(loc("txnActionPrint"));
    if (m_link)
        m_link->setText(loc("saleEdLinkPayment"));
    if (m_history)
        m_history->setText(loc("saleEdPaymentHistory"));
    if (m_upload)
        m_upload->setText(loc("saleEdUploadBill"));
    m_saveNew->setText(QString(loc("saleEdSaveAndNew")).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_save->setText(loc("save"));
}

void DocumentEditorFrame::setTitle(const QString& title)
{
    m_title->setText(title);
}

void DocumentEditorFrame::setNumberDisplay(const QString& text)
{
    m_number->setText(text);
}

void DocumentEditorFrame::scrollToTop()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void DocumentEditorFrame::setBusy(bool busy)
{
    for (QPushButton* b : {m_print, m_link, m_history, m_upload, m_saveNew, m_save})
        if (b)
            b->setEnabled(!busy);
}
