/*
 * Shows a promotional panel whose texts follow the app language and whose backdrop is painted by
 * hand. The constructor builds the widgets without text and leaves the wording to retranslateUi,
 * which runs once at the end and again on each language change. The chip labels and the key table
 * are tied by index, and paintEvent draws the background beneath the child widgets.
 */
#include "screens/auth/left_bar.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/widget_app_logo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The order here is the order on screen, and retranslateUi uses the same index for key and label.
const char* const kChipKeys[] = {"authChipInvoice", "authChipInventory", "authChipReports", "authChipGst",
                                 "authChipStaff",   "authChipExpenses",  "authChipPos"};

} // namespace

LeftBar::LeftBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leftBar"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(48, 32, 48, 32);
    col->addWidget(new WidgetAppLogo(this), 0, Qt::AlignLeft);
    col->addStretch(1);
    auto* bar = new QWidget(this);
    bar->setFixedSize(48, 4);
    bar->setStyleSheet(QStringLiteral("background:%1; border-radius:2px;").arg(AppColors::accentOrange.name()));
    col->addWidget(bar);
    col->addSpacing(16);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("leftBarHeadline"));
    m_headline->setWordWrap(true);
    m_headline->setStyleSheet(QStringLiteral("font-size:26px; font-weight:700; color:%1;").arg(AppColors::textDark.name()));
    col->addWidget(m_headline);
    m_tagline = new QLabel(this);
    m_tagline->setStyleSheet(QStringLiteral("font-size:16px; color:%1;").arg(AppColors::primaryBlue.name()));
    col->addWidget(m_tagline);
    col->addSpacing(20);
    auto* chips = new QGridLayout;
    chips->setHorizontalSpacing(12);
    chips->setVerticalSpacing(12);
    int i = 0;
    // One label is stored per key, so m_chipLabels and kChipKeys stay equally long. The text is
    // set later, which is why the key itself is not used here.
    for (const char* key : kChipKeys) {
        (void)key;
        auto* chip = new QWidget(this);
        chip->setObjectName(QStringLiteral("featureChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the border and background on the chip; a bare rule would also
        // apply to the icon and label inside it.
        chip->setStyleSheet(QStringLiteral("#featureChip{background:white; border:1px solid #E0E6F0; border-radius:16px;}"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(12, 6, 14, 6);
        auto* icon = new QLabel(chip);
        icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::checkCircle, 16, AppColors::primaryBlue));
        row->addWidget(icon);
        auto* label = new QLabel(chip);
        label->setStyleSheet(QStringLiteral("font-weight:600;"));
        row->addWidget(label);
        m_chipLabels << label;
        // Two chips per row: index 5 lands in row 2, column 1, and the last one, index 6, stands
        // alone in row 3, column 0.
        chips->addWidget(chip, i / 2, i % 2, Qt::AlignLeft);
        ++i;
    }
    col->addLayout(chips);
    col->addStretch(1);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &LeftBar::retranslateUi);
    retranslateUi();
}

void LeftBar::retranslateUi()
{
    m_headline->setText(loc("authLeftBarHeadline"));
    m_tagline->setText(loc("authLeftBarTagline"));
    for (int i = 0; i < m_chipLabels.size(); ++i)
        m_chipLabels[i]->setText(loc(kChipKeys[i]));
}

void LeftBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), AppColors::lightBlue);
    QColor faint = AppColors::primaryBlue;
    faint.setAlphaF(0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    // The centre is 40 from the right edge and the radius 110, so 70 pixels of the circle are cut
    // off there and 50 at the top. Being computed from the current size, the shapes keep to their
    // corners when the panel is resized.
    p.drawEllipse(QPointF(width() - 40, 60), 110, 110);
    p.drawEllipse(QPointF(30, height() - 40), 90, 90);
    QColor ring = AppColors::primaryBlue;
    ring.setAlphaF(0.15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 2));
    p.drawEllipse(QPointF(width() * 0.7, height() * 0.8), 35, 35);
}
