#pragma once

#include <QImage>
#include <QString>

namespace kardeno {

// The one way the program reads a picture file: the form command {GRAFIK:...}, the address's own picture
// {BILD:...} and the address window's picture all load through loadBitmapFile.
//
// Only a Windows bitmap in a regular file is read. The path is looked at before anything is opened, so a FIFO,
// a device or a directory is never opened, let alone read; the file must be no larger than MaxBitmapFileBytes and
// its header must describe a plausible bitmap before the rest is read. A null image means "cannot be loaded".
constexpr qint64 MaxBitmapFileBytes = qint64(64) * 1024 * 1024;
constexpr int MaxBitmapSide = 32768;        // pixels, width and height alike
constexpr int MaxBitmapDecodedMegabytes = 256; // what the decoded picture may take in memory

QImage loadBitmapFile(const QString& path);

// Checks the first bytes of a file (at least the 14-byte file header and the info header after it) without
// decoding pixels: "BM", a known info header, sides within MaxBitmapSide, one plane and a usual colour depth.
bool isPlausibleBitmapHeader(const QByteArray& head, qint64 fileSize);

} // namespace kardeno
