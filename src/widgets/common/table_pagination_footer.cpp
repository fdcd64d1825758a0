#include "widgets/common/table_pagination_footer.h"

#include "platform/layout_mode.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"

#include "generated/app_localizations.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

std::vector<int> TablePaginationFooter::pageWindow(int currentPage, int totalPages)
{
    std::vector<int> pages;
    const int count = std::min(std::max(totalPages, 0), 5);
    for (int i = 0; i < count; ++i) {
        int p;
        if (totalPages <= 5 || currentPage < 3)
            p = i;
        else if (currentPage < totalPages - 2)
            p = currentPage - 2 + i;
        else
            p = totalPages - 5 + i;
        pages.push_back(p);
    }
    return pages;
}

QString TablePaginationFooter::rangeText(int currentPage, int itemsPerPage, int totalItems)
{
    const qint64 first = qint64(currentPage) * itemsPerPage + 1;
    const qint64 last = std::min(qint64(currentPage + 1) * itemsPerPage, qint64(totalItems));
    // Indian grouping: "Showing 1-10 of 10,004 entries".
    const QLocale indian(QLocale::English, QLocale::India);
    return locFormat("pagerShowing", {indian.toString(first), indian.toString(last), indian.toString(totalItems)});
}

TablePaginationFooter::TablePaginationFooter(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("tablePaginationFooter"));
    // On a phone the page buttons are a finger's size (48) inside the same margins.
    setFixedHeight(LayoutMode::instance().isPhone() ? 60 : 52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("paginationRange"));
    m_range->setFont(AppTheme::baseFont(12));
    m_range->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    row->addWidget(m_range);
    row->addStretch(1);
    auto makeArrow = [this](FrameIcons::Icon icon, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFixedSize(36, 36);
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(20, 20));
        b->setProperty("arrowIcon", int(icon));
        return b;
    };
    m_prev = makeArrow(FrameIcons::Icon::arrowLeft, "paginationPrevious");
    m_next = makeArrow(FrameIcons::Icon::arrowRight, "paginationNext");
    connect(m_prev, &QToolButton::clicked, this, [this] {
        if (m_o.hasPreviousPage && m_o.onPageChanged)
            m_o.onPageChanged(m_o.currentPage - 1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_o.hasNextPage && m_o.onPageChanged)
            m_o.onPageChanged(m_o.currentPage + 1);
    });
    row->addWidget(m_prev);
    m_numbers = new QWidget(this);
    auto* nums = bareLayout<QHBoxLayout>(m_numbers, 0);
    row->addWidget(m_numbers);
    row->addWidget(m_next);
    render();
}

void TablePaginationFooter::setOptions(Options options)
{
    m_o = std::move(options);
    render();
}

QList<QPushButton*> TablePaginationFooter::numberButtons() const
{
    return m_numbers->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void TablePaginationFooter::render()
{
    m_range->setText(rangeText(m_o.currentPage, m_o.itemsPerPage, m_o.totalItems));
    m_prev->setEnabled(m_o.hasPreviousPage);
    m_next->setEnabled(m_o.hasNextPage);
    m_prev->setIcon(FrameIcons::icon(FrameIcons::Icon::arrowLeft, 20, m_o.hasPreviousPage ? AppColors::textDark : AppColors::border));
    m_next->setIcon(FrameIcons::icon(FrameIcons::Icon::arrowRight, 20, m_o.hasNextPage ? AppColors::textDark : AppColors::border));
    auto* nums = m_numbers->layout();
    while (QLayoutItem* item = nums->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (int p : pageWindow(m_o.currentPage, m_o.totalPages)) {
        auto* b = new QPushButton(QString::number(p + 1), m_numbers);
        b->setObjectName(QStringLiteral("paginationPage"));
        b->setProperty("page", p);
        b->setMinimumSize(40, 40);
        b->setCursor(Qt::PointingHandCursor);
        const bool current = p == m_o.currentPage;
        b->setStyleSheet(current ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;margin:0 2px;font-weight:600;}")
                                       .arg(cssColor(AppColors::primaryBlue))
                                 : QStringLiteral("QPushButton{background:transparent;color:%1;border:none;border-radius:4px;margin:0 2px;}"
                                                  "QPushButton:hover{background:%2;}")
                                       .arg(cssColor(AppColors::primaryBlue), cssColor(AppColors::lightBlue)));
        connect(b, &QPushButton::clicked, this, [this, p] {
            if (m_o.onPageChanged)
                m_o.onPageChanged(p);
        });
        nums->addWidget(b);
    }
}

void TablePaginationFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(AppColors::border);
    p.drawLine(0, 0, width(), 0);
}
