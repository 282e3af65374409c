// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passwords kept by the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC) through
// QtKeychain, never in a file of this program: there is no plain-text fallback.

#include <QString>

struct SecretResult {
    enum class Outcome { Done, NotFound, NoService, Failed };
    Outcome outcome = Outcome::Failed;
    QString secret;  // ReadSecret: the password when Done
    QString message; // for the user when not Done
};

// Each call blocks in a local event loop until the Secret Service answers (needs a QCoreApplication).
// The key names what the password is for, e.g. "caldav https://host/cal/ alice"; the service is "Zorv".
SecretResult ReadSecret(const QString& key);
SecretResult WriteSecret(const QString& key, const QString& secret);
SecretResult RemoveSecret(const QString& key);
