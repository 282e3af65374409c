// SPDX-License-Identifier: GPL-3.0-or-later
// Channel logos: which <icon src> of a guide gives its channel a logo file, and which never does (an
// address, another machine's file, a way out of the cache folder, a file that is no small picture).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "exchange/xmltvreader.h"

#include "guidefiles.h"

using namespace Qt::StringLiterals;

namespace {

// The first bytes of a PNG file: what tells a picture from other files.
const QByteArray PngStart = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

std::string LogoOf(const std::string& guidePath, const QByteArray& src) {
    QByteArray escaped = src;
    escaped.replace('&', "&amp;").replace('"', "&quot;");
    const QByteArray guide = "<tv><channel id=\"c\"><display-name>C</display-name><icon src=\"" + escaped +
                             "\"/><icon src=\"/second/icon.png\"/></channel></tv>";
    if (!WriteContents(QString::fromStdString(guidePath), guide)) {
        return "<guide not written>";
    }
    Guide read;
    ReadGuideFile(guidePath, {}, read);
    return read.Channels.empty() ? "<no channel>" : read.Channels.front().Logo;
}

} // namespace

class TestChannelLogo final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void logoFiles_data();
    void logoFiles();

private:
    QTemporaryDir m_root;
    QString m_cache;
};

void TestChannelLogo::initTestCase() {
    QVERIFY(m_root.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(u"cache"_s)));
    m_cache = m_root.filePath(u"cache/zorv/guides"_s);
    const QDir root(m_root.path());
    QVERIFY(root.mkpath(u"logos/folder.png"_s));
    QVERIFY(root.mkpath(u"cache/zorv/guides/sub"_s));
    for (const QString& name : {u"logos/one.png"_s, u"logos/with space.png"_s, u"cache/zorv/guides/ard.png"_s,
                                u"cache/zorv/guides/sub/zdf.png"_s, u"ard.png"_s}) {
        QVERIFY(WriteContents(m_root.filePath(name), PngStart + QByteArray(100, '\0')));
    }
    QVERIFY(WriteContents(m_root.filePath(u"logos/text.png"_s), "not a picture at all\n"));
    QVERIFY(WriteContents(m_root.filePath(u"logos/limit.jpg"_s),
                          QByteArray("\xff\xd8\xff\xe0") + QByteArray((1 << 20) - 4, '\0')));
    QVERIFY(WriteContents(m_root.filePath(u"logos/big.png"_s), PngStart + QByteArray(1 << 20, '\0')));
    QVERIFY(WriteContents(m_root.filePath(u"logos/empty.png"_s), QByteArray()));
    QVERIFY(::mkfifo(QFile::encodeName(m_root.filePath(u"logos/pipe.png"_s)).constData(), 0600) == 0);
    QVERIFY(QFile::link(m_root.filePath(u"logos/one.png"_s), m_cache + u"/out.png"_s));
}

void TestChannelLogo::logoFiles_data() {
    // "@" stands for the temporary folder, "~" for the cache folder; an empty logo is none.
    QTest::addColumn<QByteArray>("src");
    QTest::addColumn<bool>("cachedGuide");
    QTest::addColumn<QString>("logo");
    QTest::newRow("absolute path") << QByteArray("@/logos/one.png") << false << u"@/logos/one.png"_s;
    QTest::newRow("file URL") << QByteArray("file://@/logos/one.png") << false << u"@/logos/one.png"_s;
    QTest::newRow("file URL of localhost, blanks around it")
        << QByteArray("  file://localhost@/logos/one.png\n") << true << u"@/logos/one.png"_s;
    QTest::newRow("file URL with an escape")
        << QByteArray("FILE://@/logos/with%20space.png") << false << u"@/logos/with space.png"_s;
    QTest::newRow("a cut escape") << QByteArray("file://@/logos/one.png%2") << false << QString();
    QTest::newRow("an escaped NUL") << QByteArray("file://@/logos/one.png%00.txt") << false << QString();
    QTest::newRow("another machine's file")
        << QByteArray("file://example.org@/logos/one.png") << false << QString();
    QTest::newRow("an address is never fetched")
        << QByteArray("http://127.0.0.1:9/logos/one.png") << true << QString();
    QTest::newRow("beside a cached guide") << QByteArray("ard.png") << true << u"~/ard.png"_s;
    QTest::newRow("in a folder beside a cached guide")
        << QByteArray("sub/zdf.png") << true << u"~/sub/zdf.png"_s;
    QTest::newRow("relative to a guide outside the cache") << QByteArray("ard.png") << false << QString();
    QTest::newRow("up and out of the cache") << QByteArray("../../../logos/one.png") << true << QString();
    QTest::newRow("a link out of the cache") << QByteArray("out.png") << true << QString();
    QTest::newRow("missing") << QByteArray("@/logos/none.png") << false << QString();
    QTest::newRow("a folder") << QByteArray("@/logos/folder.png") << false << QString();
    QTest::newRow("a named pipe, not waited on") << QByteArray("@/logos/pipe.png") << false << QString();
    QTest::newRow("a device") << QByteArray("/dev/zero") << false << QString();
    QTest::newRow("not a picture") << QByteArray("@/logos/text.png") << false << QString();
    QTest::newRow("empty file") << QByteArray("@/logos/empty.png") << false << QString();
    QTest::newRow("1 MB exactly") << QByteArray("@/logos/limit.jpg") << false << u"@/logos/limit.jpg"_s;
    QTest::newRow("over 1 MB") << QByteArray("@/logos/big.png") << false << QString();
    QTest::newRow("no src at all") << QByteArray() << false << QString();
}

void TestChannelLogo::logoFiles() {
    QFETCH(QByteArray, src);
    QFETCH(bool, cachedGuide);
    QFETCH(QString, logo);
    src.replace('@', QFile::encodeName(m_root.path()));
    logo.replace(u'~', m_cache).replace(u'@', m_root.path());
    const QString guide = cachedGuide ? m_cache + u"/guide.xml"_s : m_root.filePath(u"guide.xml"_s);
    QCOMPARE(QString::fromStdString(LogoOf(guide.toStdString(), src)), logo);
}

QTEST_GUILESS_MAIN(TestChannelLogo)
#include "test_channellogo.moc"
