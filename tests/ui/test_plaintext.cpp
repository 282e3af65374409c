// SPDX-License-Identifier: GPL-3.0-or-later
// Text from files and guides shown as it stands: a title or a channel holding markup (an image, a
// larger font) is drawn as its characters in every label that shows it, never as rich text.

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>

#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/dialogs/ZORVechg.h"
#include "ui/guide/guidewindow.h"

using namespace Qt::StringLiterals;

namespace {

// A title as a guide may give it, which rich text would draw as an image and a font seven sizes up.
const QByteArray MarkupTitle = "<img src=\"/usr/share/pixmaps/debian-logo.png\"><font size=7>Big</font>";
// A channel whose identifier is markup too.
const QByteArray MarkupLine = "2000-03-14 20:15-21:45 <i>  + " + MarkupTitle;
const QByteArray Krimi = "2000-03-14 21:00-22:00 ZDF  + Krimi";

// Whether the label lays out its text as the characters it holds: rich text would drop the tags and
// draw an image or another font, which gives another size than the same text read as plain text.
bool ShownAsPlainText(QLabel* label) {
    const QSize shown = label->sizeHint();
    const Qt::TextFormat format = label->textFormat();
    label->setTextFormat(Qt::PlainText);
    const QSize plain = label->sizeHint();
    label->setTextFormat(format);
    return shown == plain;
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT

private:
    MainWindowFixture m_f;

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(u"Zorv"_s); }

    void cleanup() {
        m_f.Discard();
        ClearMessageAnswers();
    }

    void theOverlapLineShowsTheTitleAndChannelAsTheyStand() {
        m_f.OpenWith(MarkupLine + "\r\n" + Krimi + "\r\n");
        TMainWnd& w = *m_f.Wnd;
        QString text;
        bool plain = false;
        w.Session().SelectRow(1);
        OnNextModal([&](QWidget* dialog) {
            auto* change = qobject_cast<TDlgChange*>(dialog);
            QVERIFY(change != nullptr);
            text = change->LblOverlap->text();
            plain = ShownAsPlainText(change->LblOverlap);
            QTest::keyClick(change, Qt::Key_Escape);
        });
        QTest::keyClick(w.ListView(), Qt::Key_Return);
        m_f.Reactivate();
        QCOMPARE(text, u"Overlaps with 20:15-21:45 <i> "_s + QString::fromLatin1(MarkupTitle));
        QVERIFY(plain);
    }

    void theStatusLineShowsTheFileNameAsItStands() {
        // A file name may hold markup as well.
        const QString name = u"<i>week.zvd"_s;
        m_f.WriteFile(name, Krimi + "\r\n");
        m_f.WriteIni("DataFile=" + QFile::encodeName(m_f.Path(name)) + "\n");
        m_f.Open();
        QLabel* panel = m_f.Wnd->Status().FilePanel();
        QVERIFY2(panel->text().contains(name), qPrintable(panel->text()));
        QVERIFY(ShownAsPlainText(panel));
    }

    void theGuideWindowShowsTheGuideAndTheReadersWordsAsTheyStand() {
        m_f.OpenWith(Krimi + "\r\n");
        TDlgGuide window(m_f.Wnd->Session(), m_f.Wnd->Session().Overlaps());
        QSignalSpy done(&window, &TDlgGuide::ReadingDone);
        // The reader's message quotes the document's own element.
        m_f.WriteFile(u"broken.xml"_s, "<?xml version=\"1.0\"?>\n<b>Big</b>\n");
        QueueMessageAnswer(MsgAnswer::Ok);
        window.ReadGuide(m_f.Path(u"broken.xml"_s));
        QVERIFY(done.wait(10000));
        QVERIFY2(window.LblStatus->text().contains(u"(the document is <b>, not <tv>)"_s),
                 qPrintable(window.LblStatus->text()));
        QVERIFY(ShownAsPlainText(window.LblStatus));
        // A guide whose name holds markup.
        const QString name = u"<i>guide.xml"_s;
        m_f.WriteFile(name, "<tv><programme start=\"20260314200000\" channel=\"c\"><title>" +
                                QString::fromLatin1(MarkupTitle).toHtmlEscaped().toUtf8() +
                                "</title></programme></tv>\n");
        window.ReadGuide(m_f.Path(name));
        QVERIFY(done.wait(10000));
        QCOMPARE(window.LblFile->text(), m_f.Path(name));
        QVERIFY(ShownAsPlainText(window.LblFile));
        // The programme's row and its tooltip (which reads what looks like markup as markup).
        const QModelIndex title = window.LstProgrammes->model()->index(0, 3);
        QCOMPARE(title.data().toString(), QString::fromLatin1(MarkupTitle));
        const QString tip = title.data(Qt::ToolTipRole).toString();
        QTextDocument shown;
        if (Qt::mightBeRichText(tip)) {
            shown.setHtml(tip);
        } else {
            shown.setPlainText(tip);
        }
        QCOMPARE(shown.toPlainText(), QString::fromLatin1(MarkupTitle));
    }
};

QTEST_MAIN(TestPlainText)
#include "test_plaintext.moc"
