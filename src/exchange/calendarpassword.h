// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the password of a calendar server comes from when no one is asked: the secret store, else the
// user's ~/.netrc.

#include <QString>

struct CalDavAccount;

// Throws Failure saying where the password may be kept when neither has one.
QString FindCalendarPassword(const CalDavAccount& account);
