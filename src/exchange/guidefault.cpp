// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidefault.h"

#include <expat.h>
#include <zlib.h>

namespace {

// Turns Expat and zlib error codes into sentences for the user. GuideParseFault asks first whether
// the input ended too early, then whether a guide had begun at all, and only then what is wrong
// with the XML. GuideUnpackFault does the same job for decompression and shares the wording for a
// file cut short.
const std::string CutShort = "the file ends before the guide does (cut short?)";
const std::string NotAGuide = "not an XMLTV guide";

} // namespace

std::string GuideParseFault(int expatError, bool insideGuide) {
    switch (static_cast<XML_Error>(expatError)) {
    case XML_ERROR_NO_ELEMENTS:
        // Nothing but blanks or a declaration, or a guide whose <tv> never closes.
        return insideGuide ? CutShort : NotAGuide;
    // The input stopped inside a tag, a character or a CDATA section, which counts as cut short
    // even before the guide element.
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return CutShort;
    default:
        break;
    }
    // Without a guide element the details of the XML do not matter: a web page with mismatched
    // tags is reported as no guide, not as a damaged one.
    if (!insideGuide) {
        return NotAGuide;
    }
    switch (static_cast<XML_Error>(expatError)) {
    case XML_ERROR_TAG_MISMATCH:
        return "the guide is damaged: an element ends that was not begun";
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
        return "the guide is damaged: an element has the same attribute twice";
    case XML_ERROR_UNDEFINED_ENTITY:
        return "the guide uses a name between & and ; that it does not define";
    case XML_ERROR_BAD_CHAR_REF:
        return "the guide names a character by a number that no character has";
    case XML_ERROR_INCORRECT_ENCODING:
    case XML_ERROR_UNKNOWN_ENCODING:
        return "the guide's text is not in the encoding it names";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return "the guide ends and other text follows it";
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return "the guide's entities would grow without end";
    default:
        return "the guide is damaged: its XML is broken here";
    }
}

std::string GuideUnpackFault(int zlibError, const std::string& reason) {
    switch (zlibError) {
    // zlib could not go on for want of more input.
    case Z_BUF_ERROR:
        return CutShort;
    case Z_DATA_ERROR:
        return "the compressed file is damaged";
    case Z_MEM_ERROR:
        return "not enough memory to unpack the guide";
    default:
        return reason;
    }
}
