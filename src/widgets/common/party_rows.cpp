#include "widgets/common/party_rows.h"

#include "models/reports_model/party_shown_name.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PartyNameLines PartyNameLines::of(const QString& name, const std::optional<QString>& businessName)
{
    if (hasBusinessName(businessName))
        return {*businessName, name};
    return {name, QString()};
}

namespace {

// A party's name in bold over its second line (when there is one), each cut to one line.
QVBoxLayout* partyNameColumn(const PartyNameLines& lines, int spacing, QWidget* parent)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spacing);
    auto* primary = new ElidedLabel(lines.primary, 1, parent);
    primary->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    primary->setColor(AppColors::textDark);
    texts->addWidget(primary);
    if (!lines.secondary.isEmpty()) {
        auto* secondary = new ElidedLabel(lines.secondary, 1, parent);
        secondary->setFont(AppTheme::baseFont(12));
        secondary->setColor(AppColors::textGrey);
        texts->addWidget(secondary);
    }
    return texts;
}

} // namespace

PartyDropdownMenuDesign::PartyDropdownMenuDesign(const PartyModel& party, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partyDropdownRow"));
    const PartyNameLines lines = PartyNameLines::of(party.name, party.businessName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->addLayout(partyNameColumn(lines, 1, this), 1);
    if (party.totalBalance && *party.totalBalance > 0) {
        FrameIcons::Icon icon = FrameIcons::Icon::dash;
        m_color = AppColors::textGrey;
        if (party.typeOfBalance == 1) {
            m_color = AppColors::successGreen;
            icon = FrameIcons::Icon::arrowDown;
        } else if (party.typeOfBalance == 2) {
            m_color = AppColors::errorRed;
            icon = FrameIcons::Icon::arrowUp;
        }
        m_amount = QStringLiteral("₹") + Utils::formatAmount(*party.totalBalance, true);
        auto* right = new QVBoxLayout;
        right->setSpacing(1);
        auto* amount = new QLabel(m_amount, this);
        amount->setObjectName(QStringLiteral("partyBalance"));
        amount->setAlignment(Qt::AlignRight);
        amount->setFont(AppTheme::baseFont(13, QFont::DemiBold));
        amount->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(m_color)));
        right->addWidget(amount);
        auto* dir = new QHBoxLayout;
        dir->setSpacing(2);
        dir->addStretch(1);
        auto* i = new QLabel(this);
        i->setPixmap(FrameIcons::pixmap(icon, 12, m_color));
        dir->addWidget(i);
        auto* word = new QLabel(party.balanceTypeName(), this);
        word->setObjectName(QStringLiteral("partyBalanceType"));
        word->setFont(AppTheme::baseFont(11, QFont::Medium));
        word->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(m_color)));
        dir->addWidget(word);
        right->addLayout(dir);
        row->addLayout(right);
    }
}

QString PartyDropdownMenuDesign::amountText() const
{
    return m_amount;
}

void PartyDropdownMenuDesign::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(AppColors::border);
    pen.setWidthF(0.5);
    p.setPen(pen);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

QColor PartyTableCell::avatarColorFor(const QString& text)
{
    // Material 500 shades, in palette order.
    static const QRgb colours[18] = {0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3,
                                     0xFF03A9F4, 0xFF00BCD4, 0xFF009688, 0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39,
                                     0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF607D8B};
    const QByteArray h = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    const quint32 v = (quint32(quint8(h[0])) << 24) | (quint32(quint8(h[1])) << 16) | (quint32(quint8(h[2])) << 8) | quint8(h[3]);
    return QColor::fromRgba(colours[v % 18]);
}

PartyTableCell::PartyTableCell(const QString& name, const std::optional<QString>& businessName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partyTableCell"));
    const PartyNameLines lines = PartyNameLines::of(name, businessName);
    m_letter = lines.primary.isEmpty() ? QStringLiteral("U") : lines.primary.left(1).toUpper();
    m_color = avatarColorFor(lines.primary);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    auto* avatar = new QLabel(m_letter, this);
    avatar->setObjectName(QStringLiteral("partyAvatar"));
    avatar->setFixedSize(28, 28);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFont(AppTheme::baseFont(12, QFont::DemiBold));
    avatar->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:14px;").arg(cssColor(m_color)));
    row->addWidget(avatar);
    row->addLayout(partyNameColumn(lines, 0, this), 1);
}
