// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/secretstore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString SecretServiceName = QStringLiteral("Zorv");

// libsecret reports a missing session bus or a bus without the service as an ordinary error.
bool SecretServiceRuns() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

// Runs the job to its end and tells what came of it.
SecretResult Finish(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();

    SecretResult result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.outcome = SecretResult::Outcome::Done;
        break;
    case QKeychain::EntryNotFound:
        result.outcome = SecretResult::Outcome::NotFound;
        result.message =
            QCoreApplication::translate("SecretStore", "No password is kept for %1.").arg(job.key());
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        result.outcome = SecretResult::Outcome::NoService;
        break;
    default:
        result.outcome =
            SecretServiceRuns() ? SecretResult::Outcome::Failed : SecretResult::Outcome::NoService;
        break;
    }
    if (result.outcome == SecretResult::Outcome::NoService) {
        result.message =
            QCoreApplication::translate("SecretStore", "No Secret Service runs on this desktop (%1), so no "
                                                       "password can be kept.")
                .arg(job.errorString());
    } else if (result.outcome == SecretResult::Outcome::Failed) {
        result.message = QCoreApplication::translate("SecretStore", "The Secret Service refused: %1")
                             .arg(job.errorString());
    }
    return result;
}

} // namespace

SecretResult ReadSecret(const QString& key) {
    QKeychain::ReadPasswordJob job(SecretServiceName);
    job.setKey(key);
    SecretResult result = Finish(job);
    if (result.outcome == SecretResult::Outcome::Done) {
        result.secret = job.textData();
    }
    return result;
}

SecretResult WriteSecret(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(SecretServiceName);
    job.setKey(key);
    job.setTextData(secret);
    return Finish(job);
}

SecretResult RemoveSecret(const QString& key) {
    QKeychain::DeletePasswordJob job(SecretServiceName);
    job.setKey(key);
    return Finish(job);
}
