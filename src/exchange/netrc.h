// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password of a login on a host from ~/.netrc, as ftp and curl read it, for runs without a
// desktop. A file that others may read is refused, as ftp refuses it, since the password would be theirs too.

#include <QString>
#include <optional>

// The netrc of the user: $HOME/.netrc.
QString NetrcPath();
// The password of the "machine host login user" line (or of the "default" line), none when the file
// has no such line or does not exist. Throws Failure when the file is readable by others or cannot be read.
std::optional<QString> NetrcPassword(const QString& path, const QString& host, const QString& user);
// The same from the file's text.
std::optional<QString> NetrcPasswordIn(const QString& text, const QString& host, const QString& user);
