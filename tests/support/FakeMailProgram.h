#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// An executable "xdg-email" first on PATH while the object lives: it writes each argument on a
// line of its own to a file and exits with the chosen status. `missing` leaves PATH without any
// xdg-email at all.
class FakeMailProgram
{
public:
    explicit FakeMailProgram(int exitStatus = 0, bool missing = false)
        : m_oldPath(qgetenv("PATH"))
    {
        if (missing) {
            qputenv("PATH", m_dir.path().toLocal8Bit());
            return;
        }
        QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     argumentsFile().toLocal8Bit() + "'\nexit " + QByteArray::number(exitStatus) +
                     "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    ~FakeMailProgram() { qputenv("PATH", m_oldPath); }
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    QString argumentsFile() const { return m_dir.filePath(QStringLiteral("arguments")); }

    // The arguments of the last run; empty when it never ran.
    QStringList arguments() const
    {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The value after `option` in the last run.
    QString value(const QString& option) const
    {
        const QStringList args = arguments();
        const qsizetype at = args.indexOf(option);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
