#include "platform/barcode/barcode_scanner.h"

#include "platform/barcode/barcode_decoder.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>

namespace {

BarcodeScanner::Factory& testFactory()
{
    static BarcodeScanner::Factory factory;
    return factory;
}

// The device's default camera through Qt Multimedia. Frames go to the viewfinder as they come;
// one frame at a time is read off the interface thread (the others are shown, not read), so a
// slow read never holds up the picture.
class CameraBarcodeScanner : public BarcodeScanner {
public:
    CameraBarcodeScanner()
        : m_device(QMediaDevices::defaultVideoInput())
    {
    }

    ~CameraBarcodeScanner() override { stop(); }

    bool hasCamera() const override { return !m_device.isNull(); }

    void start() override
    {
        if (m_camera)
            return;
        if (m_device.isNull()) {
            emit failed(QStringLiteral("no camera"));
            return;
        }
        m_camera = std::make_unique<QCamera>(m_device);
        m_sink = std::make_unique<QVideoSink>();
        m_session = std::make_unique<QMediaCaptureSession>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
            emit failed(text.isEmpty() ? QStringLiteral("camera error") : text);
        });
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { onFrame(frame); });
        m_camera->start();
    }

    void stop() override
    {
        ++m_generation;
        if (m_camera)
            m_camera->stop();
        m_session.reset();
        m_sink.reset();
        m_camera.reset();
    }

private:
    void onFrame(const QVideoFrame& frame)
    {
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        emit frameReady(image);
        if (m_reading.exchange(true))
            return;
        QPointer<CameraBarcodeScanner> self(this);
        const int generation = m_generation;
        QThreadPool::globalInstance()->start([self, image, generation] {
            const auto code = BarcodeDecoder::decode(image);
            QMetaObject::invokeMethod(qApp, [self, code, generation] {
                if (!self)
                    return;
                self->m_reading = false;
                if (code && generation == self->m_generation)
                    emit self->found(code->text, code->format);
            }, Qt::QueuedConnection);
        });
    }

    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::atomic<bool> m_reading = false;
    int m_generation = 0;
};

} // namespace

std::unique_ptr<BarcodeScanner> BarcodeScanner::create()
{
    if (testFactory())
        return testFactory()();
    return std::make_unique<CameraBarcodeScanner>();
}

void BarcodeScanner::setFactoryForTesting(Factory factory)
{
    testFactory() = std::move(factory);
}
