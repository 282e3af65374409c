// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with a guide file, in a user's words: a file cut short, a file that is not an XMLTV
// guide, a damaged guide. The XML parser's and the decompressor's own terms ("unclosed token",
// "unexpected end of file") mean nothing to someone who only downloaded a guide.

#include <string>

// The fault the XML parser stopped at (an XML_Error code); insideGuide when the <tv> element had begun.
std::string GuideParseFault(int expatError, bool insideGuide);
// The fault of a gzip-compressed guide (a zlib error code), with zlib's reason for the rare others.
std::string GuideUnpackFault(int zlibError, const std::string& reason);
