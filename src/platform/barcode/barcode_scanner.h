#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A source of scanned barcodes: the device's camera, whose frames are read by BarcodeDecoder, or
// a stand-in in tests. A scan screen starts it, shows the frames it reports and takes the first
// code it finds; a scanner without a camera reports none and the screen falls back to typed (or
// USB-scanner) input.
class BarcodeScanner : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<BarcodeScanner>()>;

    ~BarcodeScanner() override = default;

    // Whether there is a camera to scan with.
    virtual bool hasCamera() const = 0;
    // Starts the camera; frames and codes are reported until stop(). Starting a scanner without
    // a camera reports failed().
    virtual void start() = 0;
    virtual void stop() = 0;

    // The scanner of this device: the camera one, or what a test installed.
    static std::unique_ptr<BarcodeScanner> create();
    // Tests: the scanner create() makes; an empty factory goes back to the camera.
    static void setFactoryForTesting(Factory factory);

signals:
    // A frame to show in the viewfinder.
    void frameReady(const QImage& frame);
    // A code was read; the scanner keeps running until stopped.
    void found(const QString& text, const QString& format);
    // The camera could not be used (no camera, refused, broken); `reason` is for the log.
    void failed(const QString& reason);
};
