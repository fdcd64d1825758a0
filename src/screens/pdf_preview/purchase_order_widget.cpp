#include "screens/pdf_preview/purchase_order_widget.h"

#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QPainter>
#include <QPaintEvent>

namespace {
constexpr int kPageGap = 16;
constexpr int kMargin = 12;
} // namespace

PurchaseOrderWidget::PurchaseOrderWidget(PdfDocumentData data, DocumentKind kind, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
    , m_kind(kind)
{
    setObjectName(QStringLiteral("purchaseOrderWidget"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void PurchaseOrderWidget::rebuild(std::optional<QString> theme)
{
    try {
        pdfkit::ensureFonts();
        auto repository = getIt().isRegistered<PdfRepository>() ? getIt().get<PdfRepository>() : std::make_shared<PdfRepository>();
        const InvoiceContext ctx = repository->invoiceContext(m_data, m_kind);
        m_pages = PdfRepository::layoutInvoice(ctx, PdfRepository::chooseLayout(theme ? theme : SessionManager::getRegularPdfTheme(), ctx));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Preview] The invoice preview could not be laid out: ") + QString::fromUtf8(e.what()));
        m_pages = pdfkit::flow({});
    }
    updateGeometry();
    update();
}

void PurchaseOrderWidget::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.5, 3.0);
    updateGeometry();
    update();
}

double PurchaseOrderWidget::scaleFor(int width) const
{
    const double fit = double(width - 2 * kMargin) / m_pages.setup.size.width();
    return std::max(0.2, fit * m_zoom);
}

int PurchaseOrderWidget::heightForWidth(int width) const
{
    const double s = scaleFor(width);
    return int(m_pages.pageCount * (m_pages.setup.size.height() * s + kPageGap) + 2 * kMargin);
}

QSize PurchaseOrderWidget::sizeHint() const
{
    return QSize(640, heightForWidth(640));
}

void PurchaseOrderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateGeometry();
}

void PurchaseOrderWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Mid));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = scaleFor(width());
    const double pageW = m_pages.setup.size.width() * s;
    const double pageH = m_pages.setup.size.height() * s;
    const double x = std::max(double(kMargin), (width() - pageW) / 2);
    for (int i = 0; i < m_pages.pageCount; ++i) {
        const double y = kMargin + i * (pageH + kPageGap);
        const QRectF sheet(x, y, pageW, pageH);
        if (!sheet.intersects(event->rect()))
            continue;
        p.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 40));
        p.save();
        p.translate(x, y);
        p.scale(s, s);
        p.setClipRect(QRectF(QPointF(0, 0), m_pages.setup.size));
        pdfkit::paintPage(p, m_pages, i);
        p.restore();
    }
}
