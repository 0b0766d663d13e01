#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A baza.db of `cheques` cheques (20 firms, 30 banks) written to `path` by
// the build's make_db from the schema, as both cheque benchmarks start.
// False when the maker fails.
inline bool makeGeneratedRegister(const QString& path, int cheques) {
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(MAKE_DB),
               {"--schema", QStringLiteral(TALIRO_SCHEMA), "--out", path, "--cheques",
                QString::number(cheques), "--firms", "20", "--banks", "30"});
    return make.waitForFinished(600000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}
