// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/calendarpassword.h"

#include <optional>

#include "exchange/caldavclient.h"
#include "exchange/netrc.h"
#include "exchange/secretstore.h"
#include "support/failure.h"

QString FindCalendarPassword(const CalDavAccount& account) {
    const SecretResult stored = ReadSecret(CalDavSecretKey(account));
    if (stored.outcome == SecretResult::Outcome::Done) {
        return stored.secret;
    }
    if (const std::optional<QString> password =
            NetrcPassword(NetrcPath(), account.Collection.host(), account.User)) {
        return *password;
    }
    const std::string host = account.Collection.host().toStdString();
    const std::string user = account.User.toStdString();
    std::string message = "No password for " + user + " at " + host +
                          ": keep it in the secret store (File > Publish to calendar server...) or in a "
                          "\"machine " +
                          host + " login " + user + " password ...\" line of ~/.netrc";
    if (stored.outcome != SecretResult::Outcome::NotFound && !stored.message.isEmpty()) {
        message += " (" + stored.message.toStdString() + ")";
    }
    throw Failure(message);
}
