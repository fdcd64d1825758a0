#include "widgets/common/search_field.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/two_line_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// Where an empty line edit writes its hint.
QRect hintRect(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    // The line edit keeps 2 px on each side of its text.
    QRect room = (edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins()).adjusted(2, 0, -2, 0);
    // The search icon (an action's button at the box's start) takes its room before the text.
    for (QWidget* w : edit->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || !w->inherits("QToolButton"))
            continue;
        if (w->geometry().center().x() < edit->width() / 2)
            room.setLeft(std::max(room.left(), w->geometry().right() + 5));
        else
            room.setRight(std::min(room.right(), w->geometry().left() - 5));
    }
    return room;
}

// The smallest type a hint takes to stand whole on two lines.
constexpr int kSmallestHintPixels = 11;

// The hint as the empty box shows it: on one line when it fits, else on two lines, in smaller
// type when it must.
TwoLineText shownHint(const QLineEdit* edit)
{
    return fitTwoLines(edit->placeholderText(), edit->font(), hintRect(edit), kSmallestHintPixels);
}

// The search box: its hint is drawn by the box itself, in the room the box measures, on one line
// when it fits and else on a second line, in smaller type when it must, instead of ending in "…"
// after a few words. (The line edit's own hint is drawn a few pixels narrower than any room
// measured from outside it, so a hint that just fits would be cut by it.)
class SearchEdit : public QLineEdit {
public:
    explicit SearchEdit(QWidget* parent)
        : QLineEdit(parent)
    {
        hideOwnHint();
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QLineEdit::changeEvent(e);
        if (e->type() == QEvent::PaletteChange && !m_settingPalette)
            hideOwnHint();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        if (!text().isEmpty() || placeholderText().isEmpty())
            return;
        const QRect room = hintRect(this);
        const TwoLineText hint = shownHint(this);
        QPainter p(this);
        p.setPen(m_hintColour);
        p.setFont(hint.font);
        if (hint.lines.size() == 2) {
            p.drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter), hint.lines.join(QLatin1Char('\n')));
            return;
        }
        const QString line = hint.lines.value(0);
        p.drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter), p.fontMetrics().elidedText(line, Qt::ElideRight, room.width()));
    }

private:
    // The line edit's own hint is made see-through; its colour is kept for the box's own.
    void hideOwnHint()
    {
        QPalette pal = palette();
        const QColor own = pal.color(QPalette::PlaceholderText);
        if (own.alpha() == 0)
            return;
        m_hintColour = own;
        pal.setColor(QPalette::PlaceholderText, Qt::transparent);
        m_settingPalette = true;
        setPalette(pal);
        m_settingPalette = false;
    }

    QColor m_hintColour;
    bool m_settingPalette = false;
};

} // namespace

SearchField::SearchField(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
    , m_edit(new SearchEdit(this))
{
    setObjectName(QStringLiteral("searchField"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#searchField{background:white;}"));
    setFixedHeight(70);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 10);
    row->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setPlaceholderText(m_o.hintText);
    m_edit->addAction(AppIcons::icon(AppIcons::Icon::search, 18, AppColors::primaryBlue), QLineEdit::LeadingPosition);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{border-radius:8px;border:1px solid %1;}").arg(cssColor(AppColors::border)));
    row->addWidget(m_edit, 1);
    if (m_o.trailing) {
        m_o.trailing->setParent(this);
        row->addWidget(m_o.trailing);
    } else if (m_o.keepsText) {
        m_clear = new QPushButton(this);
        m_clear->setObjectName(QStringLiteral("searchClearButton"));
        m_clear->setProperty("variant", QStringLiteral("icon"));
        m_clear->setToolTip(loc("clear"));
        m_clear->setIcon(AppIcons::icon(AppIcons::Icon::close, 18, AppColors::textGrey));
        m_clear->setFixedSize(32, 32);
        m_clear->hide();
        connect(m_clear, &QPushButton::clicked, this, [this] {
            if (m_o.onClear)
                m_o.onClear();
        });
        row->addWidget(m_clear);
    }
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_clear)
            m_clear->setVisible(!text.isEmpty());
        if (m_o.onChanged)
            m_o.onChanged(text);
    });
    if (m_o.onAdd) {
        row->addSpacing(10);
        m_add = new QPushButton(this);
        m_add->setObjectName(QStringLiteral("searchAddButton"));
        m_add->setIcon(AppIcons::icon(AppIcons::Icon::add, 22, Qt::white));
        m_add->setFixedSize(48, 48);
        m_add->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:12px;}").arg(cssColor(AppColors::primaryBlue)));
        connect(m_add, &QPushButton::clicked, this, [this] { m_o.onAdd(); });
        row->addWidget(m_add);
    }
}

QStringList SearchField::shownHintLines() const
{
    return shownHint(m_edit).lines;
}
