// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_xmlreaders READER GUIDE: reads a guide with one of the candidate XML readers (qt, expat,
// libxml2), collecting what the import needs (each programme's attributes and title text), and prints
// the count of programmes; bench/compare.sh times each against xmllint --stream. "expat-bare" parses
// with no handler at all, in blocks of the import's size (BLOCK_KIB changes it): expat's own share of
// an import, and the least any reader built on it can take.

#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <libxml/xmlreader.h>
#include <string>

namespace {

// Counts the programmes of an XMLTV guide with one of three XML readers, picked by name in main.
// Each ReadWith function fills a Collected of its own on the stack and returns its Programmes, or
// -1 when the guide cannot be opened or parsed to its end. Qt and libxml2 are pulled node by node,
// while Expat calls back into three handlers that share the Collected through the user data
// pointer. TitleBytes only gathers sizes, so that the texts are really fetched, and is not
// printed.
struct Collected {
    long Programmes = 0;
    std::size_t TitleBytes = 0;
    std::string Text;
    bool InTitle = false;
};

// Sizes here are UTF-16 units, where the other two readers count UTF-8 bytes.
long ReadWithQt(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    QXmlStreamReader reader(&file);
    Collected c;
    // atEnd() also turns true on an error, so hasError() after the loop tells a complete guide
    // from a broken or cut-off one.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("programme")) {
                ++c.Programmes;
                c.TitleBytes += reader.attributes().value(QLatin1String("start")).size();
            } else if (reader.name() == QLatin1String("title")) {
                // Reads on to the title's end tag; a child element inside the title raises an
                // error and ends the loop.
                c.TitleBytes += reader.readElementText().size();
            }
        }
    }
    return reader.hasError() ? -1 : c.Programmes;
}

void ExpatStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* c = static_cast<Collected*>(data);
    if (std::strcmp(name, "programme") == 0) {
        ++c->Programmes;
        // Expat passes names and values in turn, closed by a null pointer, hence the step of two
        // and the value at i + 1.
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            c->TitleBytes += std::strlen(attributes[i + 1]);
        }
    } else if (std::strcmp(name, "title") == 0) {
        c->InTitle = true;
        c->Text.clear();
    }
}
void ExpatEnd(void* data, const XML_Char* name) {
    auto* c = static_cast<Collected*>(data);
    if (c->InTitle && std::strcmp(name, "title") == 0) {
        c->TitleBytes += c->Text.size();
        c->InTitle = false;
    }
}
// One title may arrive in several pieces, split at entities, line ends or buffer borders, so the
// text is appended until ExpatEnd adds it up. The piece has no terminating zero; only length
// bounds it.
void ExpatText(void* data, const XML_Char* text, int length) {
    auto* c = static_cast<Collected*>(data);
    if (c->InTitle) {
        c->Text.append(text, static_cast<std::size_t>(length));
    }
}

long ReadWithExpat(const char* path, bool handlers, std::size_t block) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return -1;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    Collected c;
    if (handlers) {
        XML_SetUserData(parser, &c);
        XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
        XML_SetCharacterDataHandler(parser, ExpatText);
    }
    bool ok = true;
    for (;;) {
        void* buffer = XML_GetBuffer(parser, static_cast<int>(block));
        const std::size_t got = std::fread(buffer, 1, block, file);
        const bool last = got < block;
        if (XML_ParseBuffer(parser, static_cast<int>(got), last) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        if (last) {
            break;
        }
    }
    XML_ParserFree(parser);
    std::fclose(file);
    return ok ? c.Programmes : -1;
}

long ReadWithLibxml2(const char* path) {
    // NONET keeps the reader from fetching anything over the network, NOBLANKS drops nodes of mere
    // white space.
    xmlTextReaderPtr reader = xmlReaderForFile(path, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (reader == nullptr) {
        return -1;
    }
    Collected c;
    int status;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) {
            continue;
        }
        // This name belongs to the reader and must not be freed, unlike the attribute and title
        // strings below, which are copies for xmlFree.
        const xmlChar* name = xmlTextReaderConstLocalName(reader);
        if (xmlStrEqual(name, BAD_CAST "programme")) {
            ++c.Programmes;
            if (xmlChar* start = xmlTextReaderGetAttribute(reader, BAD_CAST "start")) {
                c.TitleBytes += static_cast<std::size_t>(xmlStrlen(start));
                xmlFree(start);
            }
        } else if (xmlStrEqual(name, BAD_CAST "title")) {
            if (xmlChar* text = xmlTextReaderReadString(reader)) {
                c.TitleBytes += static_cast<std::size_t>(xmlStrlen(text));
                xmlFree(text);
            }
        }
    }
    xmlFreeTextReader(reader);
    // The last read gives 0 at the regular end and -1 on a parse error.
    return status == 0 ? c.Programmes : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorv_xmlreaders qt|expat|expat-bare|libxml2 GUIDE\n");
        return 2;
    }
    long count = -1;
    if (std::strcmp(argv[1], "qt") == 0) {
        count = ReadWithQt(argv[2]);
    } else if (std::strcmp(argv[1], "expat") == 0) {
        count = ReadWithExpat(argv[2], true, 1 << 16);
    } else if (std::strcmp(argv[1], "expat-bare") == 0) {
        const char* kib = std::getenv("BLOCK_KIB");
        count = ReadWithExpat(argv[2], false, (kib != nullptr ? std::strtoul(kib, nullptr, 10) : 256) << 10);
    } else if (std::strcmp(argv[1], "libxml2") == 0) {
        count = ReadWithLibxml2(argv[2]);
    } else {
        std::fprintf(stderr, "zorv_xmlreaders: unknown reader %s\n", argv[1]);
        return 2;
    }
    if (count < 0) {
        std::fprintf(stderr, "zorv_xmlreaders: %s cannot read %s\n", argv[1], argv[2]);
        return 1;
    }
    std::printf("%ld programmes\n", count);
    return 0;
}
