#pragma once

// What the connect tests share: the main window's members as plain values, a log that keeps
// every entry, a fresh database with the installation, a Site.ini with ports and access codes,
// and helpers that answer the dialogs a procedure opens.
#include "datastore/Orvelix_db.h"
#include "link/MainFrameMembers.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "datastore/DatabaseFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

struct LogEntry
{
    unsigned id = 0;
    int num1 = -1;
    int num2 = -1;
    QString text1;
    QString text2;
    QString message;
};

class ConnectBench
{
public:
    // The access code of level L in the bench's Site.ini.
    static QString codeOf(int level) { return QString::number(4000 + level); }

    ConnectBench() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ConnectBench() { QDir::setCurrent(m_previous); }

    // Writes Site.ini with the ports and, unless `codes` is false, the codes of all levels.
    void writeSite(const QMap<QString, QString>& ports, bool codes = true,
                   const QMap<int, QString>& only = {})
    {
        QByteArray text = "[Ports]\r\n";
        for (auto it = ports.cbegin(); it != ports.cend(); ++it)
            text += it.key().toUtf8() + '=' + it.value().toUtf8() + "\r\n";
        text += "[AccessCodes]\r\n";
        if (codes) {
            for (int level = 0; level < 16; ++level) {
                if (only.isEmpty() || only.contains(level))
                    text += "Level" + QByteArray::number(level) + '='
                            + (only.isEmpty() ? codeOf(level) : only.value(level)).toUtf8()
                            + "\r\n";
            }
        }
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("Site.ini")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    }

    // The controller's side of the same codes.
    static QMap<QString, int> levelOfCodes()
    {
        QMap<QString, int> map;
        for (int level = 0; level < 16; ++level)
            map.insert(codeOf(level), level);
        return map;
    }

    // A fresh database with one installation row filled by `fill`; the main window's current
    // installation record works on it.
    bool addInstallation(DatabaseFixture& fixture,
                         const std::function<void(datastore::Orvelix_db&)>& fill)
    {
        db = fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!db)
            return false;
        datastore::Orvelix_db set(db);
        set.m_strFilter = QStringLiteral("InstalNr = ?");
        set.m_InstalNrParam = -1;
        if (!set.Open() || !set.AddNew())
            return false;
        set.m_InstalNr = 7;
        set.m_Naam = QStringLiteral("Gemaal Oost");
        set.m_Baudrate = 9600;
        set.m_Stopbits = 1;
        set.m_Lengtebits = 8;
        set.m_Pariteit = QStringLiteral("Geen");
        set.m_Brix_type = QStringLiteral("QM8A");
        set.m_Hoogste_lan_adress = 1;
        set.m_Cnf_opgehaald = 1;
        fill(set);
        if (!set.Update())
            return false;
        selectedName = set.m_Naam;
        installation = std::make_unique<datastore::Orvelix_db>(db);
        return true;
    }

    // The current installation record loaded from its row, as the installation form does.
    bool loadInstallation()
    {
        installation->setFilter(QStringLiteral("Naam = ?"), {selectedName});
        const bool ok = installation->Open() && !installation->IsEOF();
        installation->Close();
        return ok;
    }

    // The stored row, read anew.
    std::unique_ptr<datastore::Orvelix_db> storedRow() const
    {
        auto row = std::make_unique<datastore::Orvelix_db>(db);
        row->setFilter(QStringLiteral("Naam = ?"), {selectedName});
        row->Open();
        return row;
    }

    MainFrameMembers members()
    {
        MainFrameMembers m;
        m.settings.modemPort = &modemPort;
        m.settings.directPort = &directPort;
        m.settings.timeOut = &timeOut;
        m.settings.retries = &retries;
        m.settings.autoDisconnectMinutes = &autoDisconnectMinutes;
        m.settings.maxClockDeviation = &maxClockDeviation;
        m.settings.clockCheck = &clockCheck;
        m.settings.alarmCheck = &alarmCheck;
        m.writeLog = [this](int n1, int n2, const QString& t1, const QString& t2, QString* out,
                            const QString&, unsigned id) {
            QList<platform::FormatArg> args;
            if (n1 != -1)
                args << n1;
            if (n2 != -1)
                args << n2;
            args << t1 << t2;
            const QString message = platform::formatMessage(platform::LoadString(id), args);
            if (out)
                *out = message;
            log.append({id, n1, n2, t1, t2, message});
            return true;
        };
        m.linkState = &linkState;
        m.alarmOnConnect = &alarmOnConnect;
        m.selectedInstallationName = &selectedName;
        m.installation = installation.get();
        m.seraloMode = &seraloMode;
        m.lineOwner = &lineOwner;
        m.linkStartTime = &linkStartTime;
        m.subsystemConfig = [this](int index) {
            return index >= 0 && index < 96 ? &subsystemConfig[static_cast<size_t>(index)]
                                            : nullptr;
        };
        m.idleCountdown = &idleCountdown;
        return m;
    }

    QList<unsigned> logIds() const
    {
        QList<unsigned> ids;
        for (const auto& e : log)
            ids << e.id;
        return ids;
    }
    const LogEntry* logged(unsigned id) const
    {
        for (const auto& e : log)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    // Every text the log was given, for the check that no secret reaches it.
    QString allLogText() const
    {
        QString all;
        for (const auto& e : log)
            all += e.message + QLatin1Char('|') + e.text1 + QLatin1Char('|') + e.text2 + '\n';
        return all;
    }

    QString path() const { return m_dir.path(); }

    QString modemPort = QStringLiteral("COM1");
    QString directPort = QStringLiteral("COM2");
    qint32 timeOut = 2;
    qint32 retries = 3;
    qint32 autoDisconnectMinutes = 30;
    qint32 maxClockDeviation = 5;
    qint32 clockCheck = 1;
    qint32 alarmCheck = 1;
    int linkState = 0;
    int alarmOnConnect = 0;
    int seraloMode = 0;
    int lineOwner = 0;
    int idleCountdown = 0;
    QString selectedName;
    QDateTime linkStartTime;
    std::array<QString, 96> subsystemConfig;
    QList<LogEntry> log;
    std::shared_ptr<datastore::DataSource> db;
    std::unique_ptr<datastore::Orvelix_db> installation;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Answers the modal dialogs of the class T that come up, one answer each: a text typed into
// the edit `editName` and OK, or Cancel for an answer that is null.
template <class T> class DialogAnswers : public QObject
{
public:
    DialogAnswers(QList<QString> answers, const char* editName)
        : m_answers(std::move(answers)), m_edit(editName)
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }
    int shown() const { return m_shown; }
    // The echo modes of the edit each time it came up.
    QList<QLineEdit::EchoMode> echoModes;

private:
    void poll()
    {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A dialog on the stack may come back at the same address: mark the ones answered.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        ++m_shown;
        const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        auto* edit = dialog->template findChild<QLineEdit*>(QString::fromLatin1(m_edit));
        if (edit)
            echoModes << edit->echoMode();
        if (answer.isNull()) {
            dialog->template findChild<QPushButton*>(QStringLiteral("2"))->click();
            return;
        }
        if (edit)
            edit->setText(answer);
        dialog->template findChild<QPushButton*>(QStringLiteral("1"))->click();
    }

    QList<QString> m_answers;
    const char* m_edit;
    QTimer m_timer;
    int m_shown = 0;
};
