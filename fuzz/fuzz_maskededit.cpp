// SPDX-License-Identifier: GPL-3.0-or-later
// The masked input field fed typed keys and pasted text: its text keeps its width and its literals.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/maskededit.h"

namespace {

// Drives a MaskedEdit with key events and pastes decoded from the input, and aborts once its text
// changes width or loses a literal. The first byte picks the mask and the later ones are actions,
// chosen by their low four bits. The text is checked after every action, so a failure points at
// the step that caused it.
struct MaskCase {
    const QString* Mask;
    qsizetype Width;
    QString Literals; // the text with every editable position as a blank
};

// Created once before the first input and kept for the whole process, as widgets and the clipboard
// need it.
QApplication* App = nullptr;

void Press(MaskedEdit& edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&edit, &press);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Has to be set before the QApplication is built, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MaskCase cases[] = {
        {&DateMask, 10, QStringLiteral("    -  -  ")},
        {&TimeMask, 5, QStringLiteral("  :  ")},
        {&DurationMask, 3, QStringLiteral("   ")},
        {&ChannelIdentMask, 4, QStringLiteral("    ")},
    };
    if (size == 0)
        return 0;
    const MaskCase& mask = cases[data[0] % 4];
    MaskedEdit edit(*mask.Mask);
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        switch (b % 16) {
        case 0:
            Press(edit, Qt::Key_Backspace);
            break;
        case 1:
            Press(edit, Qt::Key_Delete);
            break;
        case 2:
            Press(edit, Qt::Key_Left, b & 16 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 3:
            Press(edit, Qt::Key_Right, b & 16 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 4:
            Press(edit, b & 16 ? Qt::Key_End : Qt::Key_Home);
            break;
        case 5: {
            // Paste the next few bytes as text, as another program would offer it.
            const std::size_t n = std::min<std::size_t>(b / 16, size - i - 1);
            QApplication::clipboard()->setText(
                QString::fromLatin1(reinterpret_cast<const char*>(data + i + 1), static_cast<qsizetype>(n)));
            Press(edit, Qt::Key_V, Qt::ControlModifier);
            i += n;
            break;
        }
        case 6:
            Press(edit, Qt::Key_A, Qt::ControlModifier);
            break;
        // Low bits 7 to 15 type the byte itself: 0x37 types "7", while 0x30 is a Backspace, so "0"
        // can only come in by a paste.
        default: {
            const QChar c = QChar::fromLatin1(static_cast<char>(b));
            Press(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            break;
        }
        }
        const QString text = edit.MaskedText();
        if (text.size() != mask.Width)
            std::abort();
        // A blank in Literals stands for an editable place and is not compared; for the date only
        // positions 4 and 7 are.
        for (qsizetype p = 0; p < mask.Width; ++p)
            if (mask.Literals[p] != u' ' && text[p] != mask.Literals[p])
                std::abort();
    }
    // Sets the whole input as text, first byte included, whatever its length.
    edit.SetMaskedText(
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
