// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password of a guide address with a user name: kept by the desktop's Secret Service under a key of
// the address and the user, never in the settings file; taken off an address as typed, read for a fetch.

#include <QString>
#include <string>

class QNetworkRequest;
class QUrl;

// "guide https://example.org/tv/guide.xml alice": what the Secret Service keeps the password under.
QString GuidePasswordKey(const QUrl& address);
// Takes the password out of an address as typed ("https://alice:secret@example.org/guide.xml") into the
// Secret Service, leaving the address with the user name alone. Empty when that is done or the address
// holds no password; else why not, and the address is left as it was.
QString KeepGuidePassword(QString& address);
// Removes the password of a source's address from the Secret Service, where it names a user; a password
// that was not kept, or a Secret Service that does not answer, leaves nothing to do.
void ForgetGuidePassword(const std::string& location);
// Gives the request the password of its address's user (Basic), redirected to its own server only.
// Empty when done or when the address names no user; else why not.
QString AddGuidePassword(QNetworkRequest& request);
