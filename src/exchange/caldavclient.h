// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar collection on a CalDAV server (RFC 4791) as a target the list is published to: what it
// holds is read with one PROPFIND, it is made with MKCALENDAR when missing, and each event is written
// and deleted on the condition of its tag. Only https, or http to this machine; the system's
// certificate authorities, and a request that takes too long fails.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

#include "exchange/publishsync.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

struct CalDavAccount {
    QUrl Collection; // ends with "/"; no user or password in it
    QString User;
    QString Password;
    int TimeoutSeconds = 60;
};

// The collection address as given (the user may be in it, "http://alice@127.0.0.1:5232/alice/zorv/"):
// the account without its password, or throws Failure with what is wrong with the address (not
// https nor http to 127.0.0.1 or ::1, a password in it, no user).
CalDavAccount ReadCollectionAddress(const QString& address, const QString& user = QString());
// The resources a server's answer to PROPFIND (a multistatus) lists directly in the collection, with
// their tags: neither the collection itself nor collections in it. Throws Failure when it does not read.
std::vector<SyncPresent> ReadCollectionListing(const QByteArray& multistatus, const QUrl& collection);
// The name its password is kept under in the secret store: "caldav <address> <user>".
QString CalDavSecretKey(const CalDavAccount& account);

class CalDavClient final : public SyncTarget {
public:
    explicit CalDavClient(CalDavAccount account);
    ~CalDavClient() override;
    CalDavClient(const CalDavClient&) = delete;
    CalDavClient& operator=(const CalDavClient&) = delete;

    // The collection's own resources (not the collection itself nor collections in it); makes the
    // collection first when the server says it is not there. Throws Failure with the server's answer.
    std::vector<SyncPresent> ListOrMake();
    SyncStepResult Put(const std::string& name, const std::string& text, const std::string& etag) override;
    SyncStepResult Remove(const std::string& name, const std::string& etag) override;

private:
    struct Answer {
        int Status = 0; // the HTTP status; 0 when none came
        QString Error;  // the network's words when no answer came
        QString Reason; // the status's words
        QByteArray Body;
        QByteArray Etag;
    };
    QNetworkRequest Request(const QUrl& url) const;
    Answer Send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body);
    QString Describe(const QByteArray& verb, const QUrl& url, const Answer& answer) const;
    QUrl ResourceUrl(const std::string& name) const;

    CalDavAccount m_account;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// Publishes the events to the account's collection and keeps the state of it; throws Failure when
// nothing could be done (the server's answer to the first request).
SyncRunResult PublishToCalDav(const CalDavAccount& account, const std::vector<PublishedEvent>& events);
// The state file of the account's collection.
std::string CalDavStatePath(const CalDavAccount& account);
