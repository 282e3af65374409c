// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/caldavclient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

#include "support/failure.h"

namespace {

constexpr QStringView DavNamespace = u"DAV:";

const QByteArray PropfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/>"
                                "</d:prop></d:propfind>\n";

bool IsThisMachine(const QString& host) {
    const QHostAddress address(host);
    return address == QHostAddress(QHostAddress::LocalHost) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6);
}

// The path of an address without its last "/", so that "/a/b/" and "/a/b" compare equal.
QString PathWithoutSlash(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

struct Response {
    QString Href;
    QByteArray Etag;
    bool Collection = false;
    bool Found = false; // a propstat of status 200 held the properties
};

// The responses of a multistatus answer; throws Failure when it does not read.
std::vector<Response> ReadMultistatus(const QByteArray& body) {
    std::vector<Response> responses;
    QXmlStreamReader xml(body);
    Response current;
    bool inResponse = false;
    bool inPropstat = false;
    QByteArray propstatEtag;
    bool propstatCollection = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == DavNamespace) {
            const QStringView name = xml.name();
            if (name == u"response") {
                current = Response();
                inResponse = true;
            } else if (name == u"href" && inResponse && !inPropstat) {
                current.Href = xml.readElementText().trimmed();
            } else if (name == u"propstat" && inResponse) {
                inPropstat = true;
                propstatEtag.clear();
                propstatCollection = false;
            } else if (name == u"getetag" && inPropstat) {
                propstatEtag = xml.readElementText().trimmed().toUtf8();
            } else if (name == u"collection" && inPropstat) {
                propstatCollection = true;
            } else if (name == u"status" && inPropstat) {
                if (xml.readElementText().contains(QStringLiteral(" 200 "))) {
                    current.Found = true;
                    current.Etag = propstatEtag;
                    current.Collection = current.Collection || propstatCollection;
                }
            }
        } else if (xml.isEndElement() && xml.namespaceUri() == DavNamespace) {
            if (xml.name() == u"propstat") {
                inPropstat = false;
            } else if (xml.name() == u"response") {
                inResponse = false;
                responses.push_back(current);
            }
        }
    }
    if (xml.hasError()) {
        throw Failure("The server's list of the collection does not read: " +
                      xml.errorString().toStdString());
    }
    return responses;
}

} // namespace

CalDavAccount ReadCollectionAddress(const QString& address, const QString& user) {
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        throw Failure("Not a server address: " + address.toStdString());
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("https") &&
        !(scheme == QStringLiteral("http") && IsThisMachine(url.host()))) {
        throw Failure("The calendar server's address must start with https:// (http:// only for 127.0.0.1 "
                      "and ::1): " +
                      url.toDisplayString(QUrl::RemoveUserInfo).toStdString());
    }
    if (!url.password().isEmpty()) {
        throw Failure("The address holds a password; keep it in the secret store or in ~/.netrc instead");
    }
    CalDavAccount account;
    account.User = url.userName().isEmpty() ? user : url.userName();
    if (account.User.isEmpty()) {
        throw Failure("No user name for " + url.toDisplayString(QUrl::RemoveUserInfo).toStdString());
    }
    url.setUserInfo(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.path().endsWith(u'/')) {
        url.setPath(url.path() + u'/');
    }
    account.Collection = url;
    return account;
}

std::vector<SyncPresent> ReadCollectionListing(const QByteArray& multistatus, const QUrl& collection) {
    const QString collectionPath = PathWithoutSlash(collection);
    std::vector<SyncPresent> present;
    for (const Response& response : ReadMultistatus(multistatus)) {
        const QUrl href = collection.resolved(QUrl(response.Href));
        const QString path = PathWithoutSlash(href);
        if (!response.Found || response.Collection || path == collectionPath) {
            continue;
        }
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0 || path.left(slash) != collectionPath) {
            continue; // not in this collection
        }
        present.push_back({path.mid(slash + 1).toStdString(), response.Etag.toStdString()});
    }
    return present;
}

QString CalDavSecretKey(const CalDavAccount& account) {
    return QStringLiteral("caldav ") + account.Collection.toString() + u' ' + account.User;
}

std::string CalDavStatePath(const CalDavAccount& account) {
    return PublishStatePath(QStringLiteral("caldav"), account.Collection.toString() + u' ' + account.User);
}

CalDavClient::CalDavClient(CalDavAccount account)
    : m_account(std::move(account)), m_network(std::make_unique<QNetworkAccessManager>()) {}

CalDavClient::~CalDavClient() = default;

QNetworkRequest CalDavClient::Request(const QUrl& url) const {
    QNetworkRequest request(url);
    // The credentials go with the first request (the server would ask for them anyway) and never to
    // another address: redirects are not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization",
                         "Basic " + (m_account.User + u':' + m_account.Password).toUtf8().toBase64());
    request.setTransferTimeout(m_account.TimeoutSeconds * 1000);
    return request;
}

CalDavClient::Answer CalDavClient::Send(const QNetworkRequest& request, const QByteArray& verb,
                                        const QByteArray& body) {
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec();
    }
    Answer answer;
    answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.Reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    answer.Body = reply->readAll();
    answer.Etag = reply->rawHeader("ETag");
    if (answer.Status == 0) {
        answer.Error = reply->error() == QNetworkReply::OperationCanceledError
                           ? QStringLiteral("no answer within %1 seconds").arg(m_account.TimeoutSeconds)
                           : reply->errorString();
    }
    reply->deleteLater();
    return answer;
}

QString CalDavClient::Describe(const QByteArray& verb, const QUrl& url, const Answer& answer) const {
    const QString what = QString::fromLatin1(verb) + u' ' + url.toDisplayString(QUrl::RemoveUserInfo);
    if (answer.Status == 0) {
        return what + QStringLiteral(": ") + answer.Error;
    }
    QString text = what + QStringLiteral(": the server answered %1 %2").arg(answer.Status).arg(answer.Reason);
    // The first line of what the server said, where it said something readable.
    const QString said = QString::fromUtf8(answer.Body.left(200)).section(u'\n', 0, 0).trimmed();
    if (!said.isEmpty() && !said.startsWith(u'<')) {
        text += QStringLiteral(" (") + said + u')';
    }
    return text;
}

QUrl CalDavClient::ResourceUrl(const std::string& name) const {
    QUrl url = m_account.Collection;
    url.setPath(url.path() + QString::fromStdString(name));
    return url;
}

std::vector<SyncPresent> CalDavClient::ListOrMake() {
    QNetworkRequest request = Request(m_account.Collection);
    request.setRawHeader("Depth", "1");
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/xml; charset=utf-8"));
    const Answer listed = Send(request, "PROPFIND", PropfindBody);
    if (listed.Status == 404) {
        const Answer made = Send(Request(m_account.Collection), "MKCALENDAR", QByteArray());
        if (made.Status != 201) {
            throw Failure(Describe("MKCALENDAR", m_account.Collection, made).toStdString());
        }
        return {};
    }
    if (listed.Status != 207) {
        throw Failure(Describe("PROPFIND", m_account.Collection, listed).toStdString());
    }
    return ReadCollectionListing(listed.Body, m_account.Collection);
}

SyncStepResult CalDavClient::Put(const std::string& name, const std::string& text, const std::string& etag) {
    const QUrl url = ResourceUrl(name);
    QNetworkRequest request = Request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
    if (etag.empty()) {
        request.setRawHeader("If-None-Match", "*");
    } else {
        request.setRawHeader("If-Match", QByteArray::fromStdString(etag));
    }
    const Answer answer = Send(request, "PUT", QByteArray::fromStdString(text));
    SyncStepResult result;
    if (answer.Status == 201 || answer.Status == 204 || answer.Status == 200) {
        result.Result = SyncStepResult::Outcome::Done;
        result.Etag = answer.Etag.toStdString();
    } else if (answer.Status == 412) {
        result.Result = SyncStepResult::Outcome::Refused;
        result.Message = (Describe("PUT", url, answer) +
                          QStringLiteral("; changed on the server by someone else, left as it is"))
                             .toStdString();
    } else {
        result.Message = Describe("PUT", url, answer).toStdString();
    }
    return result;
}

SyncStepResult CalDavClient::Remove(const std::string& name, const std::string& etag) {
    const QUrl url = ResourceUrl(name);
    QNetworkRequest request = Request(url);
    if (!etag.empty()) {
        request.setRawHeader("If-Match", QByteArray::fromStdString(etag));
    }
    const Answer answer = Send(request, "DELETE", QByteArray());
    SyncStepResult result;
    if (answer.Status == 200 || answer.Status == 204) {
        result.Result = SyncStepResult::Outcome::Done;
    } else if (answer.Status == 404) {
        result.Result = SyncStepResult::Outcome::Gone;
    } else if (answer.Status == 412) {
        result.Result = SyncStepResult::Outcome::Refused;
        result.Message = (Describe("DELETE", url, answer) +
                          QStringLiteral("; changed on the server by someone else, left as it is"))
                             .toStdString();
    } else {
        result.Message = Describe("DELETE", url, answer).toStdString();
    }
    return result;
}

SyncRunResult PublishToCalDav(const CalDavAccount& account, const std::vector<PublishedEvent>& events) {
    CalDavClient client(account);
    const std::vector<SyncPresent> present = client.ListOrMake();
    return CarryOutSync(events, present, CalDavStatePath(account), client);
}
