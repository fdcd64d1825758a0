#include "widgets/document_editor/document_summary_card.h"

#include "widgets/common/touch_check_box.h"

#include "platform/layout_mode.h"
#include "utils/app_colors.h"
#include "utils/utills.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DocumentSummaryCard::DocumentSummaryCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("orderSummaryCard"));
    setStyleSheet(QStringLiteral("QFrame#orderSummaryCard { background: white; border: 1px solid %1; border-radius: 8px; }").arg(AppColors::border.name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1; border: none;").arg(AppColors::textDark.name()));
    col->addWidget(m_title);
    col->addSpacing(16);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    col->addLayout(m_rows);
    col->addStretch(1);
}

void DocumentSummaryCard::setTitle(const QString& title)
{
    m_title->setText(title);
}

void DocumentSummaryCard::setRows(const std::vector<Row>& rows, bool roundOffEnabled)
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
    m_roundOff = nullptr;
    for (const Row& r : rows) {
        if (r.kind == Row::Kind::divider) {
            auto* line = new QFrame(this);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
            m_rows->addSpacing(4);
            m_rows->addWidget(line);
            m_rows->addSpacing(4);
            continue;
        }
        auto* w = new QWidget(this);
        w->setObjectName(r.objectName);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 4, 0, 4);
        auto* label = new QLabel(r.label, w);
        label->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::textDark.name()));
        row->addWidget(label);
        if (r.kind == Row::Kind::roundOff) {
            row->addSpacing(8);
            const bool phone = LayoutMode::instance().isPhone();
            // A finger's target on a phone: the whole 48 x 48 square takes the tap, the row no taller.
            m_roundOff = phone ? new TouchCheckBox(w) : new QCheckBox(w);
            m_roundOff->setObjectName(QStringLiteral("roundOffCheck"));
            m_roundOff->setChecked(roundOffEnabled);
            if (phone)
                row->setContentsMargins(0, 0, 0, 0);
            connect(m_roundOff, &QCheckBox::toggled, this, &DocumentSummaryCard::roundOffToggled, Qt::QueuedConnection);
            row->addWidget(m_roundOff);
        }
        row->addStretch(1);
        auto* value = new QLabel(Utils::formatAmount(r.value), w);
        value->setObjectName(QStringLiteral("value"));
        value->setStyleSheet(QStringLiteral("color: %1; border: none; %2").arg(AppColors::textDark.name(), r.highlight ? QStringLiteral("font-weight: 700;") : QString()));
        row->addWidget(value);
        m_rows->addWidget(w);
    }
}

QString DocumentSummaryCard::valueText(const QString& objectName) const
{
    if (auto* w = findChild<QWidget*>(objectName))
        if (auto* v = w->findChild<QLabel*>(QStringLiteral("value")))
            return v->text();
    return {};
}
