// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-width fields of the dialogs (dates, times, durations, channel identifiers) show their text
// whole, from its first character, under every style: the ink of the field's text spans as wide as the
// same text drawn on its own. Run at scale 1 and, as a second test, at QT_SCALE_FACTOR=2.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <map>
#include <memory>

#include "channels/Zorvcchg.h"
#include "channels/Zorvcdel.h"
#include "model/channeltable.h"
#include "platform/maskededit.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/dialogs/ZORVedel.h"
#include "ui/dialogs/Zorvsdat.h"
#include "ui/dialogs/deletepastdialog.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct InkSpan {
    int First = -1;
    int Last = -1;
    int Width() const { return First < 0 ? 0 : Last - First + 1; }
};

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The columns, in device pixels, where the band of rows holds pixels that stand out from the band's
// commonest colour (the background); `margin` columns at either side (the frame) are left out.
InkSpan InkColumns(const QImage& image, int top, int bottom, int margin) {
    std::map<QRgb, int> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = margin; x < image.width() - margin; ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie(background, most) = std::pair(colour, count);
    InkSpan span;
    for (int x = margin; x < image.width() - margin; ++x) {
        for (int y = top; y < bottom; ++y) {
            if (Distance(image.pixel(x, y), background) > 150) {
                if (span.First < 0)
                    span.First = x;
                span.Last = x;
                break;
            }
        }
    }
    return span;
}

// The rows through the middle of the text, where every digit and letter has ink.
std::pair<int, int> TextBand(const QFontMetrics& metrics, int height, qreal ratio) {
    const int middle = qRound(height * ratio / 2);
    const int half = qRound(metrics.ascent() * ratio / 4);
    return {middle - half, middle + half};
}

InkSpan FieldInk(QLineEdit& field) {
    const QImage image = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto [top, bottom] = TextBand(field.fontMetrics(), field.height(), image.devicePixelRatio());
    return InkColumns(image, top, bottom, qRound(3 * image.devicePixelRatio()));
}

// The same text in the same font, drawn on its own with room to spare.
InkSpan TextInk(const QLineEdit& field, qreal ratio) {
    const QFontMetrics metrics(field.font());
    const QSize size(metrics.horizontalAdvance(field.text()) + 40, field.height());
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(field.font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(20, 0), size), Qt::AlignLeft | Qt::AlignVCenter, field.text());
    painter.end();
    const auto [top, bottom] = TextBand(metrics, size.height(), ratio);
    return InkColumns(image, top, bottom, 0);
}

struct ShownField {
    const char* Name;
    QLineEdit* Field;
};

} // namespace

class TestFieldsUnderStyles final : public QObject {
    Q_OBJECT

private slots:
    void textShowsWholeFromItsFirstCharacter_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("laterStyle"); // a style the application changes to once the dialogs exist
        QTest::newRow("Fusion") << u"Fusion"_s << QString();
        QTest::newRow("Adwaita") << u"Adwaita"_s << QString();
        QTest::newRow("Adwaita-Dark") << u"Adwaita-Dark"_s << QString();
        QTest::newRow("Fusion, then Adwaita-Dark") << u"Fusion"_s << u"Adwaita-Dark"_s;
    }

    void textShowsWholeFromItsFirstCharacter() {
        QFETCH(QString, style);
        QFETCH(QString, laterStyle);
        for (const QString& name : {style, laterStyle})
            if (!name.isEmpty() && !QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
                QSKIP("the Adwaita styles (adwaita-qt6) are not installed");
        QApplication::setStyle(style);

        TDlgChange change;
        change.TxtDate->SetMaskedText(u"2026-12-25"_s);
        change.TxtTimeFrom->SetMaskedText(u"20:15"_s);
        change.TxtTimeTo->SetMaskedText(u"21:45"_s);
        change.TxtDuration->SetMaskedText(u"90"_s);
        TDlgDelete remove;
        remove.Preset(ShortText("2026-12-25 20:15-21:45 B12  + Christmas concert"), ChannelTable());
        TDlgFindDate find;
        find.TxtDate->SetMaskedText(u"2026-12-24"_s);
        TDlgDeletePast past;
        past.TxtDate->SetMaskedText(u"2026-12-01"_s);
        TDlgChnChg channel;
        channel.TxtIdent->SetMaskedText(u"B12"_s);
        TDlgChnDel channelDelete;
        channelDelete.TxtIdent->setText(u"W12W"_s);
        if (!laterStyle.isEmpty())
            QApplication::setStyle(laterStyle);

        const ShownField fields[] = {
            {"Change: date", change.TxtDate},
            {"Change: from", change.TxtTimeFrom},
            {"Change: to", change.TxtTimeTo},
            {"Change: duration", change.TxtDuration},
            {"Delete: date", remove.TxtDate},
            {"Delete: from", remove.TxtTimeFrom},
            {"Delete: duration", remove.TxtDuration},
            {"Find date: date", find.TxtDate},
            {"Delete past entries: date", past.TxtDate},
            {"Change channel: identifier", channel.TxtIdent},
            {"Delete channel: identifier", channelDelete.TxtIdent},
        };
        for (QDialog* dialog :
             std::initializer_list<QDialog*>{&change, &remove, &find, &past, &channel, &channelDelete}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
        }
        for (const ShownField& shown : fields) {
            const qreal ratio = shown.Field->devicePixelRatioF();
            const InkSpan field = FieldInk(*shown.Field);
            const InkSpan text = TextInk(*shown.Field, ratio);
            const QByteArray what = QByteArray(shown.Name) + " \"" + shown.Field->text().toUtf8() +
                                    "\": ink " + QByteArray::number(field.Width()) + " px of " +
                                    QByteArray::number(text.Width());
            QVERIFY2(text.Width() > 0, what.constData());
            // Whole: no character cut off at either side (antialiasing may differ by a pixel).
            QVERIFY2(std::abs(field.Width() - text.Width()) <= qRound(ratio), what.constData());
        }
    }
};

QTEST_MAIN(TestFieldsUnderStyles)
#include "test_fieldsunderstyles.moc"
