// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide channels' logos as pictures, for the guide window's channel list and its grid.

#include <QPixmap>
#include <QSize>
#include <string>

// The logo file at path (a GuideChannel's Logo) scaled into size, keeping its shape, on a clear
// ground of exactly that size; a null pixmap when the file cannot be read as a picture or would be
// larger than any logo once unpacked.
QPixmap ChannelLogoPicture(const std::string& path, QSize size);
