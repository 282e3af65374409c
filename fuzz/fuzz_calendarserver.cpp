// SPDX-License-Identifier: GPL-3.0-or-later
// What a calendar server and the files beside a publish hand in: the server's listing of a collection,
// the kept state and a netrc, on arbitrary bytes. Only names of the collection itself come out of the
// listing, and the state reads back as it was written.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/caldavclient.h"
#include "exchange/netrc.h"
#include "model/syncplan.h"
#include "support/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const QUrl collection(QStringLiteral("https://cal.example.org/dav/alice/zorv/"));
        for (const SyncPresent& resource :
             ReadCollectionListing(QByteArray(bytes.data(), static_cast<qsizetype>(size)), collection)) {
            if (resource.Name.empty() || resource.Name.find('/') != std::string::npos)
                std::abort();
        }
    } catch (const Failure&) {
    }
    const std::vector<SyncKept> kept = ParseSyncState(bytes);
    const std::vector<SyncKept> again = ParseSyncState(FormatSyncState(kept));
    if (again.size() != kept.size())
        std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (again[i].Uid != kept[i].Uid || again[i].Name != kept[i].Name || again[i].Etag != kept[i].Etag ||
            again[i].Hash != kept[i].Hash || !IsOwnResourceName(kept[i].Name))
            std::abort();
    }
    NetrcPasswordIn(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size)),
                    QStringLiteral("127.0.0.1"), QStringLiteral("alice"));
    return 0;
}
