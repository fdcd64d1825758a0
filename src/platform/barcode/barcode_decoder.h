#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Reads one barcode from a picture (a camera frame or a stored image) with the ZXing library:
// linear codes (CODE 128, CODE 39, EAN-13, EAN-8, UPC-A, UPC-E, ITF, Codabar) and matrix codes
// (QR, Data Matrix, PDF417, Aztec), at any scale it can resolve and turned any way. Never throws;
// a picture without a readable code gives nothing.
class BarcodeDecoder {
public:
    struct Found {
        QString text;
        QString format; // the library's name of the symbology: "Code128", "EAN-13", "QRCode", ...
    };

    static std::optional<Found> decode(const QImage& image);
};
