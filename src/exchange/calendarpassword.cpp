// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/calendarpassword.h"

#include <optional>

#include "exchange/caldavclient.h"
#include "exchange/netrc.h"
#include "support/failure.h"

QString FindCalendarPassword(const CalDavAccount& account) {
    if (const std::optional<QString> password =
            NetrcPassword(NetrcPath(), account.Collection.host(), account.User)) {
        return *password;
    }
    throw Failure("No password for " + account.User.toStdString() + " at " +
                  account.Collection.host().toStdString() +
                  ": keep it in the secret store (File > Publish to calendar server...) or in a "
                  "\"machine " +
                  account.Collection.host().toStdString() + " login " + account.User.toStdString() +
                  " password ...\" line of ~/.netrc");
}
