// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a save replaces when its path holds symbolic links: the link stays and the file it points
// to gets the new content, so a list kept as a link into a synced folder is saved there. A save renames
// its new file over that target itself, where the system would not see the links followed; so the
// system's own rule for links in shared folders (fs.protected_symlinks) is kept here, for the link of
// the file and for the link of every folder on its path: a link in a sticky folder that every user may
// write to (/tmp) is followed only when it belongs to the user or to the folder's owner. Another user's
// link there (/tmp/tvdir, /tmp/week.zvd) could point a save run as root anywhere.

#include <string>

// The path a save of path writes to: path itself, or the file its links lead to, with no link left on
// the way. Throws SystemFailure "Cannot write file <path>: <reason>", with nothing written, for a link
// that the rule above refuses ("a link another user made in the shared folder <folder>"), for too many
// links in a row or a link that cannot be read.
std::string ResolveLinks(const std::string& path);
