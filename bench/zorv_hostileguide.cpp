// SPDX-License-Identifier: GPL-3.0-or-later
// zorv_hostileguide KIND OUT: writes a guide made to exhaust a reader's memory, as a careless grabber
// or a hostile download could give one, straight through zlib so that it never stands in memory:
//   title MEGABYTES        one programme whose title holds that many megabytes (gzip, ~1 MB a GB)
//   programmes COUNT       COUNT programmes titled "Filler", one of them (the middle one) "Needle"
//                          (gzip, ~2 MB for five million)
//   plaintitle MEGABYTES   one programme with a title of that many megabytes, not compressed
//   attribute MEGABYTES    one programme whose channel attribute holds that many megabytes (gzip)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <zlib.h>

namespace {

// The output, compressed or plain.
class Output {
public:
    Output(const char* path, bool compressed) : m_compressed(compressed) {
        if (compressed) {
            m_gz = gzopen(path, "wb9");
        } else {
            m_file = std::fopen(path, "wb");
        }
        if (m_gz == nullptr && m_file == nullptr) {
            std::perror(path);
            std::exit(1);
        }
    }
    ~Output() {
        if (m_gz != nullptr) {
            gzclose(m_gz);
        }
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Write(const std::string& text) {
        const bool written = m_compressed ? gzwrite(m_gz, text.data(), static_cast<unsigned>(text.size())) ==
                                                static_cast<int>(text.size())
                                          : std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
        if (!written) {
            std::fputs("zorv_hostileguide: write failed\n", stderr);
            std::exit(1);
        }
    }

private:
    bool m_compressed;
    gzFile m_gz = nullptr;
    std::FILE* m_file = nullptr;
};

const char Head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n"
                    "<channel id=\"one.example\"><display-name>One</display-name></channel>\n";

void LongTitle(Output& out, long megabytes) {
    out.Write(Head);
    out.Write(
        "<programme start=\"20261224201500 +0000\" stop=\"20261224214500 +0000\" channel=\"one.example\">"
        "<title>");
    const std::string block(1 << 20, 'A');
    for (long i = 0; i < megabytes; ++i) {
        out.Write(block);
    }
    out.Write("</title></programme>\n</tv>\n");
}

void LongAttribute(Output& out, long megabytes) {
    out.Write(Head);
    out.Write("<programme start=\"20261224201500 +0000\" channel=\"");
    const std::string block(1 << 20, 'A');
    for (long i = 0; i < megabytes; ++i) {
        out.Write(block);
    }
    out.Write("\"><title>Needle</title></programme>\n</tv>\n");
}

void ManyProgrammes(Output& out, long count) {
    out.Write(Head);
    const std::string filler = "<programme start=\"20261224201500 +0000\" stop=\"20261224214500 +0000\" "
                               "channel=\"one.example\"><title>Filler</title></programme>\n";
    // Written in runs, so that zlib sees long repeats of the same bytes.
    std::string run;
    for (int i = 0; i < 1000; ++i) {
        run += filler;
    }
    const long middle = count / 2;
    long written = 0;
    while (written < count) {
        if (written == middle) {
            out.Write("<programme start=\"20261225201500 +0000\" stop=\"20261225214500 +0000\" "
                      "channel=\"one.example\"><title>Needle</title></programme>\n");
            ++written;
        } else if (written + 1000 <= middle || (written > middle && written + 1000 <= count)) {
            out.Write(run);
            written += 1000;
        } else {
            out.Write(filler);
            ++written;
        }
    }
    out.Write("</tv>\n");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: zorv_hostileguide title|programmes|plaintitle|attribute AMOUNT OUT\n", stderr);
        return 2;
    }
    const long amount = std::strtol(argv[2], nullptr, 10);
    if (std::strcmp(argv[1], "title") == 0) {
        Output out(argv[3], true);
        LongTitle(out, amount);
    } else if (std::strcmp(argv[1], "plaintitle") == 0) {
        Output out(argv[3], false);
        LongTitle(out, amount);
    } else if (std::strcmp(argv[1], "attribute") == 0) {
        Output out(argv[3], true);
        LongAttribute(out, amount);
    } else if (std::strcmp(argv[1], "programmes") == 0) {
        Output out(argv[3], true);
        ManyProgrammes(out, amount);
    } else {
        std::fputs("zorv_hostileguide: unknown kind\n", stderr);
        return 2;
    }
    return 0;
}
