#include "screens/items/section_header_desktop.h"

#include "utils/app_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SectionHeaderDesktop::SectionHeaderDesktop(const QIcon& icon, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(22, 22));
    auto* text = new QLabel(title, this);
    text->setObjectName(QStringLiteral("sectionHeaderTitle"));
    QFont f = text->font();
    f.setPixelSize(17);
    f.setWeight(QFont::Bold);
    text->setFont(f);
    text->setStyleSheet(QStringLiteral("color: #222B45;"));
    row->addWidget(iconLabel);
    row->addWidget(text, 1);
    col->addLayout(row);
    auto* bar = new QFrame(this);
    bar->setFixedHeight(2);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(AppColors::lightBlue.darker(115).name()));
    col->addWidget(bar);
}
