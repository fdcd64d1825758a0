#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "platform/barcode/barcode_decoder.h"
#include "platform/barcode/barcode_scanner.h"
#include "widgets/common/barcode_scan_sheet.h"
#include "widgets/common/modal_overlay.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>
#include <memory>

namespace {

// A symbol as libzint draws it (black on white, no text under it), with a white margin of
// `quiet` pixels around it, `scale` pixels a module.
QImage zintImage(int symbology, const QByteArray& data, float scale, int quiet = 24)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->scale = scale;
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    QImage out;
    if (error < ZINT_ERROR) {
        const QImage drawn(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, symbol->bitmap_width * 3, QImage::Format_RGB888);
        out = QImage(drawn.width() + 2 * quiet, drawn.height() + 2 * quiet, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(quiet, quiet, drawn);
    }
    ZBarcode_Delete(symbol);
    return out;
}

QImage rotated(const QImage& image, qreal degrees)
{
    QImage turned = image.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    // The corners the turn uncovers are white paper, not black.
    QImage onPaper(turned.size(), QImage::Format_RGB32);
    onPaper.fill(Qt::white);
    QPainter p(&onPaper);
    p.drawImage(0, 0, turned.convertToFormat(QImage::Format_ARGB32));
    return onPaper;
}

// A heavy box blur (out of focus): every pixel the mean of a `radius` square around it.
QImage blurred(const QImage& image, int radius)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            int sum = 0, n = 0;
            for (int dy = -radius; dy <= radius; dy += 2)
                for (int dx = -radius; dx <= radius; dx += 2) {
                    const int sx = std::clamp(x + dx, 0, grey.width() - 1);
                    const int sy = std::clamp(y + dy, 0, grey.height() - 1);
                    sum += grey.constScanLine(sy)[sx];
                    ++n;
                }
            out.scanLine(y)[x] = uchar(sum / n);
        }
    }
    return out;
}

struct DecodeCase {
    const char* what;
    QImage image;
    std::optional<QString> text; // none: nothing is read
    QString format;
};

// A scanner that reports what the test tells it to.
class FakeScanner : public BarcodeScanner {
public:
    explicit FakeScanner(bool camera)
        : m_camera(camera)
    {
    }
    bool hasCamera() const override { return m_camera; }
    void start() override
    {
        ++starts;
        running = true;
    }
    void stop() override { running = false; }

    void show(const QImage& frame) { emit frameReady(frame); }
    void read(const QString& text) { emit found(text, QStringLiteral("EAN-13")); }
    void breakDown() { emit failed(QStringLiteral("device unplugged")); }

    int starts = 0;
    bool running = false;

private:
    bool m_camera;
};

class BarcodeScanSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        window.show();
        QTest::qWait(10);
        BarcodeScanner::setFactoryForTesting([this] {
            auto s = std::make_unique<FakeScanner>(camera);
            scanner = s.get();
            return s;
        });
    }
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        BarcodeScanner::setFactoryForTesting({});
        for (ModalOverlay* o : ModalOverlay::openOverlays(&window))
            o->closeWith();
        QTest::qWait(10);
    }

    BarcodeScanSheet* sheet() const { return window.findChild<BarcodeScanSheet*>(); }

    void shot(const QString& name) { test_support::frameShot(window, name); }
    static bool waitFor(const std::function<bool()>& cond, int ms = 3000) { return test_support::waitFor(cond, ms); }

    QWidget window;
    bool camera = false;
    QPointer<FakeScanner> scanner;
};

} // namespace

// The decoder reads what libzint draws: the three symbologies a shop meets, at several sizes and
// turned, and gives nothing for a picture that is out of focus or blank.
TEST(BarcodeDecoder, ReadsCode128Ean13AndQrScaledAndTurnedButNotBlurred)
{
    const QByteArray code128("ORV-ITEM-00042");
    const QByteArray ean("890123456789"); // libzint adds the check digit: 0
    const QByteArray qr("ITEM:42;Basmati Rice 5 kg");
    const QString eanRead = QStringLiteral("8901234567890");
    const std::vector<DecodeCase> cases = {
        {"CODE 128", zintImage(BARCODE_CODE128, code128, 2), QString::fromLatin1(code128), QStringLiteral("Code128")},
        {"CODE 128 at 4x", zintImage(BARCODE_CODE128, code128, 4), QString::fromLatin1(code128), QStringLiteral("Code128")},
        {"CODE 128 shrunk to 60 %", zintImage(BARCODE_CODE128, code128, 3).scaledToWidth(int(zintImage(BARCODE_CODE128, code128, 3).width() * 0.6), Qt::SmoothTransformation),
         QString::fromLatin1(code128), QStringLiteral("Code128")},
        {"CODE 128 turned 90", rotated(zintImage(BARCODE_CODE128, code128, 2), 90), QString::fromLatin1(code128), QStringLiteral("Code128")},
        {"CODE 128 upside down", rotated(zintImage(BARCODE_CODE128, code128, 2), 180), QString::fromLatin1(code128), QStringLiteral("Code128")},
        {"EAN-13", zintImage(BARCODE_EANX, ean, 2), eanRead, QStringLiteral("EAN-13")},
        {"EAN-13 at 5x", zintImage(BARCODE_EANX, ean, 5), eanRead, QStringLiteral("EAN-13")},
        {"EAN-13 turned 270", rotated(zintImage(BARCODE_EANX, ean, 3), 270), eanRead, QStringLiteral("EAN-13")},
        {"EAN-13 tilted 8 degrees", rotated(zintImage(BARCODE_EANX, ean, 3), 8), eanRead, QStringLiteral("EAN-13")},
        {"QR", zintImage(BARCODE_QRCODE, qr, 4), QString::fromLatin1(qr), QStringLiteral("QRCode")},
        {"QR at 10x", zintImage(BARCODE_QRCODE, qr, 10), QString::fromLatin1(qr), QStringLiteral("QRCode")},
        {"QR turned 30 degrees", rotated(zintImage(BARCODE_QRCODE, qr, 6), 30), QString::fromLatin1(qr), QStringLiteral("QRCode")},
        {"QR turned 135 degrees", rotated(zintImage(BARCODE_QRCODE, qr, 6), 135), QString::fromLatin1(qr), QStringLiteral("QRCode")},
        {"EAN-13 out of focus", blurred(zintImage(BARCODE_EANX, ean, 2), 9), std::nullopt, QString()},
        {"QR out of focus", blurred(zintImage(BARCODE_QRCODE, qr, 3), 9), std::nullopt, QString()},
        {"white paper", [] {
             QImage i(400, 300, QImage::Format_RGB32);
             i.fill(Qt::white);
             return i;
         }(), std::nullopt, QString()},
        {"no picture", QImage(), std::nullopt, QString()},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what != std::string("no picture"))
            ASSERT_FALSE(c.image.isNull()) << "libzint drew nothing";
        const auto found = BarcodeDecoder::decode(c.image);
        if (!c.text) {
            EXPECT_FALSE(found.has_value()) << (found ? found->text.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->text, *c.text);
        EXPECT_EQ(found->format, c.format);
    }
}

// Without a camera the sheet says so and takes a typed code (or a USB scanner's, which types it
// and presses Enter): an empty one is refused in place, a code is handed back trimmed.
TEST_F(BarcodeScanSheetTest, WithoutACameraATypedCodeIsTaken)
{
    camera = false;
    QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
    ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible(); }));
    BarcodeScanSheet* s = sheet();
    EXPECT_FALSE(s->showsViewfinder());
    EXPECT_EQ(s->hint()->text(), loc("scanSheetNoCamera"));
    EXPECT_EQ(scanner->starts, 0) << "no camera to start";
    for (QWidget* touch : {static_cast<QWidget*>(s->input()), static_cast<QWidget*>(s->addButton()), static_cast<QWidget*>(s->cancelButton())}) {
        EXPECT_GE(touch->height(), 48) << touch->objectName().toStdString();
        EXPECT_GE(touch->width(), 48) << touch->objectName().toStdString();
    }
    EXPECT_LE(s->window()->width(), 390);

    shot(QStringLiteral("phone-scan-sheet"));
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    EXPECT_EQ(s->error()->text(), loc("scanSheetEnterBarcode")) << "an empty code is refused";
    shot(QStringLiteral("phone-scan-sheet-empty"));
    EXPECT_FALSE(ModalOverlay::openOverlays(&window).isEmpty()) << "the sheet stays open";

    QTest::keyClicks(s->input(), QStringLiteral("  8901234567890 "));
    EXPECT_TRUE(s->error()->text().isEmpty());
    QTest::keyClick(s->input(), Qt::Key_Return);
    const std::optional<QString> code = waitForTask(std::move(scanning));
    EXPECT_EQ(code, QStringLiteral("8901234567890"));
    EXPECT_TRUE(waitFor([&] { return ModalOverlay::openOverlays(&window).isEmpty(); }));
}

// Cancel, Escape and a tap outside the sheet all hand back nothing.
TEST_F(BarcodeScanSheetTest, BackingOutGivesNothing)
{
    for (const char* how : {"cancel", "escape", "barrier"}) {
        SCOPED_TRACE(how);
        QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
        ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible(); }));
        QTest::keyClicks(sheet()->input(), QStringLiteral("123"));
        const std::string way(how);
        if (way == "cancel")
            QTest::mouseClick(sheet()->cancelButton(), Qt::LeftButton);
        else if (way == "escape")
            QTest::keyClick(sheet()->input(), Qt::Key_Escape);
        else
            QTest::mouseClick(ModalOverlay::openOverlays(&window).first(), Qt::LeftButton, {}, QPoint(20, 20));
        const std::optional<QString> code = waitForTask(std::move(scanning));
        EXPECT_FALSE(code.has_value());
        ASSERT_TRUE(waitFor([&] { return !sheet(); }));
    }
}

// With a camera the viewfinder shows the frames, the camera runs while the sheet is open and the
// first code read closes it; a camera that breaks down leaves the typed field to finish with.
TEST_F(BarcodeScanSheetTest, TheCameraShowsFramesAndItsFirstCodeIsTaken)
{
    camera = true;
    {
        QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
        ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible() && scanner && scanner->running; }));
        EXPECT_TRUE(sheet()->showsViewfinder());
        EXPECT_EQ(sheet()->hint()->text(), loc("scanSheetPointCamera"));
        QImage frame = zintImage(BARCODE_EANX, "890123456789", 3);
        scanner->show(frame);
        shot(QStringLiteral("phone-scan-camera"));
        auto* viewfinder = sheet()->findChild<QLabel*>(QStringLiteral("barcodeViewfinder"));
        ASSERT_TRUE(viewfinder);
        EXPECT_FALSE(viewfinder->pixmap().isNull());
        EXPECT_LE(viewfinder->pixmap().width(), viewfinder->width());
        scanner->read(QStringLiteral("8901234567890"));
        scanner->read(QStringLiteral("1111111111116")); // a second read after the first is ignored
        const std::optional<QString> code = waitForTask(std::move(scanning));
        EXPECT_EQ(code, QStringLiteral("8901234567890"));
        EXPECT_TRUE(!scanner || !scanner->running) << "the camera stops with the sheet";
    }
    {
        QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
        ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible() && scanner && scanner->running; }));
        scanner->breakDown();
        EXPECT_FALSE(sheet()->showsViewfinder());
        EXPECT_FALSE(scanner->running);
        EXPECT_EQ(sheet()->hint()->text(), loc("scanSheetCameraFailed"));
        QTest::keyClicks(sheet()->input(), QStringLiteral("ORV-ITEM-00042"));
        QTest::mouseClick(sheet()->addButton(), Qt::LeftButton);
        const std::optional<QString> code = waitForTask(std::move(scanning));
        EXPECT_EQ(code, QStringLiteral("ORV-ITEM-00042"));
    }
}

// The sheet speaks the interface language.
TEST_F(BarcodeScanSheetTest, TheSheetIsInTheInterfaceLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
    ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible(); }));
    EXPECT_EQ(sheet()->hint()->text(), QStringLiteral("કોઈ કૅમેરા મળ્યો નથી. બારકોડ ટાઇપ કરો અથવા USB સ્કેનરથી સ્કેન કરો."));
    EXPECT_EQ(sheet()->addButton()->text(), QStringLiteral("ઉમેરો"));
    QTest::mouseClick(sheet()->addButton(), Qt::LeftButton);
    EXPECT_EQ(sheet()->error()->text(), QStringLiteral("બારકોડ દાખલ કરો"));
    shot(QStringLiteral("phone-scan-sheet-gu"));
    QTest::mouseClick(sheet()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(waitForTask(std::move(scanning)).has_value());
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The device's own scanner: the sheet built on it shows the viewfinder exactly when there is a
// camera (machines without one, as CI's, get the typed field and the no-camera hint).
TEST_F(BarcodeScanSheetTest, TheDevicesScannerDecidesTheViewfinder)
{
    BarcodeScanner::setFactoryForTesting({});
    std::unique_ptr<BarcodeScanner> device = BarcodeScanner::create();
    ASSERT_TRUE(device);
    const bool camera = device->hasCamera();
    BarcodeScanSheet sheet(std::move(device));
    EXPECT_EQ(sheet.showsViewfinder(), camera);
    EXPECT_EQ(sheet.hint()->text(), camera ? loc("scanSheetPointCamera") : loc("scanSheetNoCamera"));
}

// A USB scanner types where the focus is: the sheet opens with its field focused, with or without
// a camera, so the code and its Enter land without a tap first.
TEST_F(BarcodeScanSheetTest, AScannersCodeLandsWithoutATap)
{
    for (const bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "camera" : "no camera");
        camera = withCamera;
        window.activateWindow();
        QCoro::Task<std::optional<QString>> scanning = BarcodeScanSheet::scan(&window);
        ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible(); }));
        // The slide-in and the first layout passes are over before the scanner types.
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
        EXPECT_EQ(QApplication::focusWidget(), sheet()->input());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8901234567890"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const std::optional<QString> code = waitForTask(std::move(scanning));
        EXPECT_EQ(code, QStringLiteral("8901234567890"));
        ASSERT_TRUE(waitFor([&] { return ModalOverlay::openOverlays(&window).isEmpty() && !sheet(); }));
    }
}
