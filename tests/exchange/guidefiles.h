// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small guides written into a temporary folder for the guide tests.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <zlib.h>

#include "../support/wholefile.h"

inline std::string WriteGuide(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    return WriteContents(path, bytes) ? path.toStdString() : std::string();
}

inline QByteArray Gzipped(const QByteArray& bytes) {
    // A gzip stream (header, deflate data, trailer), as gzip writes it.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))) + 32,
                   '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A guide with one channel element and the programmes given.
inline QByteArray SmallGuide(const QByteArray& programmes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
           "<tv generator-info-name=\"test\">\n"
           "  <channel id=\"one.example\"><display-name>Channel One</display-name></channel>\n" +
           programmes + "</tv>\n";
}
