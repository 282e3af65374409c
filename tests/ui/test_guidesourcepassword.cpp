// SPDX-License-Identifier: GPL-3.0-or-later
// Add address... with a user and password in the Guide sources dialog, typed as keys: the password goes
// to a real Secret Service (gnome-keyring on the test's own bus), the settings file keeps the address
// without it, removing the source or cancelling takes the password back; and where no Secret Service
// runs the address is refused and comes back as typed.

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTreeWidget>

#include "core/settingsfile.h"
#include "exchange/guidepassword.h"
#include "exchange/secretstore.h"
#include "platform/messagebox.h"
#include "test_mainwindow_fixture.h"
#include "ui/guide/guidesourcesdialog.h"

#include "../support/notificationservice.h"
#include "../support/secretservice.h"

using namespace Qt::StringLiterals;

namespace {

const QString Typed = u"https://alice:open%20sesame@guide.example/tv.xml.gz"_s;
const QString Kept = u"https://alice@guide.example/tv.xml.gz"_s;

// Acts on the next address dialog's field. While the secret store waits for its answer the sources
// dialog below is the active modal one again: it is passed over.
void OnNextAddressField(const std::function<void(QLineEdit*)>& act) {
    OnNextModal([act](QWidget* modal) {
        if (qobject_cast<QInputDialog*>(modal) == nullptr) {
            OnNextAddressField(act);
            return;
        }
        auto* field = modal->findChild<QLineEdit*>();
        QVERIFY(field != nullptr);
        act(field);
    });
}

// Types the address into Add address... and presses Enter; again, when it comes back, Esc.
void TypeAddress(TDlgGuideSources& dialog, bool comesBack) {
    bool typed = false;
    OnNextAddressField([&](QLineEdit* field) {
        QTest::keyClicks(field, Typed);
        if (comesBack) {
            OnNextAddressField([&](QLineEdit* back) {
                QCOMPARE(back->text(), Typed);
                QTest::keyClick(back, Qt::Key_Escape);
                typed = true;
            });
        } else {
            typed = true;
        }
        QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::mouseClick(dialog.BtnAddAddress, Qt::LeftButton);
    QVERIFY(typed);
}

} // namespace

class TestGuideSourcePassword final : public QObject {
    Q_OBJECT

private:
    TestSessionBus m_bus;
    TestSecretService m_service;
    QTemporaryDir m_folder;
    std::unique_ptr<SettingsFile> m_settings;

    // Opens the dialog, lets act work in it, then presses the button given.
    void InDialog(const std::function<void(TDlgGuideSources&)>& act,
                  QDialogButtonBox::StandardButton button) {
        TDlgGuideSources dialog(*m_settings);
        bool acted = false;
        OnNextModal([&](QWidget*) {
            act(dialog);
            QTest::mouseClick(dialog.Buttons->button(button), Qt::LeftButton);
            acted = true;
        });
        dialog.Run(QString());
        QVERIFY(acted);
    }
    QByteArray Ini() const { return Contents(m_folder.filePath(u"zorv.INI"_s)); }
    SecretResult::Outcome Kept() const { return ReadSecret(GuidePasswordKey(QUrl(::Kept))).outcome; }

private slots:
    void initTestCase() {
        QVERIFY(m_bus.Start() && m_folder.isValid());
        m_settings = std::make_unique<SettingsFile>(
            QFile::encodeName(m_folder.filePath(u"zorv.INI"_s)).toStdString(), ShortText("ZORV"));
    }
    void cleanup() { TakeShownMessages(); }

    // First, before the service runs.
    void withoutASecretServiceTheAddressComesBack() {
        InDialog(
            [](TDlgGuideSources& dialog) {
                QueueMessageAnswer(MsgAnswer::Ok);
                TypeAddress(dialog, true);
                const QList<ShownMessage> shown = TakeShownMessages();
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown[0].Text.startsWith(u"The password of alice is not kept"_s) &&
                             shown[0].Text.contains(u"No Secret Service"_s) &&
                             !shown[0].Text.contains(u"sesame"_s),
                         qPrintable(shown[0].Text));
                QCOMPARE(dialog.LstSources->topLevelItemCount(), 0);
            },
            QDialogButtonBox::Ok);
        QVERIFY(!Ini().contains("alice"));
    }

    void thePasswordGoesToTheSecretServiceAndComesBackOut() {
        QVERIFY(m_service.Start());
        InDialog(
            [](TDlgGuideSources& dialog) {
                TypeAddress(dialog, false);
                QCOMPARE(dialog.LstSources->topLevelItemCount(), 1);
                QCOMPARE(dialog.LstSources->topLevelItem(0)->text(1), u"https://guide.example/tv.xml.gz"_s);
            },
            QDialogButtonBox::Ok);
        QVERIFY2(Ini().contains("Source1=" + ::Kept.toUtf8() + "\n") && !Ini().contains("sesame"),
                 Ini().constData());
        const SecretResult read = ReadSecret(GuidePasswordKey(QUrl(::Kept)));
        QCOMPARE(read.secret, u"open sesame"_s);

        // Cancelled, a removal keeps the password; saved, it takes it along.
        InDialog([](TDlgGuideSources& dialog) { QTest::mouseClick(dialog.BtnRemove, Qt::LeftButton); },
                 QDialogButtonBox::Cancel);
        QCOMPARE(Kept(), SecretResult::Outcome::Done);
        InDialog([](TDlgGuideSources& dialog) { QTest::mouseClick(dialog.BtnRemove, Qt::LeftButton); },
                 QDialogButtonBox::Ok);
        QCOMPARE(Kept(), SecretResult::Outcome::NotFound);
        QVERIFY(!Ini().contains("alice"));

        // An address added and then cancelled leaves no password behind.
        InDialog([](TDlgGuideSources& dialog) { TypeAddress(dialog, false); }, QDialogButtonBox::Cancel);
        QCOMPARE(Kept(), SecretResult::Outcome::NotFound);
    }
};

QTEST_MAIN(TestGuideSourcePassword)
#include "test_guidesourcepassword.moc"
