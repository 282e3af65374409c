// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/channellogos.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// A small file may still unpack into a huge picture: that is no logo.
constexpr int LargestLogoSide = 4096;

} // namespace

QPixmap ChannelLogoPicture(const std::string& path, QSize size) {
    if (path.empty() || size.isEmpty()) {
        return {};
    }
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)));
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.width() > LargestLogoSide || full.height() > LargestLogoSide) {
        return {};
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, (size.height() - scaled.height()) / 2), scaled);
    return picture;
}
