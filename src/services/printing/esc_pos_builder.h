#pragma once

#include "services/printing/printer_service.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The ESC/POS command stream of one receipt. Created per receipt (the constructor emits the
// initialise command 1B 40); nothing here talks to a printer.
//
// Texts are sent as their bytes between the bold/normal switches and the resets of a text line.
// A text is cleaned first: every control character but the line feed is removed, so data typed
// or synced elsewhere cannot send printer commands. A text the printer's character set cannot
// show (anything outside printable ASCII) is drawn into a raster line of the paper's width instead
// of being sent as bytes the printer would print as garbage; without a font system (a headless
// process) such characters are sent as "?".
class EscPosCommandBuilder {
public:
    explicit EscPosCommandBuilder(ThermalPrinterSize size);

    int dotWidth() const { return m_dotWidth; }
    // Characters of a normal line on this paper (dot width / 12).
    int lineChars() const { return m_dotWidth / 12; }

    void text(const QString& text, bool bold = false);
    void separator();
    void raw(const QByteArray& bytes);
    // The printer's own QR code command sequence (store, module size 3, error correction, print).
    void qrCode(const QString& text);
    // 24-dot double-density bit image bands (1B 2A 21) of a greyscale image.
    void bitImage(const QImage& image);
    // A GS v 0 raster image `rowBytes` wide; the image is placed `leftDots` from the left edge.
    void rasterImage(const QImage& image, int leftDots, int rowBytes);
    void feed();
    QByteArray bytes() const { return m_bytes; }

    // The text without control characters other than line feed.
    static QString cleanText(const QString& text);
    // True when every character is printable ASCII or a line feed.
    static bool fitsCodePage(const QString& text);
    // Whether a dot of this pixel is black: round(0.299 R + 0.587 G + 0.114 B) < 128, transparent
    // parts counting as white paper.
    static bool isBlack(QRgb pixel);

private:
    void textBytes(const QByteArray& bytes, bool bold);
    void rasterText(const QString& line, bool bold);
    int m_dotWidth;
    QByteArray m_bytes;
};
