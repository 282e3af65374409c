// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guidepassword.h"

#include <QNetworkRequest>
#include <QUrl>

#include "core/guidesource.h"
#include "exchange/secretstore.h"

using namespace Qt::StringLiterals;

QString GuidePasswordKey(const QUrl& address) {
    return u"guide "_s + address.adjusted(QUrl::RemoveUserInfo).toString() + u" "_s + address.userName();
}

QString KeepGuidePassword(QString& address) {
    QUrl url(address, QUrl::StrictMode);
    if (url.password().isEmpty()) {
        return {};
    }
    const QString password = url.password();
    url.setPassword({});
    const QString kept = url.toString();
    if (const std::string problem = GuideSourceProblem(kept.toStdString()); !problem.empty()) {
        return QString::fromStdString(problem);
    }
    const SecretResult written = WriteSecret(GuidePasswordKey(url), password);
    if (written.outcome != SecretResult::Outcome::Done) {
        return u"The password of "_s + url.userName() + u" is not kept, and so the address is not taken: "_s +
               written.message;
    }
    address = kept;
    return {};
}

void ForgetGuidePassword(const std::string& location) {
    const QUrl url(QString::fromStdString(location));
    if (KindOfGuideSource(location) == GuideSourceKind::Url && !url.userName().isEmpty()) {
        RemoveSecret(GuidePasswordKey(url));
    }
}

QString AddGuidePassword(QNetworkRequest& request) {
    const QUrl url = request.url();
    if (url.userName().isEmpty()) {
        return {};
    }
    const SecretResult read = ReadSecret(GuidePasswordKey(url));
    if (read.outcome == SecretResult::Outcome::NotFound) {
        return u"the Secret Service keeps no password of "_s + url.userName() +
               u" for it (add the address again with user:password@)"_s;
    }
    if (read.outcome != SecretResult::Outcome::Done) {
        return read.message;
    }
    request.setUrl(url.adjusted(QUrl::RemoveUserInfo));
    request.setRawHeader("Authorization",
                         "Basic " + (url.userName() + u":"_s + read.secret).toUtf8().toBase64());
    // The password goes to the server it was given for, never on to another that a redirect names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return {};
}
